// The Perl outline: the subroutines a line starts with "sub".
#include <string_view>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/outline/outline_items.h"
#include "editor/foundation/outline/outline_parsers.h"
#include "editor/foundation/outline/outline_scan.h"

using namespace outline_scan;

namespace {

// Longer names are skipped, not cut.
constexpr int kMaxPerlName = 70;

bool IsNameByte(unsigned char c) { return IsAsciiAlnum(c) || c == '_' || c == ':' || c == '\''; }

}  // namespace

void ParseOutlinePerl(CEditDoc& doc, COutlineItemList& list) {
  LineWalk lines(doc);
  while (lines.Next()) {
    const char* text = lines.Text();
    const int len = lines.Length();
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    int pos = 0;
    while (pos < len && IsSpaceOrTab(s[pos])) ++pos;
    // Past leading blanks, the line must start with "sub" and a space or tab; len - pos >= 4 keeps
    // s[pos + 3] inside the line, and "subtotal" or "sub{" give nothing.
    if (len - pos < 4 || std::string_view(text + pos, 3) != "sub" || !IsSpaceOrTab(s[pos + 3])) continue;
    pos += 4;
    while (pos < len && IsSpaceOrTab(s[pos])) ++pos;
    // A name starts with a letter, digit or underscore, so "sub {" names nothing.
    if (pos >= len || !(IsAsciiAlnum(s[pos]) || s[pos] == '_')) continue;
    const int start = pos;
    while (pos < len && IsNameByte(s[pos])) ++pos;
    // The name ends before the line does, within its length.
    if (pos >= len || pos - start > kMaxPerlName) continue;
    // Column 0 and depth 0 give a flat list in document order.
    Record(lines, list, lines.Index(), 0, std::string_view(text + start, static_cast<size_t>(pos - start)),
           outline_kind::kPlain, 0);
  }
}
