/*
 * Implements the shared keyword table. Each set owns a contiguous slice of one entry pool, bounded
 * by m_nStart[set] and m_nStart[set + 1], so growing, shrinking or deleting a set moves every
 * later set's keywords and starts. Every accessor goes through GetSlice, which rechecks the starts
 * and clamps the count, because another process may be writing the record. Edits clear a set's
 * sorted flag. Find sorts lazily under a named lock shared across processes, then searches by
 * halving, and it falls back to a linear scan when the lock stays busy. Copies between tables take
 * the same lock.
 */
#include "editor/foundation/settings/keyword_set_table.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/text/sjis_compare.h"
#include "platform/system/named_lock.h"

// These asserts pin the record's size and offsets, because every process reads the same bytes. As
// a check, 8 + 25×33 = 833 bytes, plus 3 bytes of padding, puts m_bCaseSensitive at 836.
static_assert(std::is_trivial_v<CKeywordSetTable> && std::is_standard_layout_v<CKeywordSetTable>);
static_assert(sizeof(CKeywordSetTable) == 961528);
static_assert(offsetof(CKeywordSetTable, m_szSetName) == 8);
static_assert(offsetof(CKeywordSetTable, m_bCaseSensitive) == 836);
static_assert(offsetof(CKeywordSetTable, m_nKeywordCount) == 936);
static_assert(offsetof(CKeywordSetTable, m_szKeywords) == 1036);
static_assert(offsetof(CKeywordSetTable, m_bSorted) == 961036);
static_assert(offsetof(CKeywordSetTable, m_nStart) == 961064);
static_assert(offsetof(CKeywordSetTable, m_nLongest) == 961168);

namespace {

// Every process that sorts a set of the shared table holds this lock while it does.
constexpr const char* kSortLockName = "CShareData.KeywordSets";
// After this wait Find scans linearly rather than sorting without the lock.
constexpr std::chrono::milliseconds kSortLockWait(250);
// A sort takes milliseconds; a holder past this has hung, and the copy goes ahead without it.
constexpr std::chrono::milliseconds kAssignLockWait(2000);

// In 64 bits: a count near INT_MAX from a caller must come out too big, not negative.
int64_t RoundToBlock(int64_t n) {
  // Rounds up to whole blocks of 50, so 0 gives 0, 1 gives 50, 50 gives 50 and 51 gives 100.
  return (n + CKeywordSetTable::kSpaceBlock - 1) / CKeywordSetTable::kSpaceBlock * CKeywordSetTable::kSpaceBlock;
}

// The cap at 63 bytes keeps the read inside an entry that was left unterminated.
int EntryLength(const char* entry) { return static_cast<int>(strnlen(entry, CKeywordSetTable::kKeywordSize - 1)); }

// A text longer than an entry keeps the whole characters that fit in its 63 bytes.
void StoreEntry(char* entry, const char* text, size_t length) {
  // The whole 64-byte entry is zeroed before the copy, so padding bytes never differ between equal
  // keywords.
  const int available = static_cast<int>(std::min<size_t>(length, CKeywordSetTable::kKeywordSize));
  const int kept = WholeCharsPrefixLength(text, available, CKeywordSetTable::kKeywordSize - 1);
  std::memset(entry, 0, CKeywordSetTable::kKeywordSize);
  std::memcpy(entry, text, static_cast<size_t>(kept));
}

int CompareCase(const void* a, const void* b) {
  return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}
int CompareICase(const void* a, const void* b) {
  return SjisStrICmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

// Only ASCII letters, digits and #$@\_ count, so CleanUpSet drops any keyword that holds a byte of
// 0x80 or above.
bool IsKeywordChar(unsigned char c) {
  return c == '#' || c == '$' || (c >= '0' && c <= '9') || c == '@' || (c >= 'A' && c <= 'Z') || c == '\\' ||
         c == '_' || (c >= 'a' && c <= 'z');
}

}  // namespace

// For example, a stored count of 70 in a slice of 50 gives a count of 50, and a negative count
// gives 0. Starts that run backwards or past the pool refuse the set.
bool CKeywordSetTable::GetSlice(int set, Slice& slice) const {
  if (set < 0 || set >= GetSetCount()) return false;
  const int begin = m_nStart[set], end = m_nStart[set + 1];
  if (begin < 0 || begin > end || end > kPoolEntries) return false;
  slice.begin = begin;
  slice.space = end - begin;
  slice.count = std::clamp<int>(m_nKeywordCount[set], 0, slice.space);
  return true;
}

int CKeywordSetTable::GetSetCount() const { return std::clamp<int>(m_nSetCount, 0, kMaxSets); }

// The sorted flag is read by painters of other processes while one of them sorts: it is published
// only after the sorted keywords are.
bool CKeywordSetTable::IsSorted(int set) const {
  // atomic_ref needs a non-const object, hence the cast, even on this read-only path.
  return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(m_bSorted[set])).load(std::memory_order_acquire) != 0;
}
void CKeywordSetTable::MarkSorted(int set, bool sorted) {
  std::atomic_ref<uint8_t>(m_bSorted[set]).store(sorted ? 1 : 0, std::memory_order_release);
}

// Names, counts and flags stay as they were but cannot be reached past a set count of 0; AddSet
// sets each one again.
void CKeywordSetTable::Reset() {
  m_nSetCount = 0;
  std::fill(std::begin(m_nStart), std::end(m_nStart), 0);
  m_szKeywords[0][0] = 0;
}

void CKeywordSetTable::Assign(const CKeywordSetTable& other) {
  // The self check skips memcpy, which may not copy onto itself.
  if (&other != this) std::memcpy(static_cast<void*>(this), &other, sizeof(*this));
}

void CKeywordSetTable::AssignSorted(CKeywordSetTable& source) {
  // The sort writes into source, which is why it is not const.
  for (int set = 0; set < source.GetSetCount(); ++set)
    if (!source.IsSorted(set)) source.SortSet(set);
  AssignLocked(source);
}

void CKeywordSetTable::AssignLocked(const CKeywordSetTable& source) {
  platform::NamedLock lock;
  // The lock's result is ignored: the copy runs whether or not the lock was taken.
  lock.OpenWaiting(kSortLockName, kAssignLockWait);
  Assign(source);
}

bool CKeywordSetTable::AddSet(const char* name, bool caseSensitive, int space) {
  const int n = GetSetCount();
  if (n >= kMaxSets) return false;
  // A negative space gives one block, 0 gives no entries and 120 gives 150. The 64-bit sum keeps a
  // huge space from wrapping.
  const int64_t entries = RoundToBlock(space < 0 ? kSpaceBlock : space);
  const int begin = m_nStart[n];
  if (begin < 0 || begin > kPoolEntries || entries > kPoolEntries - begin) return false;
  m_nStart[n + 1] = begin + static_cast<int>(entries);
  std::memset(m_szSetName[n], 0, kNameSize);
  if (name) std::strncpy(m_szSetName[n], name, kNameSize - 1);
  m_bCaseSensitive[n] = caseSensitive ? 1 : 0;
  m_nKeywordCount[n] = 0;
  m_nLongest[n] = 0;
  MarkSorted(n, false);
  m_nSetCount = n + 1;
  return true;
}

bool CKeywordSetTable::DeleteSet(int set) {
  // Shrinking the set to nothing first moves the later keywords down, so the slot loop only has to
  // shift per-set fields and starts.
  if (set < 0 || set >= GetSetCount() || !ResizeSetSpace(set, 0)) return false;
  const int n = GetSetCount();
  for (int i = set; i + 1 < n; ++i) {
    std::memcpy(m_szSetName[i], m_szSetName[i + 1], kNameSize);
    m_bCaseSensitive[i] = m_bCaseSensitive[i + 1];
    m_nKeywordCount[i] = m_nKeywordCount[i + 1];
    // For starts [0,50,100,150], deleting set 1 first gives [0,50,50,100]; then m_nStart[2] takes
    // 100 and the set count drops to 2.
    m_nStart[i + 1] = m_nStart[i + 2];
    // Each set's sorted flag and longest length move with it, so a sorted set is not sorted again.
    MarkSorted(i, IsSorted(i + 1));
    m_nLongest[i] = m_nLongest[i + 1];
  }
  m_nSetCount = n - 1;
  // With no set left the current index stays a usable index rather than -1.
  if (m_nCurrentSet >= m_nSetCount || m_nCurrentSet < 0) m_nCurrentSet = std::max(0, m_nSetCount - 1);
  return true;
}

const char* CKeywordSetTable::GetSetName(int set) const {
  return set >= 0 && set < GetSetCount() ? m_szSetName[set] : nullptr;
}

// The name is cut at 32 bytes; a null name changes nothing.
const char* CKeywordSetTable::SetSetName(int set, const char* name) {
  if (set < 0 || set >= GetSetCount() || !name) return nullptr;
  std::memset(m_szSetName[set], 0, kNameSize);
  std::strncpy(m_szSetName[set], name, kNameSize - 1);
  return m_szSetName[set];
}

void CKeywordSetTable::SetCaseSensitive(int set, bool caseSensitive) {
  if (set < 0 || set >= GetSetCount()) return;
  m_bCaseSensitive[set] = caseSensitive ? 1 : 0;
  // A change of case rule changes the order, so the next Find sorts again.
  MarkSorted(set, false);
}

bool CKeywordSetTable::IsCaseSensitive(int set) const {
  return set >= 0 && set < GetSetCount() && m_bCaseSensitive[set] != 0;
}

int CKeywordSetTable::GetSetSpace(int set) const {
  Slice s;
  return GetSlice(set, s) ? s.space : 0;
}

int CKeywordSetTable::GetFreeSpace() const {
  // The end of the last set is the used part of the pool.
  const int used = m_nStart[GetSetCount()];
  return used >= 0 && used <= kPoolEntries ? kPoolEntries - used : 0;
}

// For example, a set of 50 entries that is resized to 51 gets 100, delta is 50, every later
// keyword moves up 50 entries and the gap is zeroed.
bool CKeywordSetTable::ResizeSetSpace(int set, int entries) {
  Slice s;
  if (entries < 0 || entries > kPoolEntries || !GetSlice(set, s)) return false;
  const int space = static_cast<int>(RoundToBlock(entries));
  const int delta = space - s.space;
  if (delta == 0) return true;
  const int n = GetSetCount();
  const int tail = m_nStart[n];
  const int oldEnd = s.begin + s.space;
  if (tail < oldEnd || tail > kPoolEntries || delta > kPoolEntries - tail) return false;
  // The later sets move by delta: their starts must lie in order between this set's end and the
  // pool's, or another process has left them broken.
  for (int i = set + 1, previous = oldEnd; i <= n; previous = m_nStart[i++]) {
    if (m_nStart[i] < previous || m_nStart[i] > tail) return false;
  }
  // memmove is used because the source and the destination overlap whenever delta is smaller than
  // the tail.
  std::memmove(m_szKeywords[oldEnd + delta], m_szKeywords[oldEnd], static_cast<size_t>(tail - oldEnd) * kKeywordSize);
  if (delta > 0) std::memset(m_szKeywords[oldEnd], 0, static_cast<size_t>(delta) * kKeywordSize);
  for (int i = set + 1; i <= n; ++i) m_nStart[i] += delta;
  // A shrink below the count cuts off the last keywords.
  if (m_nKeywordCount[set] > space) m_nKeywordCount[set] = space;
  return true;
}

bool CKeywordSetTable::CanAddKeyword(int set) const {
  Slice s;
  // When the slice is full, AddKeyword grows it by a block, so a whole block must be free.
  return GetSlice(set, s) && (s.count < s.space || GetFreeSpace() >= kSpaceBlock);
}

int CKeywordSetTable::GetKeywordCount(int set) const {
  Slice s;
  return GetSlice(set, s) ? s.count : 0;
}

const char* CKeywordSetTable::GetKeyword(int set, int index) const {
  Slice s;
  if (!GetSlice(set, s) || index < 0 || index >= s.count) return nullptr;
  return m_szKeywords[s.begin + index];
}

bool CKeywordSetTable::ContainsExactly(const Slice& slice, const char* text) const {
  for (int i = 0; i < slice.count; ++i) {
    if (std::strncmp(m_szKeywords[slice.begin + i], text, kKeywordSize - 1) == 0) return true;
  }
  return false;
}

int CKeywordSetTable::AddKeyword(int set, const char* text) {
  Slice s;
  if (!GetSlice(set, s)) return 1;
  if (!text || !text[0]) return 3;
  char word[kKeywordSize];
  // The text is cut as it would be stored before the duplicate check, so two long texts with the
  // same first 63 bytes count as equal.
  StoreEntry(word, text, std::strlen(text));
  if (ContainsExactly(s, word)) return 4;
  // Asking for one more entry grows the set by a whole block; the slice is read again for its new
  // space.
  if (s.count >= s.space && (!ResizeSetSpace(set, s.count + 1) || !GetSlice(set, s))) return 2;
  std::memcpy(m_szKeywords[s.begin + s.count], word, kKeywordSize);
  m_nKeywordCount[set] = s.count + 1;
  MarkSorted(set, false);
  return 0;
}

const char* CKeywordSetTable::UpdateKeyword(int set, int index, const char* text) {
  Slice s;
  if (!GetSlice(set, s) || index < 0 || index >= s.count || !text || !text[0]) return nullptr;
  char word[kKeywordSize];
  StoreEntry(word, text, std::strlen(text));
  // The check includes the entry being updated, so updating an entry to its own text gives null.
  if (ContainsExactly(s, word)) return nullptr;
  std::memcpy(m_szKeywords[s.begin + index], word, kKeywordSize);
  MarkSorted(set, false);
  return m_szKeywords[s.begin + index];
}

int CKeywordSetTable::DeleteKeyword(int set, int index) {
  Slice s;
  if (!GetSlice(set, s)) return 1;
  if (s.count == 0) return 3;
  if (index < 0 || index >= s.count) return 2;
  char* first = m_szKeywords[s.begin + index];
  std::memmove(first, first + kKeywordSize, static_cast<size_t>(s.count - index - 1) * kKeywordSize);
  std::memset(m_szKeywords[s.begin + s.count - 1], 0, kKeywordSize);
  m_nKeywordCount[set] = s.count - 1;
  MarkSorted(set, false);
  // The space shrinks to the fewest blocks that hold the rest; for example, a count of 51 in 100
  // entries drops to 50 in 50. If the shrink fails, the old space stays.
  ResizeSetSpace(set, s.count - 1);
  return 0;
}

template <typename Next>
int CKeywordSetTable::FillSet(int set, int count, Next next) {
  Slice s;
  // The resize turns away a bad set and a count the pool cannot hold.
  if (!ResizeSetSpace(set, count) || !GetSlice(set, s)) return 0;
  int stored = 0;
  const char* word;
  size_t length;
  while (stored < count && stored < s.space && next(word, length)) {
    // The skip does not count, so "a\t\tb" stores a and b as two keywords.
    if (length == 0) continue;  // an empty word would end every search at once
    StoreEntry(m_szKeywords[s.begin + stored], word, length);
    ++stored;
  }
  m_nKeywordCount[set] = stored;
  // count comes back even when the words ran out sooner; the keyword count holds what was actually
  // stored.
  return count;
}

int CKeywordSetTable::SetKeywordsFromTabText(int set, int count, const char* text) {
  const char* p = text ? text : "";
  return FillSet(set, count, [&p](const char*& word, size_t& length) {
    if (!*p) return false;
    word = p;
    length = std::strcspn(p, "\t");
    p += length;
    if (*p == '\t') ++p;
    return true;
  });
}

int CKeywordSetTable::SetKeywordsFromArray(int set, int count, const char* const* words) {
  int i = 0;
  return FillSet(set, count, [&](const char*& word, size_t& length) {
    // i counts every array element taken, empty ones included, so no more than count elements are
    // read.
    if (!words || i >= count) return false;
    word = words[i++];
    length = word ? std::strlen(word) : 0;
    return true;
  });
}

void CKeywordSetTable::SortSet(int set) {
  Slice s;
  if (!GetSlice(set, s)) return;
  int longest = 0;
  for (int i = 0; i < s.count; ++i) {
    char* entry = m_szKeywords[s.begin + i];
    entry[kKeywordSize - 1] = 0;  // whatever was written there, the sort compares terminated texts
    longest = std::max(longest, EntryLength(entry));
  }
  std::qsort(m_szKeywords[s.begin], static_cast<size_t>(s.count), kKeywordSize,
             m_bCaseSensitive[set] ? CompareCase : CompareICase);
  // Find uses this to turn away longer words without searching.
  m_nLongest[set] = longest;
  MarkSorted(set, true);
}

int CKeywordSetTable::LinearFind(const Slice& slice, bool caseSensitive, const char* word, int length) const {
  for (int i = 0; i < slice.count; ++i) {
    const char* keyword = m_szKeywords[slice.begin + i];
    // The lengths are compared first, because a strncmp over length bytes alone would also match a
    // longer keyword that begins with word.
    if (EntryLength(keyword) != length) continue;
    const int cmp = caseSensitive ? std::strncmp(word, keyword, length) : SjisStrNICmp(word, keyword, length);
    if (cmp == 0) return i;
  }
  return -1;
}

int CKeywordSetTable::Find(int set, const char* word, int length) {
  Slice s;
  if (!GetSlice(set, s) || !word || length <= 0) return -1;
  const bool caseSensitive = m_bCaseSensitive[set] != 0;
  if (!IsSorted(set)) {
    // Painters of several processes may meet an unsorted set at once; one sorts while the others
    // wait. A holder that does not let go in time costs a linear search, never a second sort.
    platform::NamedLock lock;
    if (lock.OpenWaiting(kSortLockName, kSortLockWait) != platform::NamedLock::Result::kAcquired) {
      return LinearFind(s, caseSensitive, word, length);
    }
    // Another process may have sorted the set while this one waited, so the flag is checked again
    // under the lock.
    if (!IsSorted(set)) SortSet(set);
  }
  if (length > m_nLongest[set]) return -1;
  int lo = 0, hi = s.count - 1;
  while (lo <= hi) {
    // When cmp is 0 but the keyword is longer, the keyword sorts after the exact word, so cmp <= 0
    // keeps the search to the left.
    const int probe = lo + (hi - lo + 1) / 2;
    const char* keyword = m_szKeywords[s.begin + probe];
    const int cmp = caseSensitive ? std::strncmp(word, keyword, length) : SjisStrNICmp(word, keyword, length);
    if (cmp == 0 && EntryLength(keyword) == length) return probe;
    if (cmp <= 0) {
      hi = probe - 1;
    } else {
      lo = probe + 1;
    }
  }
  return -1;
}

int CKeywordSetTable::CleanUpSet(int set) {
  Slice s;
  if (!GetSlice(set, s)) return 0;
  // Sorting brings equal keywords next to each other, so one look at the next entry finds each
  // duplicate.
  if (!IsSorted(set)) SortSet(set);
  const bool caseSensitive = m_bCaseSensitive[set] != 0;
  int kept = 0;
  for (int i = 0; i < s.count; ++i) {
    const char* keyword = m_szKeywords[s.begin + i];
    const int length = EntryLength(keyword);
    bool drop =
        !std::all_of(keyword, keyword + length, [](char c) { return IsKeywordChar(static_cast<unsigned char>(c)); });
    if (!drop && i + 1 < s.count) {
      const char* next = m_szKeywords[s.begin + i + 1];
      // In a case-insensitive set, "abc" followed by "ABC" drops the first and keeps "ABC".
      drop = EntryLength(next) == length &&
             (caseSensitive ? std::memcmp(keyword, next, length) : SjisMemICmp(keyword, next, length)) == 0;
    }
    if (drop) continue;
    if (kept != i) std::memcpy(m_szKeywords[s.begin + kept], keyword, kKeywordSize);
    ++kept;
  }
  // The entries freed at the end are zeroed, as DeleteKeyword zeroes its own.
  for (int i = kept; i < s.count; ++i) std::memset(m_szKeywords[s.begin + i], 0, kKeywordSize);
  m_nKeywordCount[set] = kept;
  // Clearing the flag makes the next Find sort again, which also works out m_nLongest from the
  // keywords that were kept.
  MarkSorted(set, false);
  return s.count - kept;
}
