// The PL/SQL outline: functions, procedures and packages, declared or defined.
#include <string_view>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/outline/outline_items.h"
#include "editor/foundation/outline/outline_parsers.h"
#include "editor/foundation/outline/outline_scan.h"

using namespace outline_scan;

namespace {

constexpr int kMaxPlsqlWord = 70;

// Reads the document byte by byte and carries its state from line to line. Line cuts the text
// outside comments and strings into words and hands each one to Word. Word walks from a keyword to
// a name and then to IS or AS, which records a definition. A ';' after a function or procedure
// name records a declaration instead.
class PlsqlOutline {
 public:
  PlsqlOutline(const LineWalk& lines, COutlineItemList& list) : m_lines(lines), m_list(list) {}
  void Line(const char* text, int len, int line);

 private:
  // kSkipWord eats the rest of a word too long for m_word.
  enum Lex { kNormal, kBlockComment, kString, kSkipWord };
  enum Keyword { kNone, kFunction, kProcedure, kPackage, kPackageBody };
  enum Stage { kAtRest, kAfterKeyword, kAfterName };

  void Word(std::string_view word, int line);

  const LineWalk& m_lines;
  COutlineItemList& m_list;
  Lex m_lex = kNormal;
  BoundedText<kMaxPlsqlWord> m_word;
  bool m_bInWord = false;
  int m_nWordLine = 0;

  Stage m_stage = kAtRest;
  Keyword m_keyword = kNone;
  int m_nKeywordLine = 0;
  BoundedText<kMaxPlsqlWord> m_name;
};

// True for every byte of a word, not only its first; a two-byte character counts as a word
// character.
bool IsWordStart(const unsigned char* s, int len, int pos) {
  const unsigned char c = s[pos];
  return IsAsciiAlnum(c) || c == '_' || c == '~' || SjisCharSize(s, len, pos) == 2;
}

void PlsqlOutline::Line(const char* text, int len, int line) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  int pos = 0;
  auto endWord = [&] {
    if (m_bInWord) Word(m_word.View(), m_nWordLine);
    m_bInWord = false;
  };
  while (pos < len) {
    const unsigned char c = s[pos];
    const int size = SjisCharSize(s, len, pos);
    if (m_lex == kBlockComment) {
      if (c == '*' && pos + 1 < len && s[pos + 1] == '/') {
        m_lex = kNormal;
        ++pos;
      }
      pos += size;
      continue;
    }
    if (m_lex == kString) {
      // Two quotes inside a string stand for one: the string ends and the next starts at once.
      if (c == '\'') m_lex = kNormal;
      pos += size;
      continue;
    }
    if (IsWordStart(s, len, pos)) {
      if (m_lex == kSkipWord) {
        pos += size;
        continue;
      }
      if (!m_bInWord) {
        m_bInWord = true;
        m_word.Clear();
        m_nWordLine = line;
      }
      // A word that outgrows m_word is dropped whole: clearing m_bInWord keeps its start from
      // reaching Word.
      if (!m_word.Fits(size)) {
        m_bInWord = false;
        m_lex = kSkipWord;
      } else {
        m_word.Append(text + pos, size);
      }
      pos += size;
      continue;
    }
    if (m_lex == kSkipWord) m_lex = kNormal;
    // The word ends before this byte is looked at, so in "FUNCTION f;" the name f is taken before
    // ';' records the declaration.
    endWord();
    if (c == '-' && pos + 1 < len && s[pos + 1] == '-') break;
    if (c == '/' && pos + 1 < len && s[pos + 1] == '*') {
      m_lex = kBlockComment;
      pos += 2;
      continue;
    }
    // A string, like a block comment, may run over line ends: m_lex is kept between lines.
    if (c == '\'') {
      m_lex = kString;
    } else if (c == ';') {
      // A ';' after a package name, or before any name, only resets the stage.
      if (m_stage == kAfterName && (m_keyword == kFunction || m_keyword == kProcedure)) {
        const int kind = m_keyword == kFunction ? outline_kind::kPlsqlFunctionDecl : outline_kind::kPlsqlProcedureDecl;
        Record(m_lines, m_list, m_nKeywordLine, 0, m_name.View(), kind, 0);
      }
      m_stage = kAtRest;
      m_keyword = kNone;
    }
    ++pos;
  }
  // A word never runs past its line, and neither does skipping.
  endWord();
  if (m_lex == kSkipWord) m_lex = kNormal;
}

void PlsqlOutline::Word(std::string_view word, int line) {
  switch (m_stage) {
    case kAtRest:
      if (EqualsICase(word, "FUNCTION")) {
        m_keyword = kFunction;
      } else if (EqualsICase(word, "PROCEDURE")) {
        m_keyword = kProcedure;
      } else if (EqualsICase(word, "PACKAGE")) {
        m_keyword = kPackage;
      } else {
        return;
      }
      m_nKeywordLine = line;
      m_stage = kAfterKeyword;
      return;
    case kAfterKeyword:
      // PACKAGE BODY keeps waiting for the name.
      if (m_keyword == kPackage && EqualsICase(word, "BODY")) {
        m_keyword = kPackageBody;
        return;
      }
      // Any other word is the name. In "PROCEDURE p(x IN NUMBER) IS" the name is p; x, IN and
      // NUMBER are passed over below until IS records a kPlsqlProcedure at the keyword's line.
      m_name.Clear();
      m_name.Append(word);
      m_stage = kAfterName;
      return;
    case kAfterName: {
      const bool package = m_keyword == kPackage || m_keyword == kPackageBody;
      if (!EqualsICase(word, "IS") && !(package && EqualsICase(word, "AS"))) return;
      // Indexed by Keyword, so its order must follow that enum.
      static constexpr int kKinds[] = {0, outline_kind::kPlsqlFunction, outline_kind::kPlsqlProcedure,
                                       outline_kind::kPlsqlPackageSpec, outline_kind::kPlsqlPackageBody};
      Record(m_lines, m_list, m_nKeywordLine, 0, m_name.View(), kKinds[m_keyword], 0);
      m_stage = kAtRest;
      m_keyword = kNone;
      return;
    }
  }
}

}  // namespace

void ParseOutlinePlsql(CEditDoc& doc, COutlineItemList& list) {
  LineWalk lines(doc);
  PlsqlOutline outline(lines, list);
  while (lines.Next()) outline.Line(lines.Text(), lines.Length(), lines.Index());
}
