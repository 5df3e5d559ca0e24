// The settings file: one routine per section, each reading its keys into the record or writing them
// from it, so every key list is written once. The file is outside input: every count read from it
// is a loop bound cut to its array, every value later code indexes with or divides by is brought
// into its range, and texts are cut on a whole character.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "editor/foundation/text/editor_path.h"
#include "editor/foundation/text/fixed_text.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/sjis_char.h"
#include "platform/system/path.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"
#include "sdk/framework/ini_profile.h"

namespace {

constexpr const char* kIniComment = " tovara.ini テキストエディタ設定ファイル"_sj;

// Every file this program writes ends with the section "Other" and, last of its keys, "szVersion":
// a file without it was cut short (a full disk, a copy broken off) or is no settings file at all.
bool IsWholeSettingsFile(const CIniProfile& profile) { return profile.FindEntry("Other", "szVersion").has_value(); }

// A key or section name made from a number or two, on the stack: a settings file has thousands,
// and a name is put together for every key read or written. The format holds one "%d", "%02d" or
// "%03d" for each number and gives what snprintf would (no other conversion is understood: its "%"
// is copied and the number dropped); the literal runs are copied whole. Names can be made when the
// program is compiled (see NameTable).
class Name {
 public:
  // Example: Name("MRU[%02d].szPath", 7) copies "MRU[", reads the width 2, writes 7 padded to
  // "07", then copies ".szPath", giving "MRU[07].szPath". If the format holds fewer "%" than
  // numbers, the spare numbers are ignored.
  constexpr Name(std::string_view format, int a) { Put(format, {a}); }
  constexpr Name(std::string_view format, int a, int b) { Put(format, {a, b}); }
  // The parts one after the other.
  constexpr explicit Name(std::initializer_list<std::string_view> parts) {
    // Each part is cut to the room still left in the literal area, so a long part cannot run past
    // m_text.
    for (const std::string_view part : parts) Copy(part.substr(0, kLiteralRoom - m_length));
  }
  // The view points into this object's own buffer, so it is only valid while the Name itself
  // lives. Format's temporaries last to the end of the call they are passed to.
  constexpr operator std::string_view() const { return {m_text, m_length}; }

 private:
  // Literal text, and room for the longest number with its sign, twice.
  static constexpr size_t kLiteralRoom = 64;
  // Ten digits and a sign cover any int, including INT_MIN.
  static constexpr size_t kNumberRoom = 11;

  // The format is first cut to kLiteralRoom, so together with at most two numbers it always fits
  // in m_text. A width is taken only as "0" followed by a digit 1 to 9. In "%2d" the "2" is not
  // 'd', so "%" is copied and "2d" stays in the text that is copied later.
  constexpr void Put(std::string_view format, std::initializer_list<int> numbers) {
    format = format.substr(0, kLiteralRoom);
    for (const int n : numbers) {
      const size_t percent = format.find('%');
      if (percent == std::string_view::npos) break;
      Copy(format.substr(0, percent));
      // The "%" itself is skipped here; only the literal before it has been copied.
      format.remove_prefix(percent + 1);
      size_t width = 0;
      if (format.size() >= 2 && format[0] == '0' && format[1] >= '1' && format[1] <= '9') {
        width = static_cast<size_t>(format[1] - '0');
        format.remove_prefix(2);
      }
      if (format.empty() || format[0] != 'd') {
        Copy("%");
        continue;
      }
      format.remove_prefix(1);
      PutNumber(n, width);
    }
    // Whatever follows the last conversion used is copied whole, including any further "%" signs.
    Copy(format);
  }
  constexpr void PutNumber(int n, size_t width) {
    char digits[10] = {};
    size_t count = 0;
    // The magnitude is negated in unsigned arithmetic, so INT_MIN gives 2147483648 without signed
    // overflow.
    unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
      // Digits are filled from the end of the buffer backwards. The do-while makes 0 still produce
      // the single digit "0".
      digits[sizeof digits - ++count] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    // As with snprintf, the sign comes before the zero padding and counts toward the width.
    // Example: -5 with "%03d" has count 1, so shown is 2 and one zero is added, giving "-05".
    if (n < 0) Copy("-");
    const size_t shown = count + (n < 0 ? 1 : 0);
    // Width is at most 9 and shown is at least 1, so the nine-zero literal always has enough
    // zeros.
    if (shown < width) Copy(std::string_view("000000000").substr(0, width - shown));
    Copy({digits + sizeof digits - count, count});
  }
  constexpr void Copy(std::string_view bytes) {
    std::copy(bytes.begin(), bytes.end(), m_text + m_length);
    m_length += bytes.size();
  }
  // 64 bytes of literal plus two numbers of 11 bytes each. Nothing relies on a zero terminator,
  // because the length is kept in m_length.
  char m_text[kLiteralRoom + 2 * kNumberRoom] = {};
  size_t m_length = 0;
};

// Runtime forms used by the section routines. The returned Name converts to the string_view that
// Io and the profile take.
Name Format(const char* format, int a) { return Name(format, a); }
Name Format(const char* format, int a, int b) { return Name(format, a, b); }

// The names of a numbered family, "RxKey[000]" to "RxKey[099]", made when the program is compiled:
// every type's section asks for all of them whenever settings are read or written.
template <size_t Count>
class NameTable {
 public:
  // Format's names of first to first + Count - 1.
  consteval NameTable(std::string_view format, int first) : NameTable(format, first, std::make_index_sequence<Count>()) {}
  // The names "prefix" + name + "suffix".
  consteval NameTable(std::string_view prefix, const char* const (&names)[Count], std::string_view suffix)
      : NameTable(prefix, names, suffix, std::make_index_sequence<Count>()) {}
  // There is no bounds check, so i must be below Count; callers index with their own loop over the
  // same count.
  std::string_view operator[](size_t i) const { return m_names[i]; }

 private:
  // Expands to one Name per index, so every key of the family is built during compilation.
  template <size_t... I>
  consteval NameTable(std::string_view format, int first, std::index_sequence<I...>)
      : m_names{Name(format, first + static_cast<int>(I))...} {}
  template <size_t... I>
  consteval NameTable(std::string_view prefix, const char* const (&names)[Count], std::string_view suffix,
                      std::index_sequence<I...>)
      : m_names{Name({prefix, names[I], suffix})...} {}
  // Each entry holds its own text, so the views returned by operator[] stay valid for the whole
  // program.
  Name m_names[Count];
};

// Keys "RxKey[000]" upward, one for each regular-expression keyword slot of a type.
constexpr NameTable<kRegexKeywordCount> kRegexKeywordKeys("RxKey[%03d]", 0);
// Keys for keyword-set slots 3 to 10. Slots 1 and 2 travel in the type's "nInts" list instead.
constexpr NameTable<8> kKeywordSelectKeys("nKeywordSelect%d", 3);  // sets 3 to 10
constexpr NameTable<10> kVertLineKeys("nVertLineIdx%d", 1);
// Keys of the form "C[" + item key + "]", one per colour item, shared by every type section.
constexpr NameTable<kColorItemCount> kColorKeys("C[", kColorItemKeys, "]");

// Assumes lo <= hi. Example: Clamp(500, 0, 30) gives 30, and Clamp(-2, 0, 30) gives 0.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// One object carries both directions. With m_load true, each call reads the key into the
// referenced field. Otherwise it writes the field's current value. This lets every section routine
// list its keys once.
class Io {
 public:
  // The profile is held by reference and must outlive the Io object. The direction is fixed here
  // for all calls.
  Io(CIniProfile& profile, bool load) : m_profile(profile), m_load(load) {}
  bool Load() const { return m_load; }

  bool Int(std::string_view section, std::string_view key, int32_t& v) {
    // The return value is passed straight through from the profile call. IoKeyWords and IoType
    // test it to learn whether a key was found on reading.
    return m_profile.IOProfileData(section, key, &v);
  }
  bool Word(std::string_view section, std::string_view key, uint16_t& v) {
    return m_profile.IOProfileWord(section, key, &v);
  }
  bool Flag(std::string_view section, std::string_view key, uint8_t& v) {
    return m_profile.IOProfileBool(section, key, &v);
  }
  bool Char(std::string_view section, std::string_view key, char& v) {
    return m_profile.IOProfileChar(section, key, &v);
  }
  // A text field of size bytes; a value too long is cut on a whole character.
  bool Text(std::string_view section, std::string_view key, char* field, size_t size) {
    // On writing, at most size - 1 bytes are taken, so a field that lacks a terminator still
    // writes no more than its room.
    if (!m_load) {
      return m_profile.SetEntry(section, key, std::string_view(field, strnlen(field, size - 1)));
    }
    const std::optional<std::string_view> found = m_profile.FindEntry(section, key);
    // A missing key leaves the field as it was and returns false. IoType needs this false to leave
    // comment delimiters unchanged.
    if (!found) return false;
    const std::string_view value = *found;
    // The value is cut at any embedded zero byte before it is measured.
    const int len = static_cast<int>(strnlen(value.data(), value.size()));
    const int n = WholeCharsPrefixLength(value.data(), len, static_cast<int>(size) - 1);
    std::memcpy(field, value.data(), n);
    field[n] = '\0';
    return true;
  }
  // Takes the room from the array's own size, so callers cannot pass a wrong length.
  template <size_t N>
  bool Text(std::string_view section, std::string_view key, char (&field)[N]) {
    return Text(section, key, field, N);
  }
  // Numbers separated by ","; reading stops at the value's end, leaving the rest unchanged.
  template <typename Store, typename Fetch>
  bool List(std::string_view section, std::string_view key, int count, Store store, Fetch fetch) {
    // Writing joins the values with commas. Example: four values 10, 20, 300, 400 give
    // "10,20,300,400".
    if (!m_load) {
      std::string value;
      for (int i = 0; i < count; ++i) {
        if (i) value += ',';
        value += std::to_string(fetch(i));
      }
      return m_profile.SetEntry(section, key, value);
    }
    const std::optional<std::string_view> found = m_profile.FindEntry(section, key);
    if (!found) return false;
    // Reading stops at an empty rest or when no comma is left. Example: "1,2" with count 4 stores
    // items 0 and 1 only. Text that is not a number is stored as atoi's 0.
    const char* p = found->data();  // followed by a zero byte
    for (int i = 0; i < count && *p; ++i) {
      store(i, std::atoi(p));
      const char* comma = std::strchr(p, ',');
      if (!comma) break;
      p = comma + 1;
    }
    return true;
  }
  // Exposed for IOColorItems, which talks to the profile directly.
  CIniProfile& Profile() { return m_profile; }
  // The whole value is moved as one std::string in the current direction. It is used where values
  // are composed or parsed by hand: regex keywords, keyword lists and the version.
  bool Entry(std::string_view section, std::string_view key, std::string& value) {
    if (m_load) return m_profile.GetEntry(section, key, value);
    return m_profile.SetEntry(section, key, value);
  }

 private:
  CIniProfile& m_profile;
  bool m_load;
};

// A count read from the file becomes a loop bound within the array.
void IoCount(Io& io, std::string_view section, std::string_view key, int32_t& count, int capacity) {
  // Clamping before the call as well keeps a written count equal to the number of items the caller
  // then writes.
  count = Clamp(count, 0, capacity);
  io.Int(section, key, count);
  // A read count can be anything in the file, so it is clamped again. Example: 500 with capacity
  // 30 becomes 30. A negative count becomes 0. If the key is missing, the pre-clamped old value
  // stays.
  count = Clamp(count, 0, capacity);
}

// Count and items travel together, one key per item named by itemKey and the index.
template <size_t Slots, size_t Size>
void IoTextList(Io& io, const char* section, const char* countKey, const char* itemKey, int32_t& count,
                char (&items)[Slots][Size]) {
  // Slots is the first dimension of items, so every read index stays within the array.
  IoCount(io, section, countKey, count, static_cast<int>(Slots));
  // The Name returned by Format is a temporary that lives to the end of this statement, which
  // covers the Text call.
  for (int i = 0; i < count; ++i) io.Text(section, Format(itemKey, i), items[i]);
  // On reading, slots past the new count are zeroed so no stale text from before the load remains.
  if (io.Load())
    for (size_t i = count; i < Slots; ++i) std::memset(items[i], 0, Size);
}

// The 13 numeric fields of the LOGFONT in one comma list. The face name is stored under its own
// key by the callers. The order is the file format: changing it would misread files already
// written.
void IoLogFont(Io& io, std::string_view section, std::string_view key, LOGFONT& f) {
  io.List(
      section, key, 13,
      [&](int i, int v) {
        // Index 12, the last field, falls to default.
        switch (i) {
          case 0:
            f.lfHeight = v;
            break;
          case 1:
            f.lfWidth = v;
            break;
          case 2:
            f.lfEscapement = v;
            break;
          case 3:
            f.lfOrientation = v;
            break;
          case 4:
            f.lfWeight = v;
            break;
          case 5:
            // Byte fields keep only the low eight bits of the number read.
            f.lfItalic = static_cast<BYTE>(v);
            break;
          case 6:
            f.lfUnderline = static_cast<BYTE>(v);
            break;
          case 7:
            f.lfStrikeOut = static_cast<BYTE>(v);
            break;
          case 8:
            f.lfCharSet = static_cast<BYTE>(v);
            break;
          case 9:
            f.lfOutPrecision = static_cast<BYTE>(v);
            break;
          case 10:
            f.lfClipPrecision = static_cast<BYTE>(v);
            break;
          case 11:
            f.lfQuality = static_cast<BYTE>(v);
            break;
          default:
            f.lfPitchAndFamily = static_cast<BYTE>(v);
            break;
        }
      },
      [&](int i) -> int {
        // Same field order as the store switch above, so a value written at position i is read
        // back into the same field.
        const int values[13] = {f.lfHeight,        f.lfWidth,     f.lfEscapement,    f.lfOrientation, f.lfWeight,
                                f.lfItalic,        f.lfUnderline, f.lfStrikeOut,     f.lfCharSet,     f.lfOutPrecision,
                                f.lfClipPrecision, f.lfQuality,   f.lfPitchAndFamily};
        return values[i];
      });
}

// Gives a folder its final "/" unless it is empty or already ends with one (a double-byte
// character whose trail byte is "/" does not count; none exists, but the walk is the same).
template <size_t N>
void AddFinalSlash(char (&folder)[N]) {
  // Length is measured with at most N - 1 bytes, so an unterminated folder is still handled within
  // the array.
  const int len = static_cast<int>(strnlen(folder, N - 1));
  if (len == 0) return;
  int last = 0;
  for (int i = 0; i < len;) {
    last = i;
    i += SjisCharSize(reinterpret_cast<const unsigned char*>(folder), len, i);
  }
  // Example: "abc" has last 2 and folder[2] is 'c', so "/" is appended, giving "abc/". "abc/" is
  // left as it is.
  if (len - last == 1 && folder[last] == '/') return;
  // If the array has no room for "/" and its terminator, the folder is left unchanged.
  if (len + 1 < static_cast<int>(N)) {
    folder[len] = '/';
    folder[len + 1] = '\0';
  }
}

// Recent files, then recent folders, each as a count followed by per-slot keys.
void IoMRU(Io& io, SharedSettings& s) {
  const char* sec = "MRU";
  // The count is read before the per-slot loop, so the loop bound is already clamped to
  // kRecentFileSlots.
  IoCount(io, sec, "_MRU_Counts", s.nRecentFileCount, kRecentFileSlots);
  for (int i = 0; i < s.nRecentFileCount; ++i) {
    RecentFileRecord& r = s.RecentFiles[i];
    io.Int(sec, Format("MRU[%02d].nViewTopLine", i), r.nViewTopLine);
    io.Int(sec, Format("MRU[%02d].nViewLeftCol", i), r.nViewLeftCol);
    io.Int(sec, Format("MRU[%02d].nX", i), r.nX);
    io.Int(sec, Format("MRU[%02d].nY", i), r.nY);
    io.Int(sec, Format("MRU[%02d].nCharCode", i), r.nCharCode);
    io.Text(sec, Format("MRU[%02d].szPath", i), r.szPath);
    io.Text(sec, Format("MRU[%02d].szMark", i), r.szMark);
    // The favourite flag lives in a parallel array indexed the same way as RecentFiles.
    io.Flag(sec, Format("MRU[%02d].bFavorite", i), s.bRecentFileFavorite[i]);
  }
  // On reading, slots past the count are reset to the empty record with no favourite mark, so the
  // list holds only what the file named.
  if (io.Load())
    for (int i = s.nRecentFileCount; i < kRecentFileSlots; ++i) {
      s.RecentFiles[i] = kEmptyRecentFileRecord;
      s.bRecentFileFavorite[i] = 0;
    }
  // Folders follow the same count-then-items pattern, with their own capacity.
  IoCount(io, sec, "_MRUFOLDER_Counts", s.nRecentFolderCount, kRecentFolderSlots);
  for (int i = 0; i < s.nRecentFolderCount; ++i) {
    io.Text(sec, Format("MRUFOLDER[%02d]", i), s.szRecentFolders[i]);
    io.Flag(sec, Format("MRUFOLDER[%02d].bFavorite", i), s.bRecentFolderFavorite[i]);
  }
  // Unused folder slots are zeroed over kMaxPath bytes. This assumes each szRecentFolders entry is
  // at least that long.
  if (io.Load())
    for (int i = s.nRecentFolderCount; i < kRecentFolderSlots; ++i) {
      std::memset(s.szRecentFolders[i], 0, kMaxPath);
      s.bRecentFolderFavorite[i] = 0;
    }
}

// Search, replace, grep and command histories are all plain text lists. Only the two folder paths
// are single keys.
void IoKeysAndGrep(Io& io, SharedSettings& s) {
  IoTextList(io, "Keys", "_SEARCHKEY_Counts", "SEARCHKEY[%02d]", s.nSearchKeyCount, s.szSearchKeys);
  IoTextList(io, "Keys", "_REPLACEKEY_Counts", "REPLACEKEY[%02d]", s.nReplaceKeyCount, s.szReplaceKeys);
  IoTextList(io, "Grep", "_GREPFILE_Counts", "GREPFILE[%02d]", s.nGrepFileCount, s.szGrepFiles);
  IoTextList(io, "Grep", "_GREPFOLDER_Counts", "GREPFOLDER[%02d]", s.nGrepFolderCount, s.szGrepFolders);
  io.Text("Folders", "szMACROFOLDER", s.szMACROFOLDER);
  io.Text("Folders", "szIMPORTFOLDER", s.szIMPORTFOLDER);
  IoTextList(io, "Cmd", "nCmdArrNum", "szCmdArr[%02d]", s.nCmdArrNum, s.szCmdArr);
}

// Nickname pairs share one count. The "From" and "To" of an index always move together.
void IoNickname(Io& io, SharedSettings& s) {
  const char* sec = "Nickname";
  // "ArrNum" holds the number of pairs and is clamped to kNicknameSlots.
  IoCount(io, sec, "ArrNum", s.nNicknameCount, kNicknameSlots);
  for (int i = 0; i < s.nNicknameCount; ++i) {
    io.Text(sec, Format("From%02d", i), s.szNicknameFrom[i]);
    io.Text(sec, Format("To%02d", i), s.szNicknameTo[i]);
  }
  // On reading, unused pairs are cleared over kMaxPath bytes each.
  if (io.Load())
    for (int i = s.nNicknameCount; i < kNicknameSlots; ++i) {
      std::memset(s.szNicknameFrom[i], 0, kMaxPath);
      std::memset(s.szNicknameTo[i], 0, kMaxPath);
    }
}

void IoCommon(Io& io, CommonSettings& c) {
  const std::string_view sec = "Common";
  // A missing key leaves the field's current value, so defaults set before loading survive.
  auto I = [&](const char* key, int32_t& v) { io.Int(sec, key, v); };
  auto T = [&](const char* key, auto& field) { io.Text(sec, key, field); };
  I("nCaretType", c.nCaretType);
  I("bIsFreeCursorMode", c.bIsFreeCursorMode);
  I("bStopsBothEndsWhenSearchWord", c.bStopsBothEndsWhenSearchWord);
  I("bStopsBothEndsWhenSearchParagraph", c.bStopsBothEndsWhenSearchParagraph);
  I("m_bRestoreCurPosition", c.m_bRestoreCurPosition);
  I("m_bRestoreBookmarks", c.m_bRestoreBookmarks);
  I("bAddCRLFWhenCopy", c.bAddCRLFWhenCopy);
  I("nRepeatedScrollLineNum", c.nRepeatedScrollLineNum);
  I("nRepeatedScroll_Smooth", c.nRepeatedScroll_Smooth);
  I("bExitConfirm", c.bExitConfirm);
  I("bSearchRegularExp", c.bSearchRegularExp);
  I("bSearchLoHiCase", c.bSearchLoHiCase);
  I("bSearchWordOnly", c.bSearchWordOnly);
  I("bSearchNOTIFYNOTFOUND", c.bSearchNOTIFYNOTFOUND);
  I("bSearchAll", c.bSearchAll);
  I("bSearchSelectedArea", c.bSearchSelectedArea);
  I("bGrepSubFolder", c.bGrepSubFolder);
  I("bGrepOutputLine", c.bGrepOutputLine);
  I("nGrepOutputStyle", c.nGrepOutputStyle);
  I("bGrepDefaultFolder", c.bGrepDefaultFolder);
  I("nGrepCharSet", c.nGrepCharSet);
  I("bGrepRealTime", c.bGrepRealTime);
  I("bGTJW_RETURN", c.bGTJW_RETURN);
  I("bGTJW_LDBLCLK", c.bGTJW_LDBLCLK);
  I("bBackUp", c.bBackUp);
  I("bBackUpDialog", c.bBackUpDialog);
  I("bBackUpFolder", c.bBackUpFolder);
  // The final "/" is added both before writing and after reading. The stored and in-memory folder
  // then both end in "/", even for a file edited by hand.
  if (!io.Load()) AddFinalSlash(c.szBackUpFolder);
  T("szBackUpFolder", c.szBackUpFolder);
  if (io.Load()) AddFinalSlash(c.szBackUpFolder);
  I("nBackUpType", c.nBackUpType);
  I("bBackUpType2_Opt1", c.bBackUpType2_Opt1);
  I("bBackUpType2_Opt2", c.bBackUpType2_Opt2);
  I("bBackUpType2_Opt3", c.bBackUpType2_Opt3);
  I("bBackUpType2_Opt4", c.bBackUpType2_Opt4);
  I("bBackUpDustBox", c.bBackUpDustBox);
  I("bBackUpPathAdvanced", c.bBackUpPathAdvanced);
  T("szBackUpPathAdvanced", c.szBackUpPathAdvanced);
  I("nFileShareMode", c.nFileShareMode);
  T("szExtHelp", c.szExtHelp);
  T("szExtHtmlHelp", c.szExtHtmlHelp);
  T("szMigemoDll", c.szMigemoDll);
  T("szMigemoDict", c.szMigemoDict);
  // The font's numbers travel as one list, and its face name in "khlfFaceName" on the next line.
  IoLogFont(io, sec, "khlf", c.khlf);
  T("khlfFaceName", c.khlf.lfFaceName);
  I("nMRUArrNum_MAX", c.nMRUArrNum_MAX);
  I("nOPENFOLDERArrNum_MAX", c.nOPENFOLDERArrNum_MAX);
  // These maxima bound how many recent files and folders are kept, so they are held within their
  // arrays' slot counts.
  if (io.Load()) {
    c.nMRUArrNum_MAX = Clamp(c.nMRUArrNum_MAX, 0, kRecentFileSlots);
    c.nOPENFOLDERArrNum_MAX = Clamp(c.nOPENFOLDERArrNum_MAX, 0, kRecentFolderSlots);
  }
  I("bDispTOOLBAR", c.bDispTOOLBAR);
  I("bDispSTATUSBAR", c.bDispSTATUSBAR);
  I("bDispFUNCKEYWND", c.bDispFUNCKEYWND);
  I("nFUNCKEYWND_Place", c.nFUNCKEYWND_Place);
  I("nFUNCKEYWND_GroupNum", c.nFUNCKEYWND_GroupNum);
  I("bDispTabWnd", c.bDispTabWnd);
  I("bDispTabWndMultiWin", c.bDispTabWndMultiWin);
  T("szTabWndCaption", c.szTabWndCaption);
  I("bSameTabWidth", c.bSameTabWidth);
  I("bDispTabIcon", c.bDispTabIcon);
  I("bSortTabList", c.bSortTabList);
  I("bSplitterWndHScroll", c.bSplitterWndHScroll);
  I("bSplitterWndVScroll", c.bSplitterWndVScroll);
  T("szMidashiKigou", c.szMidashiKigou);
  T("szInyouKigou", c.szInyouKigou);
  I("bUseHokan", c.bUseHokan);
  I("bSaveWindowSize", c.bSaveWindowSize);
  I("nWinSizeType", c.nWinSizeType);
  I("nWinSizeCX", c.nWinSizeCX);
  I("nWinSizeCY", c.nWinSizeCY);
  I("nSaveWindowPos", c.nSaveWindowPos);
  I("nWinPosX", c.nWinPosX);
  I("nWinPosY", c.nWinPosY);
  I("bTaskTrayUse", c.bTaskTrayUse);
  I("bTaskTrayStay", c.bTaskTrayStay);
  // Hot-key code and modifiers are 16-bit fields and use the word form of the profile call.
  io.Word(sec, "wTrayMenuHotKeyCode", c.wTrayMenuHotKeyCode);
  io.Word(sec, "wTrayMenuHotKeyMods", c.wTrayMenuHotKeyMods);
  I("bUseOLE_DragDrop", c.bUseOLE_DragDrop);
  I("bUseOLE_DropSource", c.bUseOLE_DropSource);
  I("bDispExitingDialog", c.bDispExitingDialog);
  I("bEnableUnmodifiedOverwrite", c.bEnableUnmodifiedOverwrite);
  I("bSelectClickedURL", c.bSelectClickedURL);
  I("bGrepExitConfirm", c.bGrepExitConfirm);
  I("nRulerHeight", c.nRulerHeight);
  I("nRulerBottomSpace", c.nRulerBottomSpace);
  I("nRulerType", c.nRulerType);
  I("nLineNumberRightSpace", c.nLineNumberRightSpace);
  I("nVertLineOffset", c.nVertLineOffset);
  I("bCopyAndDisablSelection", c.bCopyAndDisablSelection);
  I("bHtmlHelpIsSingle", c.bHtmlHelpIsSingle);
  I("bCompareAndTileHorz", c.bCompareAndTileHorz);
  I("bDropFileAndClose", c.bDropFileAndClose);
  I("nDropFileNumMax", c.nDropFileNumMax);
  I("bCheckFileTimeStamp", c.bCheckFileTimeStamp);
  I("bNotOverWriteCRLF", c.bNotOverWriteCRLF);
  I("bAutoCloseDlgFind", c.bAutoCloseDlgFind);
  I("bAutoCloseDlgFuncList", c.bAutoCloseDlgFuncList);
  I("bAutoCloseDlgReplace", c.bAutoCloseDlgReplace);
  I("bAutoColmnPaste", c.bAutoColmnPaste);
  I("bScrollBarHorz", c.bScrollBarHorz);
  I("bHokanKey_RETURN", c.bHokanKey_RETURN);
  I("bHokanKey_TAB", c.bHokanKey_TAB);
  I("bHokanKey_RIGHT", c.bHokanKey_RIGHT);
  I("bHokanKey_SPACE", c.bHokanKey_SPACE);
  I("nDateFormatType", c.nDateFormatType);
  T("szDateFormat", c.szDateFormat);
  I("nTimeFormatType", c.nTimeFormatType);
  T("szTimeFormat", c.szTimeFormat);
  I("bMenuIcon", c.bMenuIcon);
  I("bAutoMIMEdecode", c.bAutoMIMEdecode);
  I("bQueryIfCodeChange", c.bQueryIfCodeChange);
  I("bAlertIfFileNotExist", c.bAlertIfFileNotExist);
  // The four edges travel as one list in the order left, top, right, bottom.
  RECT& rc = c.rcOpenDialog;
  io.List(
      sec, "rcOpenDialog", 4,
      [&](int i, int v) {
        (i == 0 ? rc.left : i == 1 ? rc.top : i == 2 ? rc.right : rc.bottom) = v;
      },
      [&](int i) -> int {
        return i == 0 ? rc.left : i == 1 ? rc.top : i == 2 ? rc.right : rc.bottom;
      });
  I("bMarkUpBlankLineEnable", c.bMarkUpBlankLineEnable);
  I("bFunclistSetFocusOnJump", c.bFunclistSetFocusOnJump);
  T("szWinCaptionActive", c.szWinCaptionActive);
  T("szWinCaptionInactive", c.szWinCaptionInactive);
  I("bRememberOutlineWindowPos", c.bRememberOutlineWindowPos);
  if (c.bRememberOutlineWindowPos) {
    I("widthOutlineWindow", c.widthOutlineWindow);
    I("heightOutlineWindow", c.heightOutlineWindow);
    I("xOutlineWindowPos", c.xOutlineWindowPos);
    I("yOutlineWindowPos", c.yOutlineWindowPos);
  }
  if (io.Load()) {
    // Values later code divides by or counts with, to the ranges the settings pages allow.
    c.nRepeatedScrollLineNum = Clamp(c.nRepeatedScrollLineNum, 1, 10);
    // A ruler height of 1 becomes 2.
    c.nRulerHeight = Clamp(c.nRulerHeight, 2, 32);
    // The function-key bar takes any other group size for 4.
    if (c.nFUNCKEYWND_GroupNum < 1 || c.nFUNCKEYWND_GroupNum > 12) c.nFUNCKEYWND_GroupNum = 4;
  }
}

// The toolbar, the custom menus and the main font share this routine. All of them are written to
// the CommonSettings record.
void IoToolbarAndMenus(Io& io, CommonSettings& c) {
  // The button count is read first, so the loop below never passes kToolBarButtonSlots.
  IoCount(io, "Toolbar", "nToolBarButtonNum", c.nToolBarButtonNum, kToolBarButtonSlots);
  io.Int("Toolbar", "bToolBarIsFlat", c.bToolBarIsFlat);
  for (int i = 0; i < c.nToolBarButtonNum; ++i) {
    io.Int("Toolbar", Format("nTBB[%03d]", i), c.nTBB[i]);
    // A button is an index into the icon catalogue.
    if (io.Load()) c.nTBB[i] = Clamp(c.nTBB[i], 0, kToolBarButtonSlots);
  }
  // On reading, button slots past the count are set to 0.
  if (io.Load())
    for (int i = c.nToolBarButtonNum; i < kToolBarButtonSlots; ++i) c.nTBB[i] = 0;

  // Every custom menu is visited whatever its content. Each has a name, an item count clamped to
  // kCustomMenuItems, and per-item function and key entries.
  for (int i = 0; i < kCustomMenuCount; ++i) {
    io.Text("CustMenu", Format("szCMN[%02d]", i), c.szCMN[i]);
    IoCount(io, "CustMenu", Format("nCMIN[%02d]", i), c.nCMIN[i], kCustomMenuItems);
    for (int j = 0; j < c.nCMIN[i]; ++j) {
      io.Int("CustMenu", Format("nCMIF[%02d][%02d]", i, j), c.nCMIF[i][j]);
      // The key of an item is a single char and is handled by IOProfileChar.
      io.Char("CustMenu", Format("nCMIK[%02d][%02d]", i, j), c.nCMIK[i][j]);
    }
  }

  // The font's numbers and its face name are kept under separate keys of "Font".
  IoLogFont(io, "Font", "lf", c.lf);
  io.Text("Font", "lfFaceName", c.lf.lfFaceName);
  io.Int("Font", "bFontIs_FIXED_PITCH", c.bFontIs_FIXED_PITCH);
}

// The number of key bindings is not in the file. It comes from the record, and each binding's key
// name, taken from the record, is the key in "KeyBind".
void IoKeyBind(Io& io, SharedSettings& s) {
  // Clamped so the loop stays within KeyAssigns.
  s.nKeyAssignCount = Clamp(s.nKeyAssignCount, 0, kKeyAssignSlots);
  for (int i = 0; i < s.nKeyAssignCount; ++i) {
    KeyAssignRecord& r = s.KeyAssigns[i];
    // The key name is measured within its array, so an unterminated name cannot be read past.
    const std::string name(r.szKeyName, strnlen(r.szKeyName, sizeof r.szKeyName));
    // Each binding's eight commands travel as one comma list. A shorter value keeps the remaining
    // commands as they were.
    io.List(
        "KeyBind", name, 8, [&](int m, int v) { r.nCommands[m] = v; }, [&](int m) -> int { return r.nCommands[m]; });
  }
}

// Every print-setting slot is visited, with no count key. Each slot's keys carry the prefix
// "PS[nn]".
void IoPrint(Io& io, SharedSettings& s) {
  const char* sec = "Print";
  for (int i = 0; i < kPrintSettingSlots; ++i) {
    PrintSettings& p = s.PrintSettingList[i];
    // The pointer table fixes the order of the 19 numbers in "nInts". Reordering it would misread
    // files already written.
    int32_t* ints[19] = {&p.nFontWidth,    &p.nFontHeight,   &p.nColumns,      &p.nColumnGap,    &p.nLineSpacing,
                         &p.nMarginTop,    &p.nMarginBottom, &p.nMarginLeft,   &p.nMarginRight,  &p.nOrientation,
                         &p.nPaperSize,    &p.bWrapWords,    &p.bLineNumbers,  &p.nHeaderOpt[0], &p.nHeaderOpt[1],
                         &p.nHeaderOpt[2], &p.nFooterOpt[0], &p.nFooterOpt[1], &p.nFooterOpt[2]};
    io.List(
        sec, Format("PS[%02d].nInts", i), 19, [&](int k, int v) { *ints[k] = v; },
        [&](int k) -> int { return *ints[k]; });
    io.Text(sec, Format("PS[%02d].szSName", i), p.szSName);
    io.Text(sec, Format("PS[%02d].szFF", i), p.szFF);
    io.Text(sec, Format("PS[%02d].szFFZ", i), p.szFFZ);
    for (int part = 0; part < 3; ++part) {
      io.Text(sec, Format("PS[%02d].szHF[%d]", i, part), p.szHF[part]);
      io.Text(sec, Format("PS[%02d].szFTF[%d]", i, part), p.szFTF[part]);
    }
    io.Text(sec, Format("PS[%02d].szDriver", i), p.DeviceBlock.szDriverName);
    io.Text(sec, Format("PS[%02d].szDevice", i), p.DeviceBlock.szDeviceName);
    io.Text(sec, Format("PS[%02d].szOutput", i), p.DeviceBlock.szOutputPort);
    // Templates of the older notation.
    if (std::strcmp(p.szHF[0], "&f") == 0 && std::strcmp(p.szFTF[0], "&C- &P -") == 0) {
      std::strcpy(p.szHF[0], "$f");
      p.szFTF[0][0] = '\0';
      std::strcpy(p.szFTF[1], "- $p -");
    }
    io.Int(sec, Format("PS[%02d].bKinsokuHead", i), p.bKinsokuHead);
    io.Int(sec, Format("PS[%02d].bKinsokuTail", i), p.bKinsokuTail);
    io.Int(sec, Format("PS[%02d].bKinsokuRet", i), p.bKinsokuRet);
    io.Int(sec, Format("PS[%02d].bKinsokuKuto", i), p.bKinsokuKuto);
    if (io.Load()) {
      // The page layout divides by the cell size, the columns and the line height: the ranges of
      // the print settings dialog (sizes and gaps in 0.1 mm; the height is twice the width there).
      p.nFontWidth = Clamp(p.nFontWidth, 7, 100);
      p.nFontHeight = Clamp(p.nFontHeight, 14, 200);
      p.nColumns = Clamp(p.nColumns, 1, 4);
      p.nColumnGap = Clamp(p.nColumnGap, 0, 300);
      p.nLineSpacing = Clamp(p.nLineSpacing, 0, 150);
      for (int32_t* margin : {&p.nMarginTop, &p.nMarginBottom, &p.nMarginLeft, &p.nMarginRight})
        *margin = Clamp(*margin, 0, 500);
    }
  }
}

// A colour key is matched by name through FindColorItemIndex. If that fails, it is taken as a
// number. Text that is neither gives atoi's 0.
int ColorCodeOfKey(const char* key) {
  const int k = FindColorItemIndex(key);
  return k >= 0 ? k : std::atoi(key);
}

// One type's section, "Types(3)" for index 3. The section name is built once, and its view is
// reused for every key in this routine.
void IoType(Io& io, SharedSettings& s, int index) {
  TypeSettings& t = s.TypeList[index];
  const Name sec = Format("Types(%d)", index);
  // The order of these 11 pointers is the order of "nInts" in the file. nKeywordSelect[0] and [1]
  // travel here, and the other selections use their own keys.
  int32_t* ints[11] = {&t.nIndex,           &t.nWrapColumn,         &t.nCharSpacing,
                       &t.nTabWidth,        &t.nKeywordSelect[0],   &t.nKeywordSelect[1],
                       &t.nQuoteEscape,     &t.bCountDocumentLines, &t.nLineNumberSeparator,
                       &t.bEnglishWordWrap, &t.nPrintSetting};
  io.List(
      sec, "nInts", 11, [&](int k, int v) { *ints[k] = v; }, [&](int k) -> int { return *ints[k]; });
  // Key "nKeywordSelect3" maps to nKeywordSelect[2], and so on up to "nKeywordSelect10" at [9].
  for (int k = 3; k <= 10; ++k) io.Int(sec, kKeywordSelectKeys[k - 3], t.nKeywordSelect[k - 1]);
  if (!io.Load()) t.nLineSpace = Clamp(t.nLineSpace, 0, 128);
  io.Int(sec, "nLineSpace", t.nLineSpace);
  // A line spacing read from the file is held to 0..16.
  if (io.Load()) t.nLineSpace = Clamp(t.nLineSpace, 0, 16);
  io.Text(sec, "szTypeName", t.szTypeName);
  io.Text(sec, "szTypeExts", t.szTypeExts);
  io.Text(sec, "szTabViewString", t.szTabViewString);
  io.Int(sec, "bTabArrow", t.bTabArrow);
  io.Int(sec, "bInsSpace", t.bInsSpace);

  // Comment delimiters: a delimiter is taken only with both of its keys.
  const char* fromKeys[2] = {"szBlockCommentFrom", "szBlockCommentFrom2"};
  const char* toKeys[2] = {"szBlockCommentTo", "szBlockCommentTo2"};
  const char* lineKeys[3] = {"szLineComment", "szLineComment2", "szLineComment3"};
  const char* columnKeys[3] = {"nLineCommentColumn", "nLineCommentColumn2", "nLineCommentColumn3"};
  // The buffers start zeroed. On reading, a missing key leaves a buffer empty, and a pair is set
  // only when both keys were found, so a half-present pair keeps the old delimiters.
  for (int k = 0; k < CCommentDelimiters::kPairs; ++k) {
    char from[CCommentDelimiters::kTextSize] = {};
    char to[CCommentDelimiters::kTextSize] = {};
    if (!io.Load()) {
      std::strcpy(from, t.BlockComments.GetStart(k));
      std::strcpy(to, t.BlockComments.GetEnd(k));
    }
    const bool a = io.Text(sec, fromKeys[k], from);
    const bool b = io.Text(sec, toKeys[k], to);
    if (io.Load() && a && b) t.BlockComments.SetPair(k, from, to);
  }
  for (int k = 0; k < CLineCommentSet::kCount; ++k) {
    char text[CLineCommentSet::kTextSize] = {};
    // -1 is the column used when the column key is absent. The line comment is set only when both
    // its text and column were read.
    int32_t column = -1;
    if (!io.Load()) {
      std::strcpy(text, t.LineComments.GetText(k));
      column = t.LineComments.GetColumn(k);
    }
    const bool a = io.Text(sec, lineKeys[k], text);
    const bool b = io.Int(sec, columnKeys[k], column);
    if (io.Load() && a && b) t.LineComments.Set(k, text, column);
  }

  io.Text(sec, "szIndentChars", t.szIndentChars);
  io.Char(sec, "cLineTermChar", t.cLineTermChar);
  io.Int(sec, "nDefaultOutline", t.nDefaultOutline);
  io.Text(sec, "szOutlineRuleFilename", t.szOutlineRuleFilename);
  io.Int(sec, "nSmartIndent", t.nSmartIndent);
  io.Int(sec, "nImeState", t.nImeState);
  io.Text(sec, "szHokanFile", t.szHokanFile);
  io.Int(sec, "bUseKeyWordHelp", t.bUseKeyWordHelp);
  io.Text(sec, "szKeyWordHelpFile", t.szKeyWordHelpFile);
  io.Int(sec, "bHokanLoHiCase", t.bHokanLoHiCase);
  io.Int(sec, "bUseHokanByFile", t.bUseHokanByFile);
  io.Text(sec, "szExtHelp", t.szExtHelp);
  io.Text(sec, "szExtHtmlHelp", t.szExtHtmlHelp);
  io.Int(sec, "bHtmlHelpIsSingle", t.bHtmlHelpIsSingle);
  io.Int(sec, "bAutoIndent", t.bAutoIndent);
  io.Int(sec, "bAutoIndent_ZENSPACE", t.bAutoIndent_ZENSPACE);
  io.Int(sec, "bRTrimPrevLine", t.bRTrimPrevLine);
  io.Int(sec, "nIndentLayout", t.nIndentLayout);

  // Colours go straight to the profile through the shared routine, which takes its direction from
  // the profile itself.
  IOColorItems(io.Profile(), sec, t.Colors);

  // The vertical-line list ends at its first 0. On writing, nothing after the first 0 is written.
  // On reading, a 0 read stops the loop, and later slots keep their current values.
  for (int k = 1; k <= 10; ++k) {
    io.Int(sec, kVertLineKeys[k - 1], t.nVertLineIdx[k - 1]);
    if (t.nVertLineIdx[k - 1] == 0) break;
  }

  io.Int(sec, "bUseRegexKeyword", t.bUseRegexKeyword);
  for (int j = 0; j < kRegexKeywordCount; ++j) {
    RegexKeywordRecord& r = t.RegexKeywords[j];
    const std::string_view key = kRegexKeywordKeys[j];
    if (!io.Load()) {
      const size_t len = strnlen(r.szPattern, sizeof r.szPattern - 1);
      if (len == 0) continue;
      const int code = Clamp(r.nColorCode, 0, kColorItemCount - 1);
      std::string value = std::string(kColorItemKeys[code]) + "," + std::string(r.szPattern, len);
      io.Entry(sec, key, value);
      continue;
    }
    std::memset(r.szPattern, 0, sizeof r.szPattern);
    r.nColorCode = 29;
    std::string value;
    if (!io.Entry(sec, key, value)) continue;
    // The value is split at its first comma only, so the pattern itself may contain commas.
    const size_t comma = value.find(',');
    if (comma == std::string::npos) continue;
    const std::string colorKey = value.substr(0, comma);
    int code = ColorCodeOfKey(colorKey.c_str());
    if (code < 0 || code >= kColorItemCount) code = 29;
    r.nColorCode = code;
    const std::string pattern = value.substr(comma + 1);
    const int plen = static_cast<int>(strnlen(pattern.c_str(), pattern.size()));
    // The pattern is cut on a whole character, with room left in szPattern for the terminator.
    const int n = WholeCharsPrefixLength(pattern.data(), plen, static_cast<int>(sizeof r.szPattern) - 1);
    std::memcpy(r.szPattern, pattern.data(), n);
  }

  io.Int(sec, "bKinsokuHead", t.bKinsokuHead);
  io.Int(sec, "bKinsokuTail", t.bKinsokuTail);
  io.Int(sec, "bKinsokuRet", t.bKinsokuRet);
  io.Int(sec, "bKinsokuKuto", t.bKinsokuKuto);
  io.Text(sec, "szKinsokuHead", t.szKinsokuHead);
  io.Text(sec, "szKinsokuTail", t.szKinsokuTail);
  io.Int(sec, "bUseDocumentIcon", t.bUseDocumentIcon);

  if (io.Load()) {
    // Values later code divides by or indexes with.
    t.nIndex = index;
    // These ranges keep later division and indexing sound. For example, a tab width of 0 becomes 1
    // and a wrap column of 5 becomes 10.
    t.nWrapColumn = Clamp(t.nWrapColumn, 10, 10240);
    t.nCharSpacing = Clamp(t.nCharSpacing, 0, 64);
    t.nTabWidth = Clamp(t.nTabWidth, 1, 64);
    t.nPrintSetting = Clamp(t.nPrintSetting, 0, kPrintSettingSlots - 1);
    // Every colour item of the table counts as present after a load.
    t.nColorCount = kColorItemCount;
  }
}

// The keyword table is handled differently in each direction. Writing walks the table's accessors.
// Reading rebuilds the table from scratch through AddSet.
void IoKeyWords(Io& io, SharedSettings& s) {
  const char* sec = "KeyWords";
  CKeywordSetTable& k = s.KeywordSets;
  if (!io.Load()) {
    int32_t current = k.m_nCurrentSet;
    // The number of sets comes from the table, so the loop covers exactly the sets that exist.
    int32_t n = k.GetSetCount();
    io.Int(sec, "nCurrentKeyWordSetIdx", current);
    io.Int(sec, "nKeyWordSetNum", n);
    for (int i = 0; i < n; ++i) {
      char name[CKeywordSetTable::kNameSize];
      // A null name or keyword is written as an empty text.
      CopyText(name, k.GetSetName(i) ? k.GetSetName(i) : "");
      io.Text(sec, Format("szSN[%02d]", i), name);
      int32_t caseSensitive = k.IsCaseSensitive(i) ? 1 : 0;
      int32_t count = k.GetKeywordCount(i);
      io.Int(sec, Format("nCASE[%02d]", i), caseSensitive);
      io.Int(sec, Format("nKWN[%02d]", i), count);
      std::string words;
      // Each keyword is followed by a tab, the last one included. Example: "if" and "for" give
      // "if\tfor\t", seven bytes, so ".Size" is written as "8".
      for (int w = 0; w < count; ++w) {
        const char* word = k.GetKeyword(i, w);
        words += word ? word : "";
        words += '\t';
      }
      std::string size = std::to_string(words.size() + 1);
      io.Entry(sec, Format("szKW[%02d].Size", i), size);
      io.Entry(sec, Format("szKW[%02d]", i), words);
    }
    return;
  }
  int32_t current = k.m_nCurrentSet;
  int32_t n = 0;
  io.Int(sec, "nCurrentKeyWordSetIdx", current);
  // If the set count is missing, reading ends here and the current table is kept as it is.
  if (!io.Int(sec, "nKeyWordSetNum", n)) return;
  n = Clamp(n, 0, CKeywordSetTable::kMaxSets);
  // The table is emptied only after a set count was found. Sets are then added one by one.
  k.Reset();
  for (int i = 0; i < n; ++i) {
    char name[CKeywordSetTable::kNameSize] = {};
    int32_t caseSensitive = 0;
    int32_t count = 0;
    io.Text(sec, Format("szSN[%02d]", i), name);
    io.Int(sec, Format("nCASE[%02d]", i), caseSensitive);
    io.Int(sec, Format("nKWN[%02d]", i), count);
    // Each count is clamped to the table's free space before AddSet. If AddSet fails, the
    // remaining sets are dropped.
    count = Clamp(count, 0, k.GetFreeSpace());
    if (!k.AddSet(name, caseSensitive != 0, count)) break;
    std::string words;
    // The set just added is the last one, so GetSetCount() - 1 is its index. The ".Size" key is
    // not used when reading.
    if (io.Entry(sec, Format("szKW[%02d]", i), words))
      k.SetKeywordsFromTabText(k.GetSetCount() - 1, count, words.c_str());
  }
  // The current set is clamped to the sets actually loaded. With none it becomes 0.
  k.m_nCurrentSet = k.GetSetCount() > 0 ? Clamp(current, 0, k.GetSetCount() - 1) : 0;
}

void IoMacro(Io& io, SharedSettings& s) {
  const char* sec = "Macro";
  // Every macro slot is visited. Empty slots are skipped on writing only, so reading still clears
  // nothing that the file does not name.
  for (int i = 0; i < kMacroSlots; ++i) {
    MacroSlotRecord& m = s.MacroSlots[i];
    if (!io.Load() && m.Name[0] == '\0' && m.File[0] == '\0') continue;
    // The name is handled with an explicit room of 63 bytes rather than its array size.
    io.Text(sec, Format("Name[%03d]", i), m.Name, 63);
    io.Text(sec, Format("File[%03d]", i), m.File);
    io.Int(sec, Format("ReloadWhenExecute[%03d]", i), m.ReloadWhenExecute);
  }
}

// Tag and diff options, then the version. The version is written here as the last key of the last
// section, and IsWholeSettingsFile looks for it.
void IoOther(Io& io, SharedSettings& s) {
  const char* sec = "Other";
  io.Int(sec, "bGetStdout", s.bGetStdout);
  io.Int(sec, "bLineNumIsCRLF", s.bLineNumIsCRLF);
  io.Int(sec, "nDiffFlgOpt", s.nDiffFlgOpt);
  io.Int(sec, "nTagsOpt", s.nTagsOpt);
  io.Text(sec, "szTagsCmdLine", s.szTagsCmdLine);
  // Tag-jump keywords use the same count-and-items list as the search histories.
  IoTextList(io, sec, "_TagJumpKeyword_Counts", "TagJumpKeyword[%02d]", s.nTagJumpKeywordCount, s.szTagJumpKeywords);
  io.Int(sec, "m_bTagJumpICase", s.m_bTagJumpICase);
  io.Int(sec, "m_bTagJumpAnyWhere", s.m_bTagJumpAnyWhere);
  if (!io.Load()) {
    char version[64];
    std::snprintf(version, sizeof version, "%d.%d.%d.%d", (s.nProductVersionHigh >> 16) & 0xFFFF,
                  s.nProductVersionHigh & 0xFFFF, (s.nProductVersionLow >> 16) & 0xFFFF, s.nProductVersionLow & 0xFFFF);
    std::string value = version;
    io.Entry(sec, "szVersion", value);
  }
}

// A colour item as its value is written, "show,bold,text,back,underline" with the colours in
// lower-case hexadecimal of six digits at least: a file has a thousand of them.
class ColorValue {
 public:
  // Example: show 1, bold 0, text 0xff, back 0xffffff, underline 0 give "1,0,0000ff,ffffff,0".
  explicit ColorValue(const ColorItem& c) {
    Decimal(c.bShow);
    Decimal(c.bBold);
    Hex(c.colText);
    Hex(c.colBack);
    Decimal(c.bUnderline);
    // Five fields always end in a comma, so removing one byte drops the last comma.
    --m_length;  // no "," after the last
  }
  operator std::string_view() const { return {m_text, m_length}; }

 private:
  // A field's text and its ",": every field fits, with room to spare.
  void Decimal(int32_t v) {
    char digits[12];
    // to_chars writes no terminator. The length comes from the end pointer it returns, and 12
    // bytes hold any int32 with its sign.
    Field({digits, static_cast<size_t>(std::to_chars(std::begin(digits), std::end(digits), v).ptr - digits)}, 0);
  }
  void Hex(uint32_t v) {
    char digits[8];
    // Lower-case hexadecimal. Eight bytes hold any uint32.
    Field({digits, static_cast<size_t>(std::to_chars(std::begin(digits), std::end(digits), v, 16).ptr - digits)}, 6);
  }
  // The digits, with zeros before them up to the width.
  void Field(std::string_view digits, size_t width) {
    const size_t zeros = digits.size() < width ? width - digits.size() : 0;
    // A field that does not fit is left out, together with its comma. With 65 bytes, the widest
    // five fields still fit.
    if (m_length + zeros + digits.size() + 1 > sizeof m_text) return;
    std::memset(m_text + m_length, '0', zeros);
    std::memcpy(m_text + m_length + zeros, digits.data(), digits.size());
    m_length += zeros + digits.size();
    m_text[m_length++] = ',';
  }
  // Five fields of up to 12 digits and a comma each.
  char m_text[5 * 13] = {};
  size_t m_length = 0;
};

// Keyword-set selections name a set of the table or none.
void ClampKeywordSelections(SharedSettings& s) {
  // A selection of -1 means none. Any value below -1, or at or past the number of sets loaded,
  // becomes -1. Example: with 5 sets, 7 becomes -1.
  const int sets = s.KeywordSets.GetSetCount();
  for (TypeSettings& t : s.TypeList)
    for (int32_t& k : t.nKeywordSelect)
      if (k < -1 || k >= sets) k = -1;
}

// By the folder's mode bits, as the user's own class sees them (also for root, who could write
// anyway: a folder marked unwritable is meant to stay so).
bool FolderIsWritable(const std::string& folder) {
  std::string host;
  struct stat st {};
  // The path is first resolved by platform::ExactHostPath. A path that does not resolve, cannot be
  // stat'ed, or is not a directory counts as not writable.
  if (!platform::ExactHostPath(folder, host) || ::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // The owner's bits decide for the owner even if group or other bits differ. Only the process's
  // primary group is compared before falling back to the "other" bits.
  if (st.st_uid == ::getuid()) return (st.st_mode & S_IWUSR) != 0;
  if (st.st_gid == ::getgid()) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

bool ExactPathExists(const std::string& path) {
  std::string host;
  struct stat st {};
  // True when the path resolves and stat succeeds, whatever kind of entry it names.
  return platform::ExactHostPath(path, host) && ::stat(host.c_str(), &st) == 0;
}

}  // namespace

// Shared by every type section. The direction comes from the profile's mode, not from a caller's
// Io.
void IOColorItems(CIniProfile& profile, std::string_view section, ColorItem* colors) {
  const bool load = profile.IsReadMode();
  Io io(profile, load);
  for (int i = 0; i < kColorItemCount; ++i) {
    ColorItem& c = colors[i];
    const std::string_view key = kColorKeys[i];
    if (!load) {
      // The key comes from the compile-time table, and the value is built on the stack with no
      // allocation.
      profile.SetEntry(section, key, ColorValue(c));
      continue;
    }
    const std::optional<std::string_view> found = profile.FindEntry(section, key);
    // A missing key leaves the colour item as it was.
    if (!found) continue;
    const std::string_view value = *found;
    // Underline starts at 0 on every read item. A value with only three or four fields therefore
    // clears underline but keeps its old show, bold and colours where fields are missing.
    c.bUnderline = 0;
    int32_t show = c.bShow, bold = c.bBold, underline = 0;
    unsigned text = c.colText, back = c.colBack;
    // Fields in order; a value with fewer leaves the rest as they are.
    const char* p = value.data();  // followed by a zero byte
    for (int field = 0; field < 5 && *p; ++field) {
      // Fields 2 and 3 are colours, read with strtoul in base 16. Fields 0, 1 and 4 are decimal
      // flags.
      if (field == 2 || field == 3)
        (field == 2 ? text : back) = static_cast<unsigned>(std::strtoul(p, nullptr, 16));
      else
        (field == 0 ? show : field == 1 ? bold : underline) = std::atoi(p);
      const char* comma = std::strchr(p, ',');
      if (!comma) break;
      p = comma + 1;
    }
    c.bShow = show;
    c.bBold = bold;
    c.bUnderline = underline;
    // Only the low 24 bits of each colour are kept, so a wider number from the file still yields a
    // valid colour.
    c.colText = text & 0xFFFFFF;
    c.colBack = back & 0xFFFFFF;
  }
}

// Chooses between a settings file beside the executable and one in the user's configuration
// folder. Returns an empty string when neither a folder nor a home can be found.
std::string CShareData::IniFilePathFor(const std::string& executablePath, bool makeFolders) {
  std::string folder, file;
  SplitFolderAndFile(executablePath.c_str(), &folder, &file);
  const size_t dot = file.rfind('.');
  // The extension is dropped from the executable's name. A name that starts with its only dot,
  // such as ".tovara", is kept whole. Example: "tovara.bin" gives base "tovara".
  const std::string base = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
  if (!folder.empty()) {
    std::string beside = folder;
    AddTrailingBackslash(beside);
    const std::string mark = beside + kInstalledMark;
    beside += base + ".ini";
    // An installed copy serves every user of the machine, so each keeps the settings in their own
    // configuration folder, whoever may write the program's folder; a settings file already beside
    // it (a copy carried on a stick) still wins.
    if (ExactPathExists(mark) ? ExactPathExists(beside) : FolderIsWritable(folder)) return beside;
  }
  std::string config;
  // XDG_CONFIG_HOME is tried first, then HOME with "/.config". Empty values count as unset.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    config = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    config = std::string(home) + "/.config";
  else
    return {};
  // The mkdir results are not checked, so folders that already exist are fine. Both are created
  // with mode 0700.
  if (makeFolders) {
    // The folders are made here so that the first save finds them.
    ::mkdir(config.c_str(), 0700);
    ::mkdir((config + "/tovara").c_str(), 0700);
  }
  // Only the configuration folder part is passed through platform::Utf8ToSjis. The "/tovara/" part
  // and the base are joined unchanged.
  return platform::Utf8ToSjis(config) + "/tovara/" + base + ".ini";
}

// If the module's own path cannot be found, the empty result makes LoadFromIni and SaveToIni
// return false.
std::string CShareData::GetIniFilePath() {
  std::string exe;
  if (!platform::ExactModuleFileName(exe)) return {};
  return IniFilePathFor(exe);
}

std::string CShareData::SettingsFolder() {
  std::string exe;
  if (!platform::ExactModuleFileName(exe)) return {};
  std::string folder;
  // Passes makeFolders as false, so asking for the folder never creates directories.
  SplitFolderAndFile(IniFilePathFor(exe, false).c_str(), &folder, nullptr);
  if (!folder.empty()) AddTrailingBackslash(folder);
  return folder;
}

bool CShareData::LoadFromIni() { return IOSettings(true, GetIniFilePath()); }
bool CShareData::SaveToIni() { return IOSettings(false, GetIniFilePath()); }

// Reads the file into a separate profile and never touches the shared settings. It returns false
// for an empty path or an unreadable file. *damaged is set only after a successful read.
bool CShareData::InspectSettingsFile(const std::string& path, bool* damaged) {
  CIniProfile profile(true);
  if (path.empty() || !profile.ReadProfile(path.c_str())) return false;
  if (damaged) *damaged = !IsWholeSettingsFile(profile);
  return true;
}

bool CShareData::IOSettings(bool load, const std::string& path, bool* damaged) {
  // Fails without a shared record or a path. On reading, it also fails when the file cannot be
  // read, and the record is then left untouched.
  if (!m_pShareData || path.empty()) return false;
  SharedSettings& s = *m_pShareData;
  CIniProfile profile(load);
  if (load && !profile.ReadProfile(path.c_str())) return false;
  // A file without the closing version key is still loaded, and only reported as damaged.
  if (load && damaged) *damaged = !IsWholeSettingsFile(profile);
  Io io(profile, load);
  IoMRU(io, s);
  IoKeysAndGrep(io, s);
  IoNickname(io, s);
  IoCommon(io, s.Common);
  IoToolbarAndMenus(io, s.Common);
  IoKeyBind(io, s);
  IoPrint(io, s);
  // Types are handled before keywords. ClampKeywordSelections below then checks the types'
  // selections against the set count just loaded.
  for (int i = 0; i < kTypeSlots; ++i) IoType(io, s, i);
  IoKeyWords(io, s);
  IoMacro(io, s);
  IoOther(io, s);
  if (load) {
    ClampKeywordSelections(s);
    // After a load the nickname count kept in this object is reset to -1.
    m_nNicknameCount = -1;
    return true;
  }
  // On writing, every section has filled the profile, which is then written to disk in one step
  // with the file's header comment.
  return profile.WriteProfile(path.c_str(), kIniComment);
}
