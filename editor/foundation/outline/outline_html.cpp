// The HTML outline: every element but the few that never hold anything, at the depth of the
// elements still open around it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/outline/outline_items.h"
#include "editor/foundation/outline/outline_parsers.h"
#include "editor/foundation/outline/outline_scan.h"

using namespace outline_scan;

namespace {

constexpr int kMaxOpen = 32;
constexpr int kMaxHtmlName = 31;

// What an opening tag of a name (in lower case) makes.
enum class TagKind { kElement, kIgnored, kEmptyItem };
TagKind KindOf(std::string_view lowerName) {
  // By length first: most names are none of these.
  switch (lowerName.size()) {
    case 2:
      if (lowerName == "br") return TagKind::kIgnored;
      if (lowerName == "hr") return TagKind::kEmptyItem;
      break;
    case 3:
      if (lowerName == "img") return TagKind::kEmptyItem;
      break;
    case 4:
      if (lowerName == "area" || lowerName == "base") return TagKind::kIgnored;
      if (lowerName == "meta" || lowerName == "link") return TagKind::kEmptyItem;
      break;
    case 5:
      if (lowerName == "frame" || lowerName == "param") return TagKind::kIgnored;
      if (lowerName == "input") return TagKind::kEmptyItem;
      break;
    default:
      break;
  }
  return TagKind::kElement;
}

// An element name in lower case, padded with zeros: two names compare as four words.
struct OpenName {
  uint64_t words[4];
  bool operator==(const OpenName& o) const {
    return ((words[0] ^ o.words[0]) | (words[1] ^ o.words[1]) | (words[2] ^ o.words[2]) | (words[3] ^ o.words[3])) == 0;
  }
};

// The position of the first c in [pos, len), else len. Most distances in a page are short.
int FindByte(const char* text, int pos, int len, char c) {
  for (const int stop = std::min(len, pos + 16); pos < stop; ++pos) {
    if (text[pos] == c) return pos;
  }
  if (pos >= len) return len;
  const void* found = std::memchr(text + pos, c, static_cast<size_t>(len - pos));
  return found ? static_cast<int>(static_cast<const char*>(found) - text) : len;
}

class HtmlOutline {
 public:
  HtmlOutline(const LineWalk& lines, COutlineItemList& list) : m_lines(lines), m_list(list) {}
  void Line(const char* text, int len, int line);

 private:
  // Reads the tag whose "<" is at pos; the position to go on from.
  int Tag(const char* text, int len, int line, int pos);

  const LineWalk& m_lines;
  COutlineItemList& m_list;
  bool m_bInComment = false;
  OpenName m_open[kMaxOpen];
  int m_nOpen = 0;
};

void HtmlOutline::Line(const char* text, int len, int line) {
  int pos = 0;
  while (pos < len) {
    if (m_bInComment) {
      const std::string_view rest(text + pos, static_cast<size_t>(len - pos));
      const size_t end = rest.find("-->");
      if (end == std::string_view::npos) return;
      m_bInComment = false;
      pos += static_cast<int>(end) + 3;
      continue;
    }
    // "<" is below every second byte of a two-byte character: a byte search finds only real ones.
    pos = FindByte(text, pos, len, '<');
    if (pos >= len) return;
    if (pos + 3 < len && text[pos + 1] == '!' && text[pos + 2] == '-' && text[pos + 3] == '-') {
      m_bInComment = true;
      pos += 4;
      continue;
    }
    pos = Tag(text, len, line, pos);
  }
}

int HtmlOutline::Tag(const char* text, int len, int line, int lt) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  int pos = lt + 1;
  const bool closing = pos < len && s[pos] == '/';
  if (closing) ++pos;
  if (pos >= len || !IsAsciiAlpha(s[pos])) return lt + 1;
  const int nameStart = pos;
  while (pos < len && IsAsciiAlnum(s[pos])) ++pos;
  // The name in lower case, for every comparison.
  OpenName lower{};
  char* lowerText = reinterpret_cast<char*>(lower.words);
  const int nameLen = std::min(pos - nameStart, kMaxHtmlName);
  for (int i = 0; i < nameLen; ++i) lowerText[i] = static_cast<char>(s[nameStart + i] | (IsAsciiAlpha(s[nameStart + i]) ? 0x20 : 0));
  const std::string_view lowerName(lowerText, static_cast<size_t>(nameLen));
  const std::string_view name(text + nameStart, static_cast<size_t>(nameLen));

  if (closing) {
    for (int i = m_nOpen - 1; i >= 0; --i) {
      if (m_open[i] == lower) {
        m_nOpen = i;
        break;
      }
    }
    return pos;
  }
  const TagKind kind = KindOf(lowerName);
  if (kind == TagKind::kIgnored) return pos;

  // The end of the tag on its line; a tag that goes on in the next line has nothing after it here.
  // ">", "<", CR and LF are below every second byte of a two-byte character: byte searches find
  // only real ones.
  const int found = FindByte(text, pos, len, '>');
  const bool hasEnd = found < len;
  const int gt = hasEnd ? found : LengthWithoutLineEnd(text, len);
  const bool empty = hasEnd && gt > nameStart && s[gt - 1] == '/';

  const int depth = m_nOpen;
  if (kind == TagKind::kEmptyItem) {
    const int kept = WholeCharsPrefixLength(text + nameStart, gt - nameStart, kMaxHtmlName);
    Record(m_lines, m_list, line, lt, std::string_view(text + nameStart, static_cast<size_t>(kept)), outline_kind::kPlain, depth);
    return hasEnd ? gt + 1 : gt;
  }
  // The name, a blank and the text after the tag, cut as one text of at most kMaxHtmlName bytes.
  std::string_view parts[3] = {name, {}, {}};
  if (!empty) {
    if (nameLen < kMaxHtmlName) parts[1] = " ";
    if (hasEnd && nameLen + 1 < kMaxHtmlName) {
      int end = gt + 1;
      while (end < len && s[end] != '<' && !IsLineEnd(s[end])) ++end;
      const int kept = WholeCharsPrefixLength(text + gt + 1, end - gt - 1, kMaxHtmlName - nameLen - 1);
      parts[2] = std::string_view(text + gt + 1, static_cast<size_t>(kept));
    }
    if (m_nOpen < kMaxOpen) m_open[m_nOpen++] = lower;
  }
  Record(m_lines, m_list, line, lt, parts, outline_kind::kPlain, depth);
  return hasEnd ? gt + 1 : gt;
}

}  // namespace

void ParseOutlineHtml(CEditDoc& doc, COutlineItemList& list) {
  LineWalk lines(doc);
  HtmlOutline outline(lines, list);
  while (lines.Next()) outline.Line(lines.Text(), lines.Length(), lines.Index());
}
