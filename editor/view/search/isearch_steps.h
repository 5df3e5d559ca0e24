// The steps of one incremental search: after each typed character or repetition, where the
// selection stood, so that Backspace walks back through them. Entry 0 is where the search began.
// The record holds 256 entries; the step that would need a 257th forgets the 100 oldest.
#pragma once

#include <array>

struct ISearchStep {
  // The selection the step left, in display positions (from and to equal: the caret alone).
  int nLineFrom = 0;
  int nColumnFrom = 0;
  int nLineTo = 0;
  int nColumnTo = 0;
  bool bRepetition = false;  // the search command again, not a typed character
  int nKeyBytes = 0;         // the bytes a typed character added to the key (0 once it was full)
};

class CISearchSteps {
 public:
  static constexpr int kEntries = 256;
  static constexpr int kForgotten = 100;

  // Step 0 only.
  void Reset(const ISearchStep& start) {
    m_nCount = 0;
    m_steps[0] = start;
  }
  // A new step after the current one; its entry, for the caller to fill.
  ISearchStep& Push(bool bRepetition) {
    if (++m_nCount == kEntries) {
      for (int i = kForgotten; i < kEntries; ++i) m_steps[i - kForgotten] = m_steps[i];
      m_nCount = kEntries - kForgotten;
    }
    m_steps[m_nCount] = ISearchStep{};
    m_steps[m_nCount].bRepetition = bRepetition;
    return m_steps[m_nCount];
  }
  // Back to the step before; false at step 0.
  bool Pop() {
    if (m_nCount == 0) return false;
    --m_nCount;
    return true;
  }
  int Count() const { return m_nCount; }
  const ISearchStep& Current() const { return m_steps[m_nCount]; }

 private:
  std::array<ISearchStep, kEntries> m_steps{};
  int m_nCount = 0;
};

// What an incremental search keeps besides its mode and direction.
struct ISearchState {
  CISearchSteps steps;
  bool bFailed = false;        // the last repetition found nothing: the next one wraps around
  bool bFresh = false;         // the next typed character starts a new key
  bool bMatcherReady = false;  // the key compiled (regular expression and Migemo modes)
};
