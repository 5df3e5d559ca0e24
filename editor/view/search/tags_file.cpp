/*
 * Reads tags files for the tag-jump commands. TagsFolders lists the document's folder and each
 * parent folder, up to the clamped depth. The direct and keyword searches read the file named tags
 * in each of those folders through ReadTagsPieces, which hands over one bounded line at a time.
 * Each line is parsed by ScanTagsLine, and EntryOf turns a hit into an entry whose file is
 * converted from its host spelling. The direct search stops at the nearest folder with hits; the
 * keyword search gathers from every folder. TagKindName maps a kind letter to a name through a
 * table keyed by file extension.
 */
#include "editor/view/search/tags_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "editor/foundation/text/editor_path.h"
#include "editor/foundation/text/sjis_compare.h"
#include "editor/foundation/ui/tag_candidate_list.h"
#include "platform/system/file.h"
#include "platform/system/path.h"

namespace {

// The upper bound on folder depth; it limits how many parent folders the searches climb.
constexpr int kMaxDepth = 130;
// What a candidate keeps of a text.
constexpr size_t kCandidateText = 259;

// Space plus the control bytes TAB, LF, VT, FF and CR.
bool IsTagBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

size_t SkipBlanks(std::string_view text, size_t i) {
  while (i < text.size() && IsTagBlank(text[i])) ++i;
  return i;
}

// A run of bytes other than TAB, CR and LF.
size_t FieldEnd(std::string_view text, size_t i) {
  while (i < text.size() && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') ++i;
  return i;
}

// Stops at any blank, unlike FieldEnd, so the kind and remark end at a space.
size_t WordEnd(std::string_view text, size_t i) {
  while (i < text.size() && !IsTagBlank(text[i])) ++i;
  return i;
}

}  // namespace

// Parses "name TAB file TAB line;\" kind remark". For example, "main\tsrc/a.c\t12;\"\tf\tfile:"
// gives main, src/a.c, 12, f and file:. The first byte must be above '!' as a signed char. That
// rejects empty lines, leading blanks and '!' lines, and also any line whose first byte is 0x80 or
// higher.
bool ScanTagsLine(std::string_view text, TagsLine* out) {
  // A line is a C string to the tags programs: it ends at a NUL, and a kind cut off by one is missing.
  text = text.substr(0, text.find('\0'));
  if (text.empty() || static_cast<signed char>(text[0]) <= '!') return false;
  size_t i = FieldEnd(text, 0);
  const std::string_view name = text.substr(0, i);
  i = SkipBlanks(text, i);
  const size_t fileStart = i;
  i = FieldEnd(text, i);
  // An empty file field fails. SkipBlanks after the name also passes spaces, so the file field
  // starts at the first non-blank byte.
  if (i == fileStart) return false;
  const std::string_view file = text.substr(fileStart, i - fileStart);

  // The line number: blanks, a sign, digits; then ';"'.
  i = SkipBlanks(text, i);
  bool negative = false;
  // A '+' is accepted; a '-', no digits or a zero all fail below.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t digits = i;
  long long number = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    number = number * 10 + (text[i] - '0');
    // Fails at the first digit that takes the value past INT_MAX, so 2147483648 is rejected.
    if (number > INT_MAX) return false;
    ++i;
  }
  if (i == digits || negative || number <= 0) return false;
  // No blanks are allowed between the digits and ;".
  if (text.substr(i, 2) != ";\"") return false;
  i = SkipBlanks(text, i + 2);
  const size_t kindStart = i;
  i = WordEnd(text, i);
  if (i == kindStart) return false;
  const std::string_view kind = text.substr(kindStart, i - kindStart);
  i = SkipBlanks(text, i);
  // The remark is only the first blank-separated word after the kind, and it may be empty.
  const size_t remarkStart = i;
  i = WordEnd(text, i);

  // All outputs are views into text, so they last only as long as the caller's buffer.
  out->name = name;
  out->file = file;
  out->line = static_cast<int>(number);
  out->kind = kind;
  out->remark = text.substr(remarkStart, i - remarkStart);
  return true;
}

// Calls take with each line cut to at most pieceLimit bytes (at least 1), including its \n when
// that fits; the rest of a longer line is dropped. Reads 64 KiB blocks and carries a partial line
// across blocks. When take returns false, reading ends. Returns false only when the file cannot be
// opened.
bool ReadTagsPieces(std::string_view path, int pieceLimit, const std::function<bool(std::string_view)>& take) {
  platform::ReadOnlyFile file;
  if (!file.Open(path, platform::PathMode::kExact)) return false;
  file.AdviseSequential();
  const size_t limit = pieceLimit > 0 ? static_cast<size_t>(pieceLimit) : 1;
  std::string piece;
  // Set while the rest of a line longer than its piece is skipped up to its "\n".
  bool skipping = false;
  std::array<unsigned char, 65536> block;
  uint64_t offset = 0;
  for (;;) {
    const int64_t got = file.ReadSome(offset, block);
    if (got <= 0) break;
    offset += static_cast<uint64_t>(got);
    const char* p = reinterpret_cast<const char*>(block.data());
    const char* end = p + got;
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      const char* stop = nl ? nl : end;
      // With limit 4 and the line "abcdef\n": room is 4 and bytes is 7, so the piece is "abcd" and
      // skipping is set. At the \n the piece is handed over and the state resets.
      if (!skipping) {
        // The piece holds the line end too when it fits.
        const size_t room = limit - piece.size();
        const size_t bytes = static_cast<size_t>(stop - p) + (nl ? 1 : 0);
        piece.append(p, std::min(room, static_cast<size_t>(stop - p)));
        if (bytes > room) skipping = true;
      }
      if (!nl) break;
      if (!piece.empty() || !skipping) {
        if (!take(piece)) return true;
      }
      piece.clear();
      skipping = false;
      p = nl + 1;
    }
  }
  // A last line without \n is still handed over; its return value no longer matters.
  if (!piece.empty()) take(piece);
  return true;
}

// Only the text before a NUL counts, and GetPathDepth's result is clamped to 0..kMaxDepth.
int TagsBaseDepth(std::string_view documentPath) {
  const std::string path(documentPath.substr(0, documentPath.find('\0')));
  return std::clamp(GetPathDepth(path.c_str()), 0, kMaxDepth);
}

// Returns the document's folder and then each parent, every one ending in '/', at most depth+1 of
// them. For /a/b/c.txt this gives /a/b/, /a/ and / when the depth allows; a path without '/' gives
// none.
std::vector<std::string> TagsFolders(std::string_view documentPath) {
  std::vector<std::string> folders;
  size_t cut = documentPath.rfind('/');
  if (cut == std::string_view::npos) return folders;
  const int depth = TagsBaseDepth(documentPath);
  for (int level = 0; level <= depth; ++level) {
    folders.emplace_back(documentPath.substr(0, cut + 1));
    if (cut == 0) break;
    cut = documentPath.rfind('/', cut - 1);
    if (cut == std::string_view::npos) break;
  }
  return folders;
}

// An absolute file is kept as it is; any other file is appended to the folder, which already ends
// in '/'.
std::string TagEntryPath(std::string_view tagsFolder, std::string_view file) {
  if (!file.empty() && file[0] == '/') return std::string(file);
  std::string path(tagsFolder);
  path += file;
  return path;
}

namespace {

// Fails when the file has no exact-path form. Only the kind's first byte is kept, and ScanTagsLine
// guarantees that byte exists.
bool EntryOf(const TagsLine& line, TagEntry* entry) {
  if (!platform::ExactPathFromHost(line.file, entry->file)) return false;
  entry->name = line.name;
  entry->line = line.line;
  entry->kind = static_cast<unsigned char>(line.kind[0]);
  entry->remark = line.remark;
  return true;
}

}  // namespace

// Tries folders nearest first, looking for names equal to name byte for byte, and stops at the
// first folder with a usable hit. Hits are read as one run, as in a sorted file: once a hit is
// seen, the next non-hit line ends that file's read.
bool FindTagsDirect(std::string_view documentPath, std::string_view name, DirectTagHits* hits) {
  hits->entries.clear();
  const std::vector<std::string> folders = TagsFolders(documentPath);
  for (size_t level = 0; level < folders.size(); ++level) {
    std::vector<TagEntry> found;
    bool inRun = false;
    ReadTagsPieces(folders[level] + "tags", kDirectTagsPiece, [&](std::string_view piece) {
      TagsLine line;
      const bool hit = ScanTagsLine(piece, &line) && line.name == name;
      if (!hit) return !inRun;
      // A hit whose file has no exact path keeps the run going but adds nothing. If every hit in a
      // folder fails this way, the next folder is tried.
      inRun = true;
      TagEntry entry;
      if (EntryOf(line, &entry)) found.push_back(std::move(entry));
      return true;
    });
    if (!found.empty()) {
      hits->depth = static_cast<int>(level);
      hits->folder = folders[level];
      hits->entries = std::move(found);
      return true;
    }
  }
  return false;
}

// Always starts from an empty list. An empty keyword, or one that is empty before its first NUL,
// finds nothing. Otherwise every folder's tags file is read, and matches are added with the
// folder's level as their depth.
void FindTagsByKeyword(std::string_view documentPath, std::string_view keyword, bool ignoreCase, bool anywhere,
                       CTagCandidateList& list) {
  list.Clear();
  if (keyword.empty()) return;
  const std::string key(keyword.substr(0, keyword.find('\0')));
  if (key.empty()) return;
  const std::vector<std::string> folders = TagsFolders(documentPath);
  std::string name;
  for (size_t level = 0; level < folders.size(); ++level) {
    ReadTagsPieces(folders[level] + "tags", kKeywordTagsPiece, [&](std::string_view piece) {
      TagsLine line;
      if (!ScanTagsLine(piece, &line)) return true;
      bool match = false;
      // With anywhere, the keyword may occur inside the name. With ignoreCase alone, it must be a
      // case-insensitive prefix. With neither, it must be a byte prefix, and reading stops early.
      if (anywhere) {
        name.assign(line.name);
        match = ignoreCase ? SjisStrIStr(name.c_str(), key.c_str()) != nullptr : name.find(key) != std::string::npos;
      } else if (ignoreCase) {
        name.assign(line.name);
        match = SjisStrNICmp(name.c_str(), key.c_str(), static_cast<int>(key.size())) == 0;
      } else {
        // Byte order as the file is sorted: past the keyword's place nothing more can match.
        const std::string_view head = line.name.substr(0, key.size());
        // With key "ab": "aa" sorts below and is skipped, "a" also counts as below because it is
        // shorter, "abc" matches, and "ac" sorts above, which stops the read.
        const int order = head.compare(0, head.size(), key.data(), head.size());
        const int cmp = order != 0 ? order : (head.size() < key.size() ? -1 : 0);
        if (cmp > 0) return false;
        match = cmp == 0;
      }
      if (!match) return true;
      TagEntry entry;
      // Entries whose converted file is longer than kCandidateText bytes are skipped, not cut.
      if (!EntryOf(line, &entry) || entry.file.size() > kCandidateText) return true;
      list.Add(std::string(line.name).c_str(), entry.file.c_str(), entry.line, entry.kind, entry.remark.c_str(),
               static_cast<int>(level));
      return true;
    });
  }
}

namespace {

struct KindRow {
  const char* extensions;  // separated by ","
  const char* kinds;       // "letter=name" separated by ","
};

// Shared by the C, C++, Java and vr extension rows.
constexpr const char* kCKinds =
    "c=class,d=macro,e=enumerator,f=function,g=enum,m=member,n=namespace,p=prototype,s=struct,t=typedef,u=union,"
    "v=variable,x=externvar";

// Rows are tried in order, and only the first row listing the extension is used. Kind letters are
// case-sensitive, so 'p' and 'P' can name different kinds.
constexpr KindRow kKindTable[] = {
    {"asm,s", "d=define,l=label,m=macro,t=type"},
    {"asp,asa", "f=function,s=sub"},
    {"awk,gawk,mawk", "f=function"},
    {"bet", "f=fragment,p=pattern,s=slot,v=virtual"},
    {"c,h", kCKinds},
    {"c++,cc,cp,cpp,cxx,h++,hh,hp,hpp,hxx", kCKinds},
    {"java", kCKinds},
    {"vr,vri,vrh", kCKinds},
    {"cbl,cob", "d=data,f=file,g=group,p=paragraph,P=program,s=section"},
    {"e", "c=class,f=feature,l=local"},
    {"f,for,ftn,f77,f90,f95",
     "b=block data,c=common,e=entry,f=function,i=interface,k=component,l=label,L=local,m=module,n=namelist,"
     "p=program,s=subroutine,t=type,v=variable"},
    {"cl,clisp,el,l,lisp,lsp,ml", "f=function"},
    {"lua", "f=function"},
    {"mak", "m=macro"},
    {"p,pas", "f=function,p=procedure"},
    {"pl,pm,perl", "s=subroutine,p=package"},
    {"php,php3,phtml", "c=class,f=function"},
    {"py,python", "c=class,f=function,m=member"},
    {"cmd,rexx,rx", "s=subroutine"},
    {"rb", "c=class,f=method,F=singleton method,m=mixin"},
    {"sch,scheme,scm,sm", "f=function,s=set"},
    {"sh,bsh,bash,ksh,zsh", "f=function"},
    {"sl", "f=function,n=namespace"},
    {"sql",
     "c=cursor,d=prototype,f=function,F=field,l=local,P=package,p=procedure,r=record,s=subtype,t=table,T=trigger,"
     "v=variable"},
    {"tcl,tk,wish,itcl", "p=procedure,c=class,f=method"},
    {"v", "f=function,m=module,P=parameter,p=port,r=reg,t=task,v=variable,w=wire"},
    {"vim", "f=function,v=variable"},
    {"y", "l=label"},
};

// Compares ASCII letters without case, item by item between commas. An empty ext matches no row,
// because no list in the table holds an empty item.
bool ListHoldsNoCase(std::string_view list, std::string_view ext) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view item = list.substr(start, end - start);
    if (item.size() == ext.size() &&
        std::equal(item.begin(), item.end(), ext.begin(), [](char a, char b) { return AsciiToUpper(a) == AsciiToUpper(b); })) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

// Splits the last path component at its last dot; with no dot, ext is empty. The views point into
// path: "/src/a.b.cpp" gives a.b and cpp.
void SplitTagFileName(std::string_view path, std::string_view* name, std::string_view* ext) {
  const size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = last.rfind('.');
  *name = dot == std::string_view::npos ? last : last.substr(0, dot);
  *ext = dot == std::string_view::npos ? std::string_view() : last.substr(dot + 1);
}

// Kind 'f' for main.cpp finds the C++ row and returns function. An unknown extension, or a letter
// missing from the first matching row, gives an empty view.
std::string_view TagKindName(std::string_view file, int kindLetter) {
  std::string_view name;
  std::string_view ext;
  SplitTagFileName(file, &name, &ext);
  // A file without a dot in its name is taken as C.
  const bool hasDot = name.data() + name.size() != file.data() + file.size();
  if (!hasDot) ext = "c";
  for (const KindRow& row : kKindTable) {
    if (!ListHoldsNoCase(row.extensions, ext)) continue;
    const std::string_view kinds = row.kinds;
    size_t start = 0;
    while (start < kinds.size()) {
      size_t end = kinds.find(',', start);
      if (end == std::string_view::npos) end = kinds.size();
      const std::string_view item = kinds.substr(start, end - start);
      // substr(2) skips the letter and the '='.
      if (item.size() >= 2 && static_cast<unsigned char>(item[0]) == kindLetter) return item.substr(2);
      start = end + 1;
    }
    return {};
  }
  return {};
}
