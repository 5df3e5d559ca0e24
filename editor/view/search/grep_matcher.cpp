#include "editor/view/search/grep_matcher.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "editor/foundation/settings/regexp_dll.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/text/sjis_compare.h"

namespace {

bool IsLineEndByte(unsigned char c) { return c == '\r' || c == '\n'; }

// The first CR or LF in p[from, to), or to.
int64_t FindLineEndByte(const unsigned char* p, int64_t from, int64_t to) {
  int64_t i = from;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; i + 16 <= to; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    if (mask != 0) return i + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  for (; i < to; ++i)
    if (IsLineEndByte(p[i])) return i;
  return to;
}

// The CR bytes and the LF bytes of 64 bytes, bit k for byte k.
struct LineEndBits {
  uint64_t cr = 0;
  uint64_t lf = 0;
};

#if defined(__SSE2__)
inline LineEndBits LineEndBits64(const unsigned char* p) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  LineEndBits bits;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    bits.cr |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))) << (16 * k);
    bits.lf |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << (16 * k);
  }
  return bits;
}
#else
inline LineEndBits LineEndBits64(const unsigned char* p) {
  LineEndBits bits;
  for (int k = 0; k < 64; ++k) {
    bits.cr |= static_cast<uint64_t>(p[k] == '\r') << k;
    bits.lf |= static_cast<uint64_t>(p[k] == '\n') << k;
  }
  return bits;
}
#endif

// Line ends in p[from, to) when from is a line start and to is the block's end or a byte that is
// no line end; *pLastStart gets the position after the last of them (untouched without one). The
// bytes are looked at sixty-four at a time. A step without an LF before a CR holds lone CRs, lone
// LFs and CR LF pairs only, so its line ends are its line-end bytes less its CR LF pairs, counted
// without a branch per line; a pair across the step's end is known from the next byte. The other
// steps take their line ends one by one.
int64_t CountRangeBySteps(const unsigned char* p, int64_t from, int64_t to, int64_t* pLastStart) {
  int64_t count = 0;
  int64_t next = from;  // line-end bytes before this one are taken (the second of a pair)
  int64_t lastStart = -1;
  // CR LF and LF CR are one line end each, taken from the left as the reader takes them.
  auto take = [&](int64_t j) {
    if (j < next) return;
    ++count;
    next = j + 1 < to && IsLineEndByte(p[j + 1]) && p[j + 1] != p[j] ? j + 2 : j + 1;
    lastStart = next;
  };
  uint64_t taken = 0;  // 1 when a step's first byte is the second of a pair the step before took
  int64_t i = from;
  for (; i + 64 <= to; i += 64) {
    const LineEndBits bits = LineEndBits64(p + i);
    const uint64_t ends = (bits.cr | bits.lf) & ~taken;
    if ((bits.lf & (bits.cr >> 1)) != 0) [[unlikely]] {
      next = i + static_cast<int64_t>(taken);
      for (uint64_t e = ends; e != 0; e &= e - 1) take(i + __builtin_ctzll(e));
      taken = next > i + 64 ? 1 : 0;
      continue;
    }
    const uint64_t pairs = bits.cr & (bits.lf >> 1) & ~taken;
    count += __builtin_popcountll(ends) - __builtin_popcountll(pairs);
    // A line end in the last byte that starts its pair takes the next step's first byte along: a
    // CR before an LF, or an LF that follows no CR before a CR.
    const unsigned char after = i + 64 < to ? p[i + 64] : 0;
    const uint64_t crLast = bits.cr >> 63;
    const uint64_t lfLast = (bits.lf >> 63) & ~(bits.cr >> 62) & 1;
    taken = (crLast & static_cast<uint64_t>(after == '\n')) | (lfLast & static_cast<uint64_t>(after == '\r'));
    // The next line starts after the last line-end byte, or after the byte it takes along.
    const int64_t start = i + 64 - __builtin_clzll(ends | 1) + static_cast<int64_t>(taken);
    lastStart = ends != 0 ? start : lastStart;
  }
  next = i + static_cast<int64_t>(taken);
  for (; i < to; ++i)
    if (IsLineEndByte(p[i])) take(i);
  if (count > 0 && pLastStart) *pLastStart = lastStart;
  return count;
}

#if defined(__x86_64__)
// Line-end bytes, CR LF pairs and LF CR pairs.
struct LineEndCounts {
  int64_t ends = 0;
  int64_t crlf = 0;
  int64_t lfcr = 0;
};

__attribute__((target("avx2"))) inline int64_t SumByteLanes(__m256i counts) {
  const __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
  return _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) + _mm256_extract_epi64(sums, 2) +
         _mm256_extract_epi64(sums, 3);
}

// The counts of p[from, to) in pieces of 32 bytes, each compared with itself moved on by one byte
// for the pairs, so the byte after a piece must lie before to; returns where the pieces end. The
// counts are kept in byte lanes, summed before any can pass 255.
__attribute__((target("avx2"))) int64_t CountLineEndBytesAvx2(const unsigned char* p, int64_t from, int64_t to,
                                                              LineEndCounts& counts) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  int64_t i = from;
  while (to - i > 32) {
    const int64_t stop = std::min(to - 33, i + 32 * 254);
    __m256i ends = _mm256_setzero_si256();
    __m256i crlf = ends;
    __m256i lfcr = ends;
    for (; i <= stop; i += 32) {
      const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
      const __m256i isCr = _mm256_cmpeq_epi8(here, cr);
      const __m256i isLf = _mm256_cmpeq_epi8(here, lf);
      ends = _mm256_sub_epi8(ends, _mm256_or_si256(isCr, isLf));
      crlf = _mm256_sub_epi8(crlf, _mm256_and_si256(isCr, _mm256_cmpeq_epi8(after, lf)));
      lfcr = _mm256_sub_epi8(lfcr, _mm256_and_si256(isLf, _mm256_cmpeq_epi8(after, cr)));
    }
    counts.ends += SumByteLanes(ends);
    counts.crlf += SumByteLanes(crlf);
    counts.lfcr += SumByteLanes(lfcr);
  }
  return i;
}

// CountRange for a processor with AVX2. Without an LF before a CR, every line end is a lone CR, a
// lone LF or a CR LF pair, so the line ends are the line-end bytes less the CR LF pairs, counted
// in wide pieces without a look at each line; the line after the last of them starts after the last
// line-end byte. A range with an LF before a CR is counted by the steps.
int64_t CountRangeByBytes(const unsigned char* p, int64_t from, int64_t to, int64_t* pLastStart) {
  LineEndCounts counts;
  const int64_t rest = CountLineEndBytesAvx2(p, from, to, counts);
  if (counts.lfcr != 0) return CountRangeBySteps(p, from, to, pLastStart);
  int64_t count = counts.ends - counts.crlf;
  // A CR LF pair across the pieces' end is taken off already; its LF counts here.
  for (int64_t j = rest; j < to; ++j) {
    if (!IsLineEndByte(p[j])) continue;
    const bool pair = j + 1 < to && IsLineEndByte(p[j + 1]) && p[j + 1] != p[j];
    if (pair && p[j] == '\n') return CountRangeBySteps(p, from, to, pLastStart);
    ++count;
    j += pair ? 1 : 0;
  }
  if (count > 0 && pLastStart) {
    const auto* lastLf = static_cast<const unsigned char*>(memrchr(p + from, '\n', static_cast<size_t>(to - from)));
    const auto* lastCr = static_cast<const unsigned char*>(memrchr(p + from, '\r', static_cast<size_t>(to - from)));
    *pLastStart = std::max(lastLf ? lastLf - p : -1, lastCr ? lastCr - p : -1) + 1;
  }
  return count;
}
#endif

int64_t CountRange(const unsigned char* p, int64_t from, int64_t to, int64_t* pLastStart) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return CountRangeByBytes(p, from, to, pLastStart);
#endif
  return CountRangeBySteps(p, from, to, pLastStart);
}

#if defined(__x86_64__)
// Where the key's first byte fits at p[k] and its last byte at p[k + m - 1], each after its mask
// (none without folding), bit k for the 32 places at p.
template <bool kFold>
__attribute__((target("avx2"))) inline __m256i FitsAvx2(const unsigned char* p, int64_t m, __m256i fm, __m256i fb,
                                                        __m256i lm, __m256i lb) {
  __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + m - 1));
  if constexpr (kFold) {
    a = _mm256_or_si256(a, fm);
    b = _mm256_or_si256(b, lm);
  }
  return _mm256_and_si256(_mm256_cmpeq_epi8(a, fb), _mm256_cmpeq_epi8(b, lb));
}

// The first place in [i, last] where the key's first byte and its last byte (m - 1 further) fit,
// each after its mask, and same() holds, sixty-four places a step; -1 when none. i is moved on to
// the first place no whole step looked at. Most steps hold no candidate: both halves are told
// apart only when one does.
template <bool kFold, class Same>
__attribute__((target("avx2"))) int64_t FindCandidatesAvx2(const unsigned char* p, int64_t& i, int64_t last, int64_t m,
                                                           unsigned char first, unsigned char firstMask,
                                                           unsigned char lastByte, unsigned char lastMask,
                                                           const Same& same) {
  const __m256i fm = _mm256_set1_epi8(static_cast<char>(firstMask));
  const __m256i fb = _mm256_set1_epi8(static_cast<char>(first));
  const __m256i lm = _mm256_set1_epi8(static_cast<char>(lastMask));
  const __m256i lb = _mm256_set1_epi8(static_cast<char>(lastByte));
  for (; i + 63 <= last; i += 64) {
    const __m256i lo = FitsAvx2<kFold>(p + i, m, fm, fb, lm, lb);
    const __m256i hi = FitsAvx2<kFold>(p + i + 32, m, fm, fb, lm, lb);
    if (_mm256_testz_si256(_mm256_or_si256(lo, hi), _mm256_or_si256(lo, hi))) continue;
    uint64_t mask = static_cast<uint32_t>(_mm256_movemask_epi8(lo)) |
                    static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hi))) << 32;
    for (; mask != 0; mask &= mask - 1) {
      const int64_t at = i + __builtin_ctzll(mask);
      if (same(p + at)) return at;
    }
  }
  return -1;
}
#endif

}  // namespace

int64_t CountLineEnds(const char* data, int64_t len) {
  if (!data || len <= 0) return 0;
  return CountRange(reinterpret_cast<const unsigned char*>(data), 0, len, nullptr);
}

// ---------------------------------------------------------------- GrepLineMatcher

GrepLineMatcher::GrepLineMatcher(std::string_view key, CRegexpDll* regexp, bool bCaseSensitive, bool bWordOnly,
                                 bool bOutputLine)
    : m_key(key),
      m_pRegexp(regexp),
      m_bCaseSensitive(bCaseSensitive),
      m_bWordOnly(bWordOnly),
      m_bOutputLine(bOutputLine),
      m_sizes(m_key.data(), static_cast<int>(m_key.size())),
      m_plain(m_key.data(), static_cast<int>(m_key.size()), m_sizes.Get(), bCaseSensitive) {}

void GrepLineMatcher::FindHits(const char* text, int lenWithEol, int textLen, std::vector<GrepHit>& hits) const {
  hits.clear();
  if (!text || textLen < 0 || lenWithEol < textLen) return;
  if (m_pRegexp) {
    FindRegexp(text, lenWithEol, textLen, hits);
  } else if (m_key.empty()) {
    return;
  } else if (m_bWordOnly) {
    FindWords(text, textLen, hits);
  } else {
    FindPlain(text, textLen, hits);
  }
}

void GrepLineMatcher::FindRegexp(const char* text, int lenWithEol, int textLen, std::vector<GrepHit>& hits) const {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  int pos = 0;
  while (pos <= textLen) {
    if (!m_pRegexp->Match(text, lenWithEol, pos)) break;
    const BREGEXP* result = m_pRegexp->GetResult();
    if (!result || !result->startp || !result->endp || !result->startp[0] || !result->endp[0]) break;
    const int64_t start = result->startp[0] - text;
    const int64_t end = result->endp[0] - text;
    // An engine result outside the line is no hit of it.
    if (start < pos || end < start || end > lenWithEol || start > textLen) break;
    hits.push_back({static_cast<int>(start), static_cast<int>(end - start)});
    if (m_bOutputLine) break;
    if (end > start) {
      pos = static_cast<int>(end);
    } else {
      // An empty match moves on by a whole character, never onto a trail byte.
      const int size = SjisCharSize(p, lenWithEol, static_cast<int>(start));
      pos = static_cast<int>(start) + (size > 0 ? size : 1);
    }
  }
}

void GrepLineMatcher::FindWords(const char* text, int textLen, std::vector<GrepHit>& hits) const {
  const int keyLen = static_cast<int>(m_key.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  // The words are the runs of the line cut from its start (what GetWordRangeInText gives at each
  // word's start): each is scanned once, from the end of the one before.
  for (int start = 0; start < textLen;) {
    int run = GetCharClass(text, textLen, start);
    if (run == CharClass::kCR || run == CharClass::kLF) break;
    int end = start + SjisCharSize(p, textLen, start);
    for (int joined; end < textLen && (joined = JoinCharClass(run, GetCharClass(text, textLen, end))) >= 0;) {
      run = joined;
      end += SjisCharSize(p, textLen, end);
    }
    if (end - start == keyLen) {
      const bool same = m_bCaseSensitive ? std::memcmp(text + start, m_key.data(), static_cast<size_t>(keyLen)) == 0
                                         : SjisMemICmp(text + start, m_key.data(), keyLen) == 0;
      if (same) hits.push_back({start, keyLen});
    }
    start = end;
  }
}

void GrepLineMatcher::FindPlain(const char* text, int textLen, std::vector<GrepHit>& hits) const {
  const int keyLen = static_cast<int>(m_key.size());
  int pos = 0;
  while (pos <= textLen - keyLen) {
    const int at = m_plain.Find(text, textLen, pos);
    if (at < 0) break;
    hits.push_back({at, keyLen});
    if (m_bOutputLine) break;
    pos = at + keyLen;
  }
}

// ---------------------------------------------------------------- GrepBlockSearch

GrepBlockSearch::GrepBlockSearch(std::string_view key, bool bOutputLine, bool bCaseSensitive, Find find)
    : m_key(key), m_bOutputLine(bOutputLine), m_bFold(!bCaseSensitive), m_find(find) {
  // Without case a one-byte ASCII letter of the key also takes its other case: such bytes are
  // compared with bit 5 set on both sides. A trail byte that looks like a letter is compared as
  // it is.
  m_folded = m_key;
  m_foldMask.assign(m_key.size(), 0);
  const auto* p = reinterpret_cast<const unsigned char*>(m_key.data());
  const int len = static_cast<int>(m_key.size());
  for (int at = 0; at < len;) {
    const int size = SjisCharSize(p, len, at);
    const unsigned char c = p[at];
    if (m_bFold && size == 1 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
      m_foldMask[static_cast<size_t>(at)] = 0x20;
      m_folded[static_cast<size_t>(at)] = static_cast<char>(c | 0x20);
    }
    at += size;
  }
}

bool GrepBlockSearch::SameAt(const unsigned char* p) const {
  const auto* key = reinterpret_cast<const unsigned char*>(m_folded.data());
  const size_t m = m_folded.size();
  if (!m_bFold) return std::memcmp(p, key, m) == 0;
  for (size_t j = 0; j < m; ++j)
    if (static_cast<unsigned char>(p[j] | m_foldMask[j]) != key[j]) return false;
  return true;
}

int64_t GrepBlockSearch::FindKey(int64_t from) const {
  const auto* p = reinterpret_cast<const unsigned char*>(m_pData);
  const auto m = static_cast<int64_t>(m_folded.size());
  const int64_t len = m_nLen;
  if (m <= 0 || len - from < m) return -1;
  const auto* key = reinterpret_cast<const unsigned char*>(m_folded.data());
  const unsigned char firstMask = m_foldMask[0];
  const unsigned char lastMask = m_foldMask[static_cast<size_t>(m - 1)];
  if (m == 1 && firstMask == 0) {
    const void* r = std::memchr(p + from, key[0], static_cast<size_t>(len - from));
    return r ? static_cast<const unsigned char*>(r) - p : -1;
  }
  const int64_t last = len - m;  // the last place the key fits
  int64_t i = from;
  auto same = [this](const unsigned char* at) { return SameAt(at); };
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    const int64_t found =
        firstMask | lastMask ? FindCandidatesAvx2<true>(p, i, last, m, key[0], firstMask, key[m - 1], lastMask, same)
                             : FindCandidatesAvx2<false>(p, i, last, m, key[0], firstMask, key[m - 1], lastMask, same);
    if (found >= 0) return found;
  }
#endif
#if defined(__SSE2__)
  // Candidates are the places where the key's first and last bytes fit, sixteen at a time; only
  // those are compared whole.
  const __m128i fm = _mm_set1_epi8(static_cast<char>(firstMask));
  const __m128i fb = _mm_set1_epi8(static_cast<char>(key[0]));
  const __m128i lm = _mm_set1_epi8(static_cast<char>(lastMask));
  const __m128i lb = _mm_set1_epi8(static_cast<char>(key[m - 1]));
  for (; i + 15 <= last; i += 16) {
    const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), fm);
    const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + m - 1)), lm);
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, fb), _mm_cmpeq_epi8(b, lb))));
    while (mask != 0) {
      const int bit = __builtin_ctz(mask);
      if (same(p + i + bit)) return i + bit;
      mask &= mask - 1;
    }
  }
#endif
  for (; i <= last; ++i)
    if (static_cast<unsigned char>(p[i] | firstMask) == key[0] && SameAt(p + i)) return i;
  return -1;
}

bool GrepBlockSearch::Suits(std::string_view key) {
  if (key.empty()) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(key.data());
  const int len = static_cast<int>(key.size());
  for (int at = 0; at < len;) {
    const int size = SjisCharSize(p, len, at);
    if (size == 1 && (IsLineEndByte(p[at]) || IsSjisLeadByte(p[at]))) return false;
    at += size;
  }
  return true;
}

void GrepBlockSearch::Begin(const char* data, int64_t len) {
  m_pData = data;
  m_nLen = data && len > 0 ? len : 0;
  m_nSearchFrom = 0;
  m_nCounted = 0;
  m_nLines = 0;
  m_nLineStart = 0;
  m_nAligned = 0;
}

void GrepBlockSearch::CountTo(int64_t to) {
  if (to <= m_nCounted) return;
  const auto* p = reinterpret_cast<const unsigned char*>(m_pData);
  int64_t lastStart = -1;
  m_nLines += CountRange(p, m_nCounted, to, &lastStart);
  if (lastStart >= 0) {
    m_nLineStart = lastStart;
    m_nAligned = lastStart;
  }
  m_nCounted = to;
}

int64_t GrepBlockSearch::LineEndAt(int64_t from) const {
  return FindLineEndByte(reinterpret_cast<const unsigned char*>(m_pData), from, m_nLen);
}

void GrepBlockSearch::TakeLine(int64_t at, GrepBlockHit& hit) {
  const auto* p = reinterpret_cast<const unsigned char*>(m_pData);
  const int64_t lineEnd = LineEndAt(at);
  // CR LF and LF CR are one line end, as the file reader pairs them.
  int64_t next = lineEnd;
  if (lineEnd < m_nLen) next += lineEnd + 1 < m_nLen && IsLineEndByte(p[lineEnd + 1]) && p[lineEnd + 1] != p[lineEnd] ? 2 : 1;
  hit.line = m_nLines;
  hit.lineStart = m_nLineStart;
  hit.lineLength = static_cast<int>(lineEnd - m_nLineStart);
  hit.offset = 0;
  hit.endLength = static_cast<int>(next - lineEnd);
  // The search goes on at the next line, whose start is counted already.
  if (next > lineEnd) ++m_nLines;
  m_nCounted = m_nLineStart = m_nAligned = m_nSearchFrom = next;
}

bool GrepBlockSearch::NextLine(GrepBlockHit& hit) {
  if (m_nSearchFrom >= m_nLen) return false;
  int64_t at = m_nSearchFrom;
  if (!m_key.empty()) {
    at = FindKey(m_nSearchFrom);
    if (at < 0) {
      m_nSearchFrom = m_nLen;
      return false;
    }
    CountTo(at);
  }
  TakeLine(at, hit);
  return true;
}

bool GrepBlockSearch::Next(GrepBlockHit& hit) {
  if (m_find == Find::kLines) return NextLine(hit);
  const auto keyLen = static_cast<int64_t>(m_key.size());
  const auto* p = reinterpret_cast<const unsigned char*>(m_pData);
  while (keyLen > 0 && m_nSearchFrom + keyLen <= m_nLen) {
    const int64_t at = FindKey(m_nSearchFrom);
    if (at < 0) {
      m_nSearchFrom = m_nLen;
      return false;
    }
    CountTo(at);
    // A hit that begins on a trail byte lies inside a character and is none; the character that
    // holds it is told from the last known character start of the line (a block, as a file, is
    // under 2 GB).
    m_nAligned += SjisCharStartFrom(p + m_nAligned, 0, static_cast<int>(at - m_nAligned));
    if (m_nAligned != at) {
      m_nSearchFrom = at + 1;
      continue;
    }
    const int64_t lineEnd = LineEndAt(at + keyLen);
    hit.line = m_nLines;
    hit.lineStart = m_nLineStart;
    hit.lineLength = static_cast<int>(lineEnd - m_nLineStart);
    hit.offset = static_cast<int>(at - m_nLineStart);
    if (m_bOutputLine) {
      m_nSearchFrom = lineEnd;
    } else {
      m_nSearchFrom = at + keyLen;
      m_nAligned = at + keyLen;
    }
    return true;
  }
  return false;
}

int64_t GrepBlockSearch::CountAllLines() {
  const auto* p = reinterpret_cast<const unsigned char*>(m_pData);
  if (m_nCounted < m_nLen) {
    m_nLines += CountRange(p, m_nCounted, m_nLen, nullptr);
    m_nCounted = m_nLen;
  }
  return m_nLines;
}
