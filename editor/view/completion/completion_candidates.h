// The words completion offers for the word being typed, gathered without a window: the word list's
// lines that start with it, then the document's own words that do. The popup shows them in this
// order; a word is offered once.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class CDocLineMgr;
class CKeywordDictionary;

class CCompletionCandidates {
 public:
  // More are never gathered: a longer list is no help to anyone choosing from it.
  static constexpr int kMaxCandidates = 1024;
  // A longer run of word characters in the document is data, not a word anyone types.
  static constexpr int kMaxDocumentWord = 1020;

  // Starts afresh for a word (not empty); with ignoreCase ASCII letters compare without case.
  void Reset(std::string_view word, bool ignoreCase);

  // The word list's longer words that start with the word, in file order (comment lines and the
  // word itself are none; a CR LF file gives no CR).
  void AddWordList(const CKeywordDictionary& dictionary, std::string_view path);

  // The document's words (runs of digits, letters and "_#$@\"; a double-byte character ends one)
  // that start with the word, in text order, skipping the word the caret stands in or right after
  // (the one being typed) and words already gathered.
  void AddDocumentWords(const CDocLineMgr& lines, int caretLine, int caretOffset);

  int Count() const { return m_count; }
  // Every candidate followed by "\n".
  const std::string& Buffer() const { return m_buffer; }
  // One candidate without its "\n"; empty for an index out of range.
  std::string_view At(int index) const;

 private:
  void Add(std::string_view candidate);
  void ScanLine(std::string_view line, int caretOffset);
  // Offers the word of the line from start to end when it is one to offer.
  void OfferWord(std::string_view line, size_t start, size_t end, int caretOffset);
  bool Full() const { return m_count >= kMaxCandidates; }

  std::string m_word;
  bool m_ignoreCase = false;
  std::string m_buffer;
  std::vector<size_t> m_starts;  // where each candidate starts in the buffer
  int m_count = 0;
  // What was gathered, letters folded when case is ignored: the test for a word already offered.
  std::unordered_set<std::string> m_seen;
};

// Whether a byte belongs to a document word.
bool IsCompletionWordByte(unsigned char c);
