// The Java outline: classes and interfaces with their nesting, and the methods declared or
// defined directly in their bodies.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/outline/outline_items.h"
#include "editor/foundation/outline/outline_parsers.h"
#include "editor/foundation/outline/outline_scan.h"
#include "platform/text/sjis_literal.h"

using namespace outline_scan;

namespace {

constexpr int kMaxJavaWord = 70;
constexpr int kMaxClasses = 32;
constexpr int kMaxPath = 511;

bool IsWordByte(unsigned char c) { return IsAsciiAlnum(c) || c == '_' || c == '~' || c == ':' || c == '.'; }
const ByteClassTable kClasses = MakeByteClasses(IsWordByte);

class JavaOutline {
 public:
  JavaOutline(const LineWalk& lines, COutlineItemList& list) : m_lines(lines), m_list(list) {}
  void Line(const char* text, int len, int line);

 private:
  struct ClassLevel {
    int nBraceDepth;  // the brace depth around the class: its body is one deeper
    int nPathStart;   // the class path before its name
  };

  void EndWord();
  void Significant(unsigned char c);
  void Punctuation(char c);
  void RecordMethod(int kind);
  // Records the class path followed by the parts as one name, cut as a buffer of kMaxPath bytes
  // would cut it.
  void RecordPath(int line, std::span<const std::string_view> after, int kind);

  const LineWalk& m_lines;
  COutlineItemList& m_list;
  Lex m_lex = Lex::kNormal;
  int m_nLine = 0;

  // The word being read and the one before, in place in the document's text, which stays put
  // while the parse runs. Word bytes are all ASCII: a word that fits the buffers of the names is
  // kept whole.
  std::string_view m_word;
  std::string_view m_prevWord;
  int m_nWordLine = 0;
  int m_nPrevLine = 0;
  bool m_bAfterWord = false;
  bool m_bClassNameNext = false;

  int m_nBraceDepth = 0;
  int m_nParenDepth = 0;
  std::string_view m_candidate;
  int m_nCandidateLine = 0;
  bool m_bHasCandidate = false;
  bool m_bAwaitingHeader = false;  // a candidate's parameter list closed; the next character decides
  bool m_bHeaderComplete = false;

  BoundedText<kMaxPath> m_path;
  ClassLevel m_classes[kMaxClasses] = {};
  int m_nClasses = 0;
};

void JavaOutline::Line(const char* text, int len, int line) {
  m_nLine = line;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  int pos = 0;
  while (pos < len) {
    if (InCommentOrLiteral(m_lex)) {
      pos = StepCommentOrLiteral(text, len, pos, m_lex);
      continue;
    }
    const unsigned char c = s[pos];
    const uint8_t kind = kClasses[c];
    if (kind == kWordByte) {
      int end = pos + 1;
      // The NUL after the line is neither a word nor a blank byte: these runs need no bound.
      while (kClasses[s[end]] == kWordByte) ++end;
      Significant(c);
      m_nWordLine = line;
      if (end - pos <= kMaxJavaWord) {
        m_word = std::string_view(text + pos, static_cast<size_t>(end - pos));
        EndWord();
      } else {
        // Longer than any name kept: skipped.
        m_bAfterWord = false;
      }
      pos = end;
      continue;
    }
    if (kind == kBlankByte) {
      ++pos;
      while (kClasses[s[pos]] == kBlankByte) ++pos;
      continue;
    }
    if (c == '/' && pos + 1 < len && s[pos + 1] == '/') break;
    if (c == '/' && pos + 1 < len && s[pos + 1] == '*') {
      m_lex = Lex::kBlockComment;
      pos += 2;
      continue;
    }
    Significant(c);
    if (SjisCharSize(s, len, pos) == 2) {
      pos += 2;
    } else if (c == '\\') {
      pos += 1 + SjisCharSize(s, len, pos + 1);
    } else if (c == '"' || c == '\'') {
      m_lex = c == '"' ? Lex::kStringLiteral : Lex::kCharLiteral;
      ++pos;
    } else {
      Punctuation(static_cast<char>(c));
      ++pos;
    }
    m_bAfterWord = false;
  }
  if (m_lex == Lex::kCharLiteral || m_lex == Lex::kStringLiteral) m_lex = Lex::kNormal;
}

// The first character after a closed parameter list, past blanks, comments and line ends, says
// whether a method header stands there.
void JavaOutline::Significant(unsigned char c) {
  if (!m_bAwaitingHeader) return;
  m_bAwaitingHeader = false;
  m_bHeaderComplete = c == '{' || c == ';' || IsAsciiAlnum(c) || c == '_';
  if (!m_bHeaderComplete) m_bHasCandidate = false;
}

void JavaOutline::EndWord() {
  const std::string_view word = m_word;
  if (m_bClassNameNext) {
    m_bClassNameNext = false;
    // A class nested deeper than the levels kept is not recorded.
    if (m_nClasses < kMaxClasses) {
      m_classes[m_nClasses++] = {m_nBraceDepth, m_path.Length()};
      if (m_nClasses > 1) m_path.Append("\\", 1);
      m_path.Append(word);
      const std::string_view after[] = {"::定義位置"_sj};
      RecordPath(m_nWordLine, after, outline_kind::kPlain);
    }
  } else if ((word.size() == 5 && word == "class") || (word.size() == 9 && word == "interface")) {
    m_bClassNameNext = true;
  }
  m_prevWord = word;
  m_nPrevLine = m_nWordLine;
  m_bAfterWord = true;
}

void JavaOutline::Punctuation(char c) {
  switch (c) {
    case '(':
      // A word inside an open parameter list (an annotation's arguments) names no method.
      if (m_nParenDepth == 0 && m_nClasses > 0 && m_bAfterWord && m_prevWord != "new") {
        m_candidate = m_prevWord;
        m_nCandidateLine = m_nPrevLine;
        m_bHasCandidate = true;
        m_bHeaderComplete = false;
      }
      ++m_nParenDepth;
      break;
    case ')':
      if (m_nParenDepth > 0 && --m_nParenDepth == 0 && m_bHasCandidate) m_bAwaitingHeader = true;
      break;
    case ';':
      RecordMethod(outline_kind::kDeclaration);
      break;
    case '{':
      RecordMethod(outline_kind::kDefinition);
      ++m_nBraceDepth;
      break;
    case '}':
      if (m_nBraceDepth > 0) --m_nBraceDepth;
      while (m_nClasses > 0 && m_nBraceDepth <= m_classes[m_nClasses - 1].nBraceDepth) {
        m_path.Truncate(m_classes[--m_nClasses].nPathStart);
      }
      m_bHasCandidate = false;
      m_bHeaderComplete = false;
      break;
    default:
      break;
  }
}

void JavaOutline::RecordMethod(int kind) {
  const bool complete = m_bHasCandidate && m_bHeaderComplete;
  m_bHasCandidate = false;
  m_bHeaderComplete = false;
  if (!complete || m_nClasses == 0 || m_nBraceDepth != m_classes[m_nClasses - 1].nBraceDepth + 1) return;
  static constexpr std::string_view kStatements[] = {"sizeof", "if", "for", "do", "while", "catch", "switch", "return"};
  for (const std::string_view s : kStatements) {
    if (m_candidate == s) return;
  }
  const std::string_view parts[] = {"::", m_candidate};
  RecordPath(m_nCandidateLine, parts, kind);
}

void JavaOutline::RecordPath(int line, std::span<const std::string_view> after, int kind) {
  // The parts are copied once, straight into the list, unless the name must be cut.
  std::string_view parts[3] = {m_path.View()};
  size_t size = parts[0].size();
  for (size_t i = 0; i < after.size() && i + 1 < std::size(parts); ++i) {
    parts[i + 1] = after[i];
    size += after[i].size();
  }
  if (after.size() + 1 <= std::size(parts) && size <= static_cast<size_t>(kMaxPath)) {
    Record(m_lines, m_list, line, 0, std::span<const std::string_view>(parts, after.size() + 1), kind, 0);
    return;
  }
  BoundedText<kMaxPath> item;
  item.Append(m_path.View());
  for (const std::string_view part : after) item.Append(part);
  Record(m_lines, m_list, line, 0, item.View(), kind, 0);
}

}  // namespace

void ParseOutlineJava(CEditDoc& doc, COutlineItemList& list) {
  LineWalk lines(doc);
  JavaOutline outline(lines, list);
  while (lines.Next()) outline.Line(lines.Text(), lines.Length(), lines.Index());
}
