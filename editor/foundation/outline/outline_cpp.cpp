// The C and C++ outline: one character scanner over the lines read by the preprocessor tracker,
// a small state machine over words and punctuation outside function bodies, and a stack of the
// enclosing class, struct and namespace names.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/outline/outline_items.h"
#include "editor/foundation/outline/outline_parsers.h"
#include "editor/foundation/outline/outline_scan.h"
#include "editor/foundation/outline/preprocessor_tracker.h"
#include "platform/text/sjis_literal.h"

using namespace outline_scan;

bool EndsWithLineContinuation(const char* pText, int nLen) {
  if (!pText || nLen <= 0) return false;
  // A final LF, then a CR, then an LF.
  if (nLen > 0 && pText[nLen - 1] == '\n') --nLen;
  if (nLen > 0 && pText[nLen - 1] == '\r') --nLen;
  if (nLen > 0 && pText[nLen - 1] == '\n') --nLen;
  if (nLen <= 0 || pText[nLen - 1] != '\\') return false;
  // The backslash counts only where a character starts.
  return CMemory::CharStartAt(pText, nLen, nLen - 1) == nLen - 1;
}

namespace {

// "operator" or a name ending in ":operator"; the last byte first, as most words end otherwise.
bool IsOperatorWord(std::string_view w) {
  return w.size() >= 8 && w.back() == 'r' && w.ends_with("operator") && (w.size() == 8 || w[w.size() - 9] == ':');
}

}  // namespace

bool IsOperatorName(const char* pWord, int nLen) {
  return IsOperatorWord(std::string_view(pWord, static_cast<size_t>(nLen > 0 ? nLen : 0)));
}

namespace {

constexpr int kMaxCppWord = 100;
constexpr int kMaxScopes = 32;
constexpr int kMaxScopeText = 511;

enum State { kIdle = 0, kInitialiser = 5, kTypeName = 17, kTemplateArgs = 18, kBaseList = 19, kParamsClosed = 20,
             kAfterParams = 22 };

bool IsWordByte(unsigned char c) { return IsAsciiAlnum(c) || c == '_' || c == '~' || c == ':'; }

// What the scanner does with a byte outside comments and literals: runs of word bytes and of blanks
// (space, tab, CR, LF) go at once, a few bytes start something, every other is punctuation.
enum CppByte : uint8_t { kPunctByte, kWordRunByte, kBlankRunByte, kSlashByte, kQuoteByte, kBackslashByte, kHighByte };
const std::array<uint8_t, 256> kCppBytes = [] {
  std::array<uint8_t, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    kinds[static_cast<size_t>(c)] = IsWordByte(b)                           ? kWordRunByte
                                    : IsSpaceOrTab(b) || IsLineEnd(b)       ? kBlankRunByte
                                    : b == '/'                              ? kSlashByte
                                    : b == '"' || b == '\''                ? kQuoteByte
                                    : b == '\\'                            ? kBackslashByte
                                    : b >= 0x80                             ? kHighByte
                                                                            : kPunctByte;
  }
  return kinds;
}();
// Inside a function body what matters is a brace, a comment, a literal, an escape and a character
// of two bytes (whose second byte may look like any of these).
const std::array<bool, 256> kBodyQuiet = [] {
  std::array<bool, 256> quiet{};
  for (int c = 1; c < 0x80; ++c) quiet[static_cast<size_t>(c)] = std::strchr("{}/\"'\\", c) == nullptr;
  return quiet;
}();
// The position of the first byte from pos that is not quiet in a function body: sixteen bytes at a
// time while they lie within the line, then by the table (the NUL after the line ends the run).
int SkipBodyQuiet(const unsigned char* s, [[maybe_unused]] int len, int pos) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i open = _mm_set1_epi8('{');
  const __m128i close = _mm_set1_epi8('}');
  const __m128i slash = _mm_set1_epi8('/');
  const __m128i dquote = _mm_set1_epi8('"');
  const __m128i squote = _mm_set1_epi8('\'');
  const __m128i backslash = _mm_set1_epi8('\\');
  while (pos + 16 <= len) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos));
    const __m128i loud = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, open), _mm_cmpeq_epi8(v, close)),
                     _mm_or_si128(_mm_cmpeq_epi8(v, slash), _mm_cmpeq_epi8(v, dquote))),
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, squote), _mm_cmpeq_epi8(v, backslash)), _mm_cmpeq_epi8(v, zero)));
    // Bytes of 0x80 and more have their top bit set: none is quiet.
    const int mask = _mm_movemask_epi8(loud) | _mm_movemask_epi8(v);
    if (mask != 0) return pos + std::countr_zero(static_cast<unsigned>(mask));
    pos += 16;
  }
#endif
  while (kBodyQuiet[s[pos]]) ++pos;
  return pos;
}
// Inside a literal only its quotes, an escape and a character of two bytes matter.
const std::array<bool, 256> kLiteralQuiet = [] {
  std::array<bool, 256> quiet{};
  for (int c = 0; c < 0x80; ++c) quiet[static_cast<size_t>(c)] = c != '"' && c != '\'' && c != '\\';
  return quiet;
}();

// The length of the operator symbol at p (within n bytes) that follows "operator"; 0 for none.
int OperatorSymbolLength(const char* p, int n) {
  auto at = [&](int i) { return i < n ? p[i] : '\0'; };
  const char c = at(0);
  switch (c) {
    case '!': case '%': case '*': case '/': case '=': case '^':
      return at(1) == '=' ? 2 : 1;
    case '&': case '+': case '|':
      return at(1) == c || at(1) == '=' ? 2 : 1;
    case '-':
      if (at(1) == '>') return at(2) == '*' ? 3 : 2;
      return at(1) == '-' || at(1) == '=' ? 2 : 1;
    case '<': case '>': {
      int len = at(1) == c ? 2 : 1;
      if (at(len) == '=') ++len;
      return len;
    }
    case ',': case '~':
      return 1;
    case '(':
      return at(1) == ')' ? 2 : 0;
    case '[':
      return at(1) == ']' ? 2 : 0;
    default:
      return 0;
  }
}

class CppOutline {
 public:
  CppOutline(const LineWalk& lines, COutlineItemList& list) : m_lines(lines), m_list(list) {}
  void Line(const char* text, int len, int line);

 private:
  // Steps through the literal open at pos, to its closing quote or the line end.
  int SkipLiteral(const unsigned char* s, int len, int pos);
  void EndWord(std::string_view word, int line);
  void Word(std::string_view word);
  void Punctuation(char c);
  void RecordDeclaration();
  void OpenBrace();
  void CloseBrace();
  void PushScope(bool named, std::string_view name);
  bool IsPrevWord(std::string_view w) const { return m_prev == w; }
  // Makes the word before a text of its own, so that it can grow.
  BoundedText<kMaxCppWord>& OwnPrevWord() {
    if (m_prev.data() != m_prevText.View().data()) {
      m_prevText.Clear();
      m_prevText.Append(m_prev);
    }
    return m_prevText;
  }

  const LineWalk& m_lines;
  COutlineItemList& m_list;
  CPreprocessorTracker m_tracker;
  Lex m_lex = Lex::kNormal;

  // The word before: a view of the document's text, which stays where it is while the outline is
  // made, or of m_prevText once it has grown ("A::" "B", "operator" "new", "operator" "==").
  std::string_view m_prev;
  BoundedText<kMaxCppWord> m_prevText;
  int m_nPrevLine = 0;
  // Whether nothing but blanks came after the word before.
  bool m_bAfterWord = false;
  bool m_bOperatorPending = false;
  bool m_bDroppingName = false;
  bool m_bDroppedEndsColons = false;

  int m_nState = kIdle;
  bool m_bPureSpecifier = false;  // "=" after a closed parameter list ("= 0", "= delete")
  int m_nParenDepth = 0;
  int m_nAngleDepth = 0;
  int m_nBodyDepth = 0;
  int m_nPendingKind = 0;
  int m_nPendingLine = 0;
  BoundedText<kMaxCppWord> m_typeName;
  BoundedText<kMaxCppWord> m_candidate;
  int m_nCandidateLine = 0;

  // Enclosing scopes: the length of the scope text before each; levels past the maximum only
  // count, so that their braces still match.
  BoundedText<kMaxScopeText> m_scopeText;
  int m_scopeStart[kMaxScopes] = {};
  int m_nScopeDepth = 0;
  int m_nScopeOverflow = 0;
};

int CppOutline::SkipLiteral(const unsigned char* s, int len, int pos) {
  const unsigned char quote = m_lex == Lex::kCharLiteral ? '\'' : '"';
  while (pos < len) {
    const unsigned char c = s[pos];
    if (kLiteralQuiet[c]) {
      ++pos;
    } else if (c == quote) {
      m_lex = Lex::kNormal;
      return pos + 1;
    } else if (c == '\\') {
      pos += 1 + SjisCharSize(s, len, pos + 1);
    } else {
      pos += SjisCharSize(s, len, pos);
    }
  }
  return pos;
}

void CppOutline::Line(const char* text, int len, int line) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  int pos = 0;
  if (m_lex == Lex::kLineComment) {
    if (!EndsWithLineContinuation(text, len)) m_lex = Lex::kNormal;
    return;
  }
  if (m_lex != Lex::kBlockComment) {
    pos = m_tracker.ScanLine(text, len);
    if (pos < 0) return;
  }
  while (pos < len) {
    if (m_lex != Lex::kNormal) {
      switch (m_lex) {
        case Lex::kBlockComment:
          pos = StepCommentOrLiteral(text, len, pos, m_lex);
          continue;
        case Lex::kCharLiteral:
        case Lex::kStringLiteral:
          pos = SkipLiteral(s, len, pos);
          continue;
        case Lex::kSkipWord:
          if (IsSpaceOrTab(s[pos]) || IsLineEnd(s[pos])) m_lex = Lex::kNormal;
          pos += SjisCharSize(s, len, pos);
          continue;
        case Lex::kLineComment:
          pos = len;
          continue;
        case Lex::kNormal:
          break;
      }
    }
    if (m_nBodyDepth > 0 && !m_bOperatorPending) {
      // Nothing there starts a word that counts or ends one: the quiet bytes go at once.
      pos = SkipBodyQuiet(s, len, pos);
      if (pos >= len) break;
    }
    const unsigned char c = s[pos];
    switch (kCppBytes[c]) {
      case kWordRunByte: {
        int end = pos + 1;
        // The NUL after the line is neither a word nor a blank byte: these runs need no bound.
        while (kCppBytes[s[end]] == kWordRunByte) ++end;
        if (m_nBodyDepth > 0) {
          // Inside a function body only the braces count.
          pos = end;
          break;
        }
        if (end - pos > kMaxCppWord) {
          // Longer than any name kept: the word is skipped up to the next blank.
          m_bAfterWord = false;
          m_bOperatorPending = false;
          m_lex = Lex::kSkipWord;
        } else {
          EndWord(std::string_view(text + pos, static_cast<size_t>(end - pos)), line);
        }
        pos = end;
        break;
      }
      case kBlankRunByte:
        ++pos;
        while (kCppBytes[s[pos]] == kBlankRunByte) ++pos;
        break;
      case kHighByte:
        if (SjisCharSize(s, len, pos) == 2) {
          m_bAfterWord = false;
          m_bOperatorPending = false;
          pos += 2;
          break;
        }
        m_bOperatorPending = false;  // no operator symbol starts with it
        m_bAfterWord = false;
        ++pos;
        break;
      case kSlashByte:
        if (pos + 1 < len && (s[pos + 1] == '/' || s[pos + 1] == '*')) {
          m_bAfterWord = false;
          m_bOperatorPending = false;
          if (s[pos + 1] == '*') {
            m_lex = Lex::kBlockComment;
            pos += 2;
          } else {
            if (EndsWithLineContinuation(text, len)) m_lex = Lex::kLineComment;
            pos = len;
          }
          break;
        }
        [[fallthrough]];
      case kPunctByte:
        if (m_bOperatorPending) {
          const int n = OperatorSymbolLength(text + pos, len - pos);
          m_bOperatorPending = false;
          if (n > 0) {
            // The symbol belongs to the name: "operator==", "operator()".
            if (m_prev.size() + static_cast<size_t>(n) <= kMaxCppWord) {
              OwnPrevWord().Append(text + pos, n);
              m_prev = m_prevText.View();
            }
            m_bAfterWord = false;
            pos += n;
            break;
          }
        }
        Punctuation(static_cast<char>(c));
        m_bAfterWord = false;
        ++pos;
        break;
      case kQuoteByte:
        m_bAfterWord = false;
        m_bOperatorPending = false;
        m_lex = c == '"' ? Lex::kStringLiteral : Lex::kCharLiteral;
        ++pos;
        break;
      case kBackslashByte:
        pos += 1 + SjisCharSize(s, len, pos + 1);
        break;
      default:
        ++pos;
        break;
    }
  }
  // Literals end with their line unless it continues.
  if ((m_lex == Lex::kCharLiteral || m_lex == Lex::kStringLiteral || m_lex == Lex::kSkipWord) && !EndsWithLineContinuation(text, len)) {
    m_lex = Lex::kNormal;
  }
}

void CppOutline::EndWord(std::string_view word, int line) {
  // "A:: B", "A ::B" and "operator new" are one name.
  const bool startsColons = word.size() >= 2 && word[0] == ':' && word[1] == ':';
  if (m_bAfterWord && m_bDroppingName) {
    // The rest of a name too long to keep goes with it.
    if (m_bDroppedEndsColons || startsColons) {
      m_bDroppedEndsColons = word.ends_with("::");
      return;
    }
  }
  m_bDroppingName = false;
  if (m_bAfterWord && !m_prev.empty()) {
    const bool operatorName = IsOperatorWord(m_prev);
    if (startsColons || m_prev.ends_with("::") || operatorName) {
      const size_t extra = word.size() + (operatorName ? 1 : 0);
      if (m_prev.size() + extra > kMaxCppWord) {
        // Too long for a name: dropped as an over-long word is.
        m_prev = {};
        m_bDroppingName = true;
        m_bDroppedEndsColons = word.ends_with("::");
        m_bOperatorPending = false;
        return;
      }
      BoundedText<kMaxCppWord>& grown = OwnPrevWord();
      if (operatorName) grown.Append(" ", 1);
      grown.Append(word);
      m_prev = grown.View();
      m_bOperatorPending = false;
      Word(m_prev);
      return;
    }
  }
  if (word == "PARAMS" || word == "_") return;  // macro wrappers around parameter lists
  m_prev = word;
  m_nPrevLine = line;
  m_bAfterWord = true;
  m_bOperatorPending = IsOperatorWord(word);
  Word(word);
}

void CppOutline::Word(std::string_view word) {
  m_bAfterWord = true;
  if (m_nBodyDepth > 0) return;
  switch (m_nState) {
    case kIdle: {
      // By length first: most words are none of these.
      int kind = -1;
      switch (word.size()) {
        case 4:
          if (word == "enum") kind = outline_kind::kEnum;
          break;
        case 5:
          if (word == "class") kind = outline_kind::kClass;
          else if (word == "union") kind = outline_kind::kUnion;
          break;
        case 6:
          if (word == "struct") kind = outline_kind::kStruct;
          break;
        case 9:
          if (word == "namespace") kind = outline_kind::kNamespace;
          break;
        default:
          break;
      }
      if (kind >= 0) {
        m_nPendingKind = kind;
        m_nPendingLine = m_nPrevLine;
        m_typeName.Clear();
        m_typeName.Append("無名"_sj);
        m_nState = kTypeName;
      }
      break;
    }
    case kTypeName: {
      // A single ":" starts the base list; what stands before it is the name.
      size_t colon = std::string_view::npos;
      for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != ':') continue;
        if (i + 1 < word.size() && word[i + 1] == ':') {
          ++i;
          continue;
        }
        colon = i;
        break;
      }
      if (colon == std::string_view::npos) {
        m_typeName.Clear();
        m_typeName.Append(word);
      } else {
        if (colon > 0) {
          m_typeName.Clear();
          m_typeName.Append(word.substr(0, colon));
        }
        m_nState = kBaseList;
      }
      break;
    }
    case kTemplateArgs:
      m_typeName.Append(word);
      break;
    case kParamsClosed:
      if (!m_bPureSpecifier) m_nState = kAfterParams;
      break;
    default:
      break;
  }
}

void CppOutline::Punctuation(char c) {
  if (m_nBodyDepth > 0) {
    if (c == '{') {
      ++m_nBodyDepth;
    } else if (c == '}') {
      --m_nBodyDepth;
    }
    return;
  }
  switch (c) {
    case '(':
      if (m_nState == kIdle || m_nState == kTypeName || m_nState == kBaseList) {
        if (IsPrevWord("__declspec")) break;
        if (m_nParenDepth == 0) {
          m_candidate.Clear();
          m_candidate.Append(m_prev);
          m_nCandidateLine = m_nPrevLine;
        }
        ++m_nParenDepth;
      } else if (m_nState == kAfterParams && m_nParenDepth == 0) {
        m_nParenDepth = 1;
      } else if (m_nParenDepth > 0) {
        ++m_nParenDepth;
      }
      break;
    case ')':
      if (m_nParenDepth > 0 && --m_nParenDepth == 0) {
        m_nState = kParamsClosed;
        m_bPureSpecifier = false;
        m_nPendingKind = outline_kind::kDefinition;
      }
      break;
    case '=':
      if (m_nState == kIdle) {
        if (!IsOperatorWord(m_prev)) m_nState = kInitialiser;
      } else if (m_nState == kTypeName) {
        m_nState = kIdle;
      } else if (m_nState == kParamsClosed || m_nState == kAfterParams) {
        m_nState = kParamsClosed;
        m_bPureSpecifier = true;
      }
      break;
    case ',':
      if (m_nState == kTypeName) m_nState = kIdle;
      if (m_nState == kTemplateArgs) m_typeName.Append(",", 1);
      break;
    case '<':
      if (m_nState == kTypeName) {
        m_nState = kTemplateArgs;
        m_nAngleDepth = 1;
        m_typeName.Append("<", 1);
      } else if (m_nState == kTemplateArgs) {
        ++m_nAngleDepth;
        m_typeName.Append("<", 1);
      }
      break;
    case '>':
      if (m_nState == kTypeName) {
        m_nState = kIdle;
      } else if (m_nState == kTemplateArgs) {
        m_typeName.Append(">", 1);
        if (--m_nAngleDepth == 0) m_nState = kTypeName;
      }
      break;
    case ';': {
      // Specifiers after a parameter list end a declaration; other words there are the old-style
      // parameter declarations of C.
      static constexpr std::string_view kEnders[] = {"const", "throw", "noexcept", "override", "final", "volatile"};
      bool ender = false;
      for (const std::string_view e : kEnders) ender = ender || IsPrevWord(e);
      if (m_nState == kAfterParams && !ender) {
        m_nState = kParamsClosed;
      } else if (m_nState == kParamsClosed || m_nState == kAfterParams) {
        RecordDeclaration();
        m_nState = kIdle;
        m_nParenDepth = 0;
      } else {
        m_nState = kIdle;
        m_nParenDepth = 0;
      }
      break;
    }
    case '{':
      OpenBrace();
      break;
    case '}':
      CloseBrace();
      break;
    default:
      break;
  }
}

void CppOutline::RecordDeclaration() {
  if (m_candidate.Length() == 0 || m_nScopeDepth >= kMaxScopes || m_nScopeOverflow > 0) return;
  BoundedText<kMaxScopeText> name;
  name.Append(m_scopeText.View());
  if (!name.Append(m_candidate.View())) return;
  Record(m_lines, m_list, m_nCandidateLine, 0, name.View(), outline_kind::kDeclaration, 0);
}

void CppOutline::OpenBrace() {
  const int state = m_nState;
  m_nState = kIdle;
  m_nParenDepth = 0;
  m_bPureSpecifier = false;
  if (state < kTypeName) {
    PushScope(false, {});
    return;
  }
  const bool function = m_nPendingKind == outline_kind::kDefinition;
  const std::string_view name = function ? m_candidate.View() : m_typeName.View();
  // A name dropped as too long gives no entry.
  const bool room = !name.empty() && m_nScopeDepth < kMaxScopes && m_nScopeOverflow == 0 &&
                    m_scopeText.Fits(static_cast<int>(name.size()) + (function ? 0 : 2));
  if (room) {
    BoundedText<kMaxScopeText> item;
    item.Append(m_scopeText.View());
    item.Append(name);
    if (m_nPendingKind == outline_kind::kNamespace) item.Append("::定義位置"_sj);
    Record(m_lines, m_list, function ? m_nCandidateLine : m_nPendingLine, 0, item.View(), m_nPendingKind, 0);
  }
  if (function) {
    m_nBodyDepth = 1;
  } else {
    PushScope(room, name);
  }
}

void CppOutline::PushScope(bool named, std::string_view name) {
  if (m_nScopeDepth >= kMaxScopes || m_nScopeOverflow > 0) {
    ++m_nScopeOverflow;
    return;
  }
  m_scopeStart[m_nScopeDepth++] = m_scopeText.Length();
  if (named) {
    m_scopeText.Append(name);
    m_scopeText.Append("::", 2);
  }
}

void CppOutline::CloseBrace() {
  m_nState = kIdle;
  m_nParenDepth = 0;
  if (m_nScopeOverflow > 0) {
    --m_nScopeOverflow;
  } else if (m_nScopeDepth > 0) {
    m_scopeText.Truncate(m_scopeStart[--m_nScopeDepth]);
  }
  // A "}" outside every scope closes nothing.
}

}  // namespace

void ParseOutlineCpp(CEditDoc& doc, COutlineItemList& list) {
  LineWalk lines(doc);
  CppOutline outline(lines, list);
  while (lines.Next()) outline.Line(lines.Text(), lines.Length(), lines.Index());
}
