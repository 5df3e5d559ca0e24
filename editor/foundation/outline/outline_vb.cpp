// The Visual Basic outline: procedures, properties, constants, enumerations, types and events,
// each with a kind that tells what it is, its scope, and whether it is only declared.
#include <string_view>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/outline/outline_items.h"
#include "editor/foundation/outline/outline_parsers.h"
#include "editor/foundation/outline/outline_scan.h"
#include "editor/foundation/text/sjis_compare.h"

using namespace outline_scan;
using namespace outline_kind;

namespace {

constexpr int kMaxVbWord = 255;

// State kept between words lets a keyword and its name lie on lines joined by a trailing "_".
class VbOutline {
 public:
  VbOutline(const LineWalk& lines, COutlineItemList& list, bool classModule)
      : m_lines(lines), m_list(list), m_bClassModule(classModule) {}
  void Line(const char* text, int len, int line);

 private:
  void Word(std::string_view word, bool afterHash, int line);
  // The scope a constant or type gets when none was given, or where only Private makes sense.
  void ForcePrivate() { m_nBits = (m_nBits & ~kVbScopeMask) | kVbPrivate; }

  const LineWalk& m_lines;
  COutlineItemList& m_list;
  const bool m_bClassModule;
  // Set by a Sub, Function or Property start until its End, across lines; a Const inside is made
  // private.
  bool m_bInProcedure = false;
  // The entry's kind in the low four bits, plus scope, Static and declaration flags; cleared at
  // each statement end and after each name.
  int m_nBits = 0;
  // Set by a kind keyword: the next word is recorded as the name, on the keyword's line rather
  // than a continuation line.
  bool m_bNameNext = false;
  int m_nKeywordLine = 0;
  // The word before the current one, for pairs such as "End Sub", "Exit Function", "Declare Sub"
  // and "Property Get".
  BoundedText<kMaxVbWord> m_prevWord;
};

void VbOutline::Line(const char* text, int len, int line) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  // A line continued with "_" keeps what its keywords collected.
  BoundedText<kMaxVbWord> word;
  bool inWord = false;
  bool afterHash = false;
  // Whether the previous character was "#"; a word that begins right after it, as in "#Const", is
  // not read as a Const declaration.
  bool hashBefore = false;
  int lastSignificant = -1;
  bool inString = false;
  for (int pos = 0; pos < len;) {
    const unsigned char c = s[pos];
    const int size = SjisCharSize(s, len, pos);
    if (inString) {
      if (c == '"') inString = false;
      pos += size;
      continue;
    }
    if (c == '\'') break;
    // Word bytes: ASCII letters, digits, "_" and any two-byte character.
    const bool wordByte = IsAsciiAlnum(c) || c == '_' || size == 2;
    if (wordByte) {
      if (!inWord) {
        inWord = true;
        word.Clear();
        afterHash = hashBefore;
      }
      word.Append(text + pos, size);
    } else if (inWord) {
      inWord = false;
      Word(word.View(), afterHash, line);
    }
    if (!IsSpaceOrTab(c) && !IsLineEnd(c)) lastSignificant = pos;
    hashBefore = c == '#';
    if (c == '"') inString = true;
    pos += size;
  }
  if (inWord) Word(word.View(), afterHash, line);
  // A "_" standing alone as the last byte of code, as in "Public Sub _", continues the statement;
  // "Foo_" does not.
  const bool continued = lastSignificant >= 0 && s[lastSignificant] == '_' &&
                         (lastSignificant == 0 || IsSpaceOrTab(s[lastSignificant - 1]));
  // At a statement's end, keywords that found no name are dropped; m_bInProcedure is kept.
  if (!continued) {
    m_nBits = 0;
    m_bNameNext = false;
    m_prevWord.Clear();
  }
}

void VbOutline::Word(std::string_view word, bool afterHash, int line) {
  if (word == "_") return;  // the continuation mark
  // Example: "Private Static Function Foo" sets the scope, adds Static, starts kVbFunction, and
  // records "Foo" with all three at depth 0.
  if (m_bNameNext) {
    m_bNameNext = false;
    Record(m_lines, m_list, m_nKeywordLine, 0, word, m_nBits, 0);
    m_nBits = 0;
    m_prevWord.Clear();
    m_prevWord.Append(word);
    return;
  }
  const std::string_view prev = m_prevWord.View();
  auto is = [](std::string_view a, std::string_view b) { return EqualsICase(a, b); };
  // Replaces only the kind bits, keeping scope, Static and declaration flags gathered before the
  // keyword.
  auto start = [&](int kind) {
    m_nBits = (m_nBits & ~0xF) | kind;
    m_bNameNext = true;
    m_nKeywordLine = line;
  };
  if (is(word, "Public")) {
    m_nBits = (m_nBits & ~kVbScopeMask) | kVbPublic;
  } else if (is(word, "Private")) {
    m_nBits = (m_nBits & ~kVbScopeMask) | kVbPrivate;
  } else if (is(word, "Friend")) {
    m_nBits = (m_nBits & ~kVbScopeMask) | kVbFriend;
  } else if (is(word, "Static")) {
    m_nBits |= kVbStatic;
  } else if (is(word, "Function") || is(word, "Sub")) {
    const int kind = is(word, "Function") ? kVbFunction : kVbSub;
    // "End Sub" closes the procedure, "Exit Sub" is passed over, and "Declare Sub" is listed as a
    // declaration without opening a procedure.
    if (is(prev, "End")) {
      m_bInProcedure = false;
    } else if (!is(prev, "Exit")) {
      if (is(prev, "Declare")) {
        m_nBits |= kVbDeclaration;
      } else {
        m_bInProcedure = true;
      }
      start(kind);
    }
  } else if (is(prev, "Property") && (is(word, "Get") || is(word, "Let") || is(word, "Set"))) {
    m_bInProcedure = true;
    start(is(word, "Get") ? kVbPropertyGet : is(word, "Let") ? kVbPropertyLet : kVbPropertySet);
  } else if (is(word, "Property") && is(prev, "End")) {
    m_bInProcedure = false;
  } else if (is(word, "Const") && !afterHash) {
    // No scope word before a Const also makes it private.
    if (m_bClassModule || m_bInProcedure || (m_nBits & kVbScopeMask) == 0) ForcePrivate();
    start(kVbConst);
  } else if (is(word, "Enum") && !is(prev, "End")) {
    m_nBits |= kVbDeclaration;
    start(kVbEnum);
  } else if (is(word, "Type") && !is(prev, "End")) {
    m_nBits |= kVbDeclaration;
    if (m_bClassModule) ForcePrivate();
    start(kVbType);
  } else if (is(word, "Event")) {
    m_nBits |= kVbDeclaration;
    start(kVbEvent);
  }
  m_prevWord.Clear();
  m_prevWord.Append(word);
}

}  // namespace

void ParseOutlineVb(CEditDoc& doc, COutlineItemList& list) {
  LineWalk lines(doc);
  // The module counts as a class module when HasExtension finds "cls" on the document's path.
  VbOutline outline(lines, list, HasExtension(doc.m_szFilePath, "cls"));
  while (lines.Next()) outline.Line(lines.Text(), lines.Length(), lines.Index());
}
