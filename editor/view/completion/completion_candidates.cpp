#include "editor/view/completion/completion_candidates.h"

#include <cstring>

#include "editor/foundation/text/doc_line.h"
#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/view/completion/keyword_dictionary.h"

namespace {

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

constexpr unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(Fold(static_cast<unsigned char>(c)));
  return folded;
}

// The line's text without its line end.
std::string_view LineText(const CDocLine& line) {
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

std::string_view CCompletionCandidates::At(int index) const {
  if (index < 0 || index >= m_count) return {};
  const size_t start = m_starts[static_cast<size_t>(index)];
  return std::string_view(m_buffer).substr(start, m_buffer.find('\n', start) - start);
}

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
    ScanLine(text, index == caretLine ? caretOffset : -1);
  }
}

void CCompletionCandidates::ScanLine(std::string_view line, int caretOffset) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
  const size_t size = line.size();
  const size_t wordSize = m_word.size();
  const auto* word = reinterpret_cast<const unsigned char*>(m_word.data());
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
    const size_t length = at - start;
    if (length < wordSize || length > static_cast<size_t>(kMaxDocumentWord)) continue;
    // The word being typed: the caret inside it or right after it.
    if (caretOffset >= 0 && static_cast<size_t>(caretOffset) >= start && static_cast<size_t>(caretOffset) <= at) {
      continue;
    }
    bool match = true;
    for (size_t i = 0; i < wordSize && match; ++i) {
      match = m_ignoreCase ? Fold(bytes[start + i]) == Fold(word[i]) : bytes[start + i] == word[i];
    }
    if (!match) continue;
    const std::string_view candidate = line.substr(start, length);
    if (m_seen.count(m_ignoreCase ? Folded(candidate) : std::string(candidate))) continue;
    Add(candidate);
  }
}
