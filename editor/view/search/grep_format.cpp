/*
 * Builds the text of grep output: the header that restates the search conditions, the code label
 * after a path, one line per hit, and the line that names a file. Style 2 writes a file line once
 * and then hit lines with padded numbers and no path; any other style repeats path, numbers and
 * label on every hit. Hit text is cut to whole characters, so it never ends inside a double-byte
 * character.
 */
#include "editor/view/search/grep_format.h"

#include <charconv>
#include <cstdint>

#include "editor/foundation/text/sjis_char.h"
#include "platform/text/sjis_literal.h"

namespace {

// Byte limits on the hit text of one output line: style 2 uses the second, every other style the
// first.
constexpr int kStyle1Limit = 2000;
constexpr int kStyle2Limit = 2500;

std::string EscapeKey(std::string_view key, int nQuoteEscape) {
  std::string out;
  out.reserve(key.size() * 2);
  const auto* p = reinterpret_cast<const unsigned char*>(key.data());
  const int len = static_cast<int>(key.size());
  for (int at = 0; at < len;) {
    const int size = SjisCharSize(p, len, at);
    const char c = key[static_cast<size_t>(at)];
    // A trail byte that equals a backslash or a quote belongs to its character.
    if (size == 1) {
      // Style 1 doubles a quote (" becomes "") and leaves backslashes alone; any other style puts
      // a backslash before a backslash or either quote.
      if (nQuoteEscape == 1) {
        if (c == '\'' || c == '"') out.push_back(c);
      } else if (c == '\\' || c == '\'' || c == '"') {
        out.push_back('\\');
      }
    }
    out.append(key.substr(static_cast<size_t>(at), static_cast<size_t>(size)));
    at += size;
  }
  return out;
}

}  // namespace

std::string_view GrepCodeLabel(int code) {
  static constexpr std::string_view kLabels[] = {"  [SJIS]", "  [JIS]", "  [EUC]", "  [Unicode]",
                                                 "  [UTF-8]", "  [UTF-7]", "  [UniBE]"};
  // Codes 0 to 6 index the labels in order; any other code gets the error label.
  if (code >= 0 && code < 7) return kLabels[code];
  return "  [(DetectError)]";
}

std::string BuildGrepHeader(const GrepConditions& c, int nQuoteEscape) {
  static constexpr std::string_view kCodeNames[] = {"SJIS", "JIS", "EUC", "Unicode", "UTF-8", "UTF-7", "UniBE"};
  const bool hasKey = !c.key.empty();
  std::string h = "\r\n□検索条件  "_sj;
  if (hasKey) {
    h += '"';
    h += EscapeKey(c.key, nQuoteEscape);
    h += "\"\r\n";
  } else {
    h += "「ファイル検索」\r\n"_sj;
  }
  h += "検索対象   "_sj;
  h += c.files;
  h += "\r\n";
  h += "フォルダ   "_sj;
  h += c.folder;
  h += "\r\n";
  h += c.bSubFolder ? "    (サブフォルダも検索)\r\n"_sj : "    (サブフォルダを検索しない)\r\n"_sj;
  if (hasKey) {
    if (c.bWordOnly) h += "    (単語単位で探す)\r\n"_sj;
    h += c.bLoHiCase ? "    (英大文字小文字を区別する)\r\n"_sj : "    (英大文字小文字を区別しない)\r\n"_sj;
    if (c.bRegularExp) h += "    (正規表現)\r\n"_sj;
  }
  // 99 is the detected code; a code outside 0 to 6 other than 99 adds no code line.
  if (c.nCharSet == 99) {
    h += "    (文字コードセットの自動判別)\r\n"_sj;
  } else if (c.nCharSet >= 0 && c.nCharSet < 7) {
    h += "    (文字コードセット："_sj;
    h += kCodeNames[c.nCharSet];
    h += ")\r\n";
  }
  if (hasKey) h += c.bOutputLine ? "    (一致した行を出力)\r\n"_sj : "    (一致した箇所のみ出力)\r\n"_sj;
  h += "\r\n\r\n";
  return h;
}

std::string_view GrepCutText(std::string_view text, int limit) {
  const int kept = WholeCharsPrefixLength(text.data(), static_cast<int>(text.size()), limit);
  return text.substr(0, static_cast<size_t>(kept));
}

void FormatGrepHit(std::string& out, int nStyle, std::string_view path, int64_t line, int column,
                   std::string_view label, std::string_view text, bool bOutputLine) {
  // "(%6lld,%-5d): " and "(%lld,%d)", written without a format string: a run with many hits
  // writes one per hit.
  char lineNumber[24];
  char columnNumber[16];
  // Neither call can run out of room: 24 bytes hold any int64_t and 16 any int.
  const char* lineEnd = std::to_chars(lineNumber, lineNumber + sizeof lineNumber, line).ptr;
  const char* columnEnd = std::to_chars(columnNumber, columnNumber + sizeof columnNumber, column).ptr;
  const std::string_view lineText(lineNumber, static_cast<size_t>(lineEnd - lineNumber));
  const std::string_view columnText(columnNumber, static_cast<size_t>(columnEnd - columnNumber));
  if (nStyle == 2) {
    out += "・("_sj;
    if (lineText.size() < 6) out.append(6 - lineText.size(), ' ');
    out += lineText;
    out += ',';
    out += columnText;
    if (columnText.size() < 5) out.append(5 - columnText.size(), ' ');
    out += "): ";
  } else {
    out += path;
    out += '(';
    out += lineText;
    out += ',';
    out += columnText;
    out += ')';
    out += label;
    out += ": ";
  }
  const std::string_view cut = GrepCutText(text, nStyle == 2 ? kStyle2Limit : kStyle1Limit);
  out += cut;
  // With bOutputLine the text is the line without its end, so a line end is always added; a
  // matched part that already ends in CR or LF, as a regular expression's match may, gets none.
  if (bOutputLine || cut.empty() || (cut.back() != '\r' && cut.back() != '\n')) out += "\r\n";
}

void AppendGrepFileLine(std::string& out, int nStyle, std::string_view path, std::string_view label) {
  // In style 2 the path is quoted after a mark and heads the hits written after it; otherwise the
  // bare path stands as the line.
  if (nStyle == 2) {
    out += "■\""_sj;
    out += path;
    out += '"';
  } else {
    out += path;
  }
  out += label;
  out += "\r\n";
}
