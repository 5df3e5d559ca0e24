/*
 * Gathers completion candidates for a typed prefix, first from a keyword dictionary and then from
 * the document's own words. Reset must come first: it sets the prefix and case mode and empties
 * the store. Each candidate is appended to one buffer with a trailing newline, its start offset is
 * kept, and its key goes into a seen set (lowered when case is ignored), so a document word
 * already offered is skipped. The document scan passes over lines lacking the prefix's first byte,
 * finds word starts with memchr in ASCII lines and walks other lines byte by byte; OfferWord
 * filters each word.
 */
#include "editor/view/completion/completion_candidates.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "editor/foundation/text/doc_line.h"
#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/view/completion/keyword_dictionary.h"

namespace {

// Word bytes are digits, ASCII letters, underscore, '#', '$', '@' and backslash. No byte above
// 0x7F is one, so lead and trail bytes of double-byte characters never count as word bytes.
struct WordBytes {
  bool of[256];
  constexpr WordBytes() : of() {
    for (unsigned c = 0; c < 256; ++c) {
      of[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '#' ||
              c == '$' || c == '@' || c == '\\';
    }
  }
};
constexpr WordBytes kWordBytes;

// Only ASCII capitals are lowered: every other byte, double-byte ones included, is compared
// exactly.
constexpr unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// The seen-set key when case is ignored: "Foo" and "FOO" both give "foo".
std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(Fold(static_cast<unsigned char>(c)));
  return folded;
}

// The line's text without its line end.
std::string_view LineText(const CDocLine& line) {
  // The length GetText reports is unused: the view stops before the line end, and a line without
  // text gives an empty view.
  int length = 0;
  const char* text = line.GetText(&length);
  if (!text) return {};
  return std::string_view(text, static_cast<size_t>(line.GetLengthWithoutEol()));
}

}  // namespace

bool IsCompletionWordByte(unsigned char c) { return kWordBytes.of[c]; }

void CCompletionCandidates::Reset(std::string_view word, bool ignoreCase) {
  m_word.assign(word);
  m_ignoreCase = ignoreCase;
  m_buffer.clear();
  m_starts.clear();
  m_count = 0;
  m_seen.clear();
}

// The end is found by searching for the newline after the start; a candidate never holds one,
// since dictionary words are split on it. Example: buffer "foo\nfoobar\n" with starts {0, 4},
// At(1) finds 10 and gives "foobar". An index out of range gives an empty view.
std::string_view CCompletionCandidates::At(int index) const {
  if (index < 0 || index >= m_count) return {};
  const size_t start = m_starts[static_cast<size_t>(index)];
  return std::string_view(m_buffer).substr(start, m_buffer.find('\n', start) - start);
}

// Add does not check the seen set; it only records the key, so a later document word with that key
// is passed over.
void CCompletionCandidates::Add(std::string_view candidate) {
  m_starts.push_back(m_buffer.size());
  m_buffer.append(candidate);
  m_buffer.push_back('\n');
  ++m_count;
  m_seen.insert(m_ignoreCase ? Folded(candidate) : std::string(candidate));
}

void CCompletionCandidates::AddWordList(const CKeywordDictionary& dictionary, std::string_view path) {
  if (m_word.empty() || path.empty() || Full()) return;
  CMemory words;
  // The dictionary is asked for no more than the free slots and answers with newline-separated
  // words; a last word without a newline is taken as well.
  if (dictionary.SearchCandidates(m_word, m_ignoreCase, &words, kMaxCandidates - m_count, path) <= 0) return;
  std::string_view rest = words.View();
  while (!rest.empty() && !Full()) {
    const size_t end = rest.find('\n');
    const std::string_view candidate = rest.substr(0, end);
    Add(candidate);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

void CCompletionCandidates::AddDocumentWords(const CDocLineMgr& lines, int caretLine, int caretOffset) {
  if (m_word.empty() || Full()) return;
  const auto first = static_cast<unsigned char>(m_word[0]);
  // Document words are single-byte word characters only: a word that starts otherwise has none.
  if (!IsCompletionWordByte(first) || m_word.size() > static_cast<size_t>(kMaxDocumentWord)) return;
  // The prefix's first letter in the other case when case is ignored, else the same byte, so both
  // spellings are searched for.
  const unsigned char other = m_ignoreCase && first >= 'a' && first <= 'z'   ? static_cast<unsigned char>(first - 32)
                              : m_ignoreCase && first >= 'A' && first <= 'Z' ? static_cast<unsigned char>(first + 32)
                                                                              : first;
  int index = 0;
  for (const CDocLine* line = lines.GetFirstLine(); line && !Full(); line = line->m_pNext, ++index) {
    const std::string_view text = LineText(*line);
    // A word that matches starts with the word's first byte: a line without it holds none, and
    // most lines are passed over at memchr's speed.
    if (!std::memchr(text.data(), first, text.size()) &&
        (other == first || !std::memchr(text.data(), other, text.size()))) {
      continue;
    }
    // Only the caret's line gets the caret offset; -1 elsewhere lets every word through.
    ScanLine(text, index == caretLine ? caretOffset : -1);
  }
}

namespace {

// No byte of the text is above 0x7F: every byte is a character of its own.
bool IsAscii(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0;
  uint64_t high = 0;
  // The bytes are ORed eight at a time, then the tail, so one mask tests the high bit of every
  // byte at once.
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t chunk;
    std::memcpy(&chunk, p + i, 8);
    high |= chunk;
  }
  for (; i < text.size(); ++i) high |= p[i];
  return (high & 0x8080808080808080ull) == 0;
}

}  // namespace

void CCompletionCandidates::ScanLine(std::string_view line, int caretOffset) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
  const size_t size = line.size();
  // In plain ASCII every byte is a character, so a word can only start where the word's first
  // letter is: those places are found with memchr and the rest of the line is never walked.
  if (IsAscii(line)) {
    const auto first = static_cast<unsigned char>(m_word[0]);
    const unsigned char other = !m_ignoreCase                    ? first
                                : first >= 'a' && first <= 'z' ? static_cast<unsigned char>(first - 32)
                                : first >= 'A' && first <= 'Z' ? static_cast<unsigned char>(first + 32)
                                                               : first;
    // After a word is offered, at is set to its end; the loop's ++at then steps over the byte at
    // the end, which is not a word byte.
    for (size_t at = 0; at < size && !Full(); ++at) {
      const void* a = std::memchr(bytes + at, first, size - at);
      const void* b = other == first ? nullptr : std::memchr(bytes + at, other, size - at);
      if (!a && !b) return;
      const auto* found = static_cast<const unsigned char*>(!a ? b : !b ? a : std::min(a, b));
      at = static_cast<size_t>(found - bytes);
      // A match preceded by a word byte lies inside a word: "xfoo" holds no word starting at 'f'.
      if (at > 0 && kWordBytes.of[bytes[at - 1]]) continue;
      size_t end = at;
      while (end < size && kWordBytes.of[bytes[end]]) ++end;
      OfferWord(line, at, end, caretOffset);
      at = end;
    }
    return;
  }
  size_t at = 0;
  while (at < size && !Full()) {
    const unsigned char c = bytes[at];
    if (!kWordBytes.of[c]) {
      // A lead byte takes its trail byte with it, whatever that byte is.
      at += IsSjisLeadByte(c) && at + 1 < size ? 2 : 1;
      continue;
    }
    const size_t start = at;
    while (at < size && kWordBytes.of[bytes[at]]) ++at;
    OfferWord(line, start, at, caretOffset);
  }
}

void CCompletionCandidates::OfferWord(std::string_view line, size_t start, size_t end, int caretOffset) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
  const size_t wordSize = m_word.size();
  const auto* word = reinterpret_cast<const unsigned char*>(m_word.data());
  const size_t length = end - start;
  // The candidate must be at least as long as the prefix and no longer than kMaxDocumentWord.
  if (length < wordSize || length > static_cast<size_t>(kMaxDocumentWord)) return;
  // The word being typed: the caret inside it or right after it.
  if (caretOffset >= 0 && static_cast<size_t>(caretOffset) >= start && static_cast<size_t>(caretOffset) <= end) return;
  for (size_t i = 0; i < wordSize; ++i) {
    const bool same = m_ignoreCase ? Fold(bytes[start + i]) == Fold(word[i]) : bytes[start + i] == word[i];
    if (!same) return;
  }
  const std::string_view candidate = line.substr(start, length);
  // A word matching a dictionary entry or an earlier document word is not added twice.
  if (m_seen.count(m_ignoreCase ? Folded(candidate) : std::string(candidate))) return;
  Add(candidate);
}
