// The row functions that multiply, with AVX2: eight pixels per step. The 256-bit unpack and pack
// instructions work within each 128-bit half, so the pixel order comes out unchanged. Only these
// functions carry the AVX2 target; the set is used only when the processor reports AVX2.
#include "sdk/graphics/blit_rows.h"

#if defined(__x86_64__)

#include <immintrin.h>

#define VREL_AVX2 __attribute__((target("avx2")))

namespace blit_rows {
namespace {

VREL_AVX2 __m256i Load(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VREL_AVX2 void Store(uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
VREL_AVX2 __m256i ColourMask() { return _mm256_set1_epi32(0x00FFFFFF); }
// Bytes as words holding byte << 8 (see the SSE2 rows): one high multiplication by a weight up
// to 256 gives floor(byte * w / 256).
VREL_AVX2 __m256i WordsLo(__m256i v) { return _mm256_unpacklo_epi8(_mm256_setzero_si256(), v); }
VREL_AVX2 __m256i WordsHi(__m256i v) { return _mm256_unpackhi_epi8(_mm256_setzero_si256(), v); }
VREL_AVX2 __m256i MulShr8(__m256i shifted, __m256i w) { return _mm256_mulhi_epu16(shifted, w); }
// floor(a * f / 256) for unshifted words.
VREL_AVX2 __m256i ScaleWeight(__m256i a, __m256i f) {
  return _mm256_srli_epi16(_mm256_mullo_epi16(a, f), 8);
}

VREL_AVX2 __m256i FactorWords(uint32_t f) {
  const short b = static_cast<short>(f & 0xFF);
  const short g = static_cast<short>((f >> 8) & 0xFF);
  const short r = static_cast<short>((f >> 16) & 0xFF);
  return _mm256_set_epi16(0, r, g, b, 0, r, g, b, 0, r, g, b, 0, r, g, b);
}

// lo: pixels 0, 1, 4, 5; hi: pixels 2, 3, 6, 7 (the unpack order).
VREL_AVX2 void SpreadWeights(__m256i w, __m256i& lo, __m256i& hi) {
  const __m256i both = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
  lo = _mm256_unpacklo_epi32(both, both);
  hi = _mm256_unpackhi_epi32(both, both);
}

VREL_AVX2 __m256i WeightedSum(__m256i s, __m256i d, __m256i wsLo, __m256i wsHi, __m256i wdLo,
                              __m256i wdHi) {
  const __m256i lo = _mm256_add_epi16(MulShr8(WordsLo(s), wsLo), MulShr8(WordsLo(d), wdLo));
  const __m256i hi = _mm256_add_epi16(MulShr8(WordsHi(s), wsHi), MulShr8(WordsHi(d), wdHi));
  return _mm256_packus_epi16(lo, hi);
}

VREL_AVX2 __m256i SourceWeights(__m256i s, __m256i& opaque) {
  const __m256i a = _mm256_srli_epi32(s, 24);
  opaque = _mm256_cmpeq_epi32(a, _mm256_set1_epi32(255));
  return _mm256_sub_epi32(a, opaque);
}

// Inlined into the block loops: a call per eight pixels costs as much as their blend.
[[gnu::always_inline]] VREL_AVX2 inline __m256i AlphaStep(__m256i s, __m256i d) {
  __m256i opaque;
  const __m256i ws = SourceWeights(s, opaque);
  if (_mm256_movemask_epi8(opaque) == -1) return _mm256_and_si256(s, ColourMask());
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(ws, _mm256_setzero_si256())) == -1)
    return _mm256_and_si256(d, ColourMask());
  __m256i wsLo, wsHi;
  SpreadWeights(ws, wsLo, wsHi);
  const __m256i full = _mm256_set1_epi16(256);
  const __m256i wdLo = _mm256_sub_epi16(full, wsLo), wdHi = _mm256_sub_epi16(full, wsHi);
  return _mm256_and_si256(WeightedSum(s, d, wsLo, wsHi, wdLo, wdHi), ColourMask());
}

VREL_AVX2 __m256i Set1(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }

VREL_AVX2 void CopyKey(uint32_t* d, const uint32_t* s, size_t n, uint32_t key) {
  const __m256i k = Set1(key);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = Load(s + i);
    Store(d + i, _mm256_blendv_epi8(sv, Load(d + i), _mm256_cmpeq_epi32(sv, k)));
  }
  Sse2Rows()->copyKey(d + i, s + i, n - i, key);
}

VREL_AVX2 void CopyKeepAlpha(uint32_t* d, const uint32_t* s, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8)
    Store(d + i, _mm256_blendv_epi8(Load(d + i), Load(s + i), ColourMask()));
  Sse2Rows()->copyKeepAlpha(d + i, s + i, n - i);
}

VREL_AVX2 void CopyKeyKeepAlpha(uint32_t* d, const uint32_t* s, size_t n, uint32_t key) {
  const __m256i k = Set1(key);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = Load(s + i);
    const __m256i take = _mm256_andnot_si256(_mm256_cmpeq_epi32(sv, k), ColourMask());
    Store(d + i, _mm256_blendv_epi8(Load(d + i), sv, take));
  }
  Sse2Rows()->copyKeyKeepAlpha(d + i, s + i, n - i, key);
}

VREL_AVX2 void Add(uint32_t* d, const uint32_t* s, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) Store(d + i, _mm256_adds_epu8(Load(s + i), Load(d + i)));
  Sse2Rows()->add(d + i, s + i, n - i);
}

VREL_AVX2 void AddKey(uint32_t* d, const uint32_t* s, size_t n, uint32_t key) {
  const __m256i k = Set1(key);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = Load(s + i);
    const __m256i dv = Load(d + i);
    Store(d + i, _mm256_blendv_epi8(_mm256_adds_epu8(sv, dv), dv, _mm256_cmpeq_epi32(sv, k)));
  }
  Sse2Rows()->addKey(d + i, s + i, n - i, key);
}

VREL_AVX2 void AddConst(uint32_t* d, size_t n, uint32_t colour) {
  const __m256i c = Set1(colour);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) Store(d + i, _mm256_adds_epu8(Load(d + i), c));
  Sse2Rows()->addConst(d + i, n - i, colour);
}

VREL_AVX2 void SubConst(uint32_t* d, size_t n, uint32_t colour) {
  const __m256i c = Set1(colour);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) Store(d + i, _mm256_subs_epu8(Load(d + i), c));
  Sse2Rows()->subConst(d + i, n - i, colour);
}

VREL_AVX2 void Blend(uint32_t* d, const uint32_t* s, size_t n, uint32_t fd, uint32_t fs) {
  const __m256i ws = FactorWords(fs);
  const __m256i wd = FactorWords(fd);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) Store(d + i, WeightedSum(Load(s + i), Load(d + i), ws, ws, wd, wd));
  Sse2Rows()->blend(d + i, s + i, n - i, fd, fs);
}

VREL_AVX2 void BlendKey(uint32_t* d, const uint32_t* s, size_t n, uint32_t fd, uint32_t fs,
                        uint32_t key) {
  const __m256i ws = FactorWords(fs);
  const __m256i wd = FactorWords(fd);
  const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = Load(s + i);
    const __m256i dv = Load(d + i);
    const __m256i blended = WeightedSum(sv, dv, ws, ws, wd, wd);
    Store(d + i, _mm256_blendv_epi8(blended, dv, _mm256_cmpeq_epi32(sv, k)));
  }
  Sse2Rows()->blendKey(d + i, s + i, n - i, fd, fs, key);
}

VREL_AVX2 void Alpha(uint32_t* d, const uint32_t* s, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) Store(d + i, AlphaStep(Load(s + i), Load(d + i)));
  Sse2Rows()->alpha(d + i, s + i, n - i);
}

// The factors of the alpha-weighted blend as words: fs and 255 - fd.
struct BlendAlphaFactors {
  VREL_AVX2 BlendAlphaFactors(uint32_t destFactor, uint32_t sourceFactor)
      : fs(FactorWords(sourceFactor)), fdInv(FactorWords(~destFactor)) {}
  __m256i fs;
  __m256i fdInv;
};

[[gnu::always_inline]] VREL_AVX2 inline __m256i BlendAlphaStep(__m256i sv, __m256i dv, const BlendAlphaFactors& f) {
  const __m256i full = _mm256_set1_epi16(255);
  __m256i opaque;
  __m256i aLo, aHi;
  SpreadWeights(SourceWeights(sv, opaque), aLo, aHi);
  const __m256i wdLo = _mm256_sub_epi16(full, ScaleWeight(aLo, f.fdInv));
  const __m256i wdHi = _mm256_sub_epi16(full, ScaleWeight(aHi, f.fdInv));
  const __m256i out = WeightedSum(sv, dv, ScaleWeight(aLo, f.fs), ScaleWeight(aHi, f.fs), wdLo, wdHi);
  return _mm256_and_si256(out, ColourMask());
}

VREL_AVX2 void BlendAlpha(uint32_t* d, const uint32_t* s, size_t n, uint32_t fd, uint32_t fs) {
  const BlendAlphaFactors f(fd, fs);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) Store(d + i, BlendAlphaStep(Load(s + i), Load(d + i), f));
  Sse2Rows()->blendAlpha(d + i, s + i, n - i, fd, fs);
}

VREL_AVX2 void Fade(uint32_t* d, size_t n, uint32_t ratio) {
  const short r = static_cast<short>(ratio);
  const __m256i w = _mm256_set_epi16(0, r, r, r, 0, r, r, r, 0, r, r, r, 0, r, r, r);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i v = Load(d + i);
    Store(d + i, _mm256_packus_epi16(MulShr8(WordsLo(v), w), MulShr8(WordsHi(v), w)));
  }
  Sse2Rows()->fade(d + i, n - i, ratio);
}

// Eight pixels from places of their own: two at each of a, b, c, d (Pairs), or four at each of a
// and b (Quads), in one vector; and back. Every pixel's operation is its own, so the places only
// have to be apart for what is stored.
VREL_AVX2 inline __m128i Load2(const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
VREL_AVX2 inline __m256i LoadPairs(const uint32_t* a, const uint32_t* b, const uint32_t* c, const uint32_t* d) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi64(Load2(a), Load2(b))),
                                 _mm_unpacklo_epi64(Load2(c), Load2(d)), 1);
}
VREL_AVX2 inline void StorePairs(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d, __m256i v) {
  const __m128i lo = _mm256_castsi256_si128(v), hi = _mm256_extracti128_si256(v, 1);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(a), lo);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(b), _mm_unpackhi_epi64(lo, lo));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(c), hi);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_unpackhi_epi64(hi, hi));
}
VREL_AVX2 inline __m128i Load4(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
VREL_AVX2 inline __m256i LoadQuads(const uint32_t* a, const uint32_t* b) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(Load4(a)), Load4(b), 1);
}
VREL_AVX2 inline void StoreQuads(uint32_t* a, uint32_t* b, __m256i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(a), _mm256_castsi256_si128(v));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm256_extracti128_si256(v, 1));
}

// Two 2 x 2 blocks that share no pixel of the destination, rows dPitch apart.
inline bool Apart(const uint32_t* a, const uint32_t* b, ptrdiff_t dPitch) {
  const ptrdiff_t delta = b - a;
  return delta != 0 && delta != 1 && delta != -1 && (delta < dPitch - 1 || delta > dPitch + 1) &&
         (delta > -dPitch + 1 || delta < -dPitch - 1);
}

// The first n (1..7) pixels of a row through step, in the low lanes of a vector: inline, since
// the blocks of a frame's covered runs end in such pieces by the thousand and a call for each
// costs more than their blend.
[[gnu::always_inline]] VREL_AVX2 inline __m128i LoadQuarter(const uint32_t* p, uint32_t n) {
  if (n >= 4) return Load4(p);
  const __m128i first = n >= 2 ? Load2(p) : _mm_cvtsi32_si128(static_cast<int>(p[0]));
  return n == 3 ? _mm_unpacklo_epi64(first, _mm_cvtsi32_si128(static_cast<int>(p[2]))) : first;
}
[[gnu::always_inline]] VREL_AVX2 inline void StoreQuarter(uint32_t* p, __m128i v, uint32_t n) {
  if (n >= 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
  } else if (n >= 2) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    if (n == 3) p[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(v, v)));
  } else {
    p[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
  }
}
[[gnu::always_inline]] VREL_AVX2 inline __m256i LoadPart(const uint32_t* p, uint32_t n) {
  const __m256i lo = _mm256_zextsi128_si256(LoadQuarter(p, n));
  return n > 4 ? _mm256_inserti128_si256(lo, LoadQuarter(p + 4, n - 4), 1) : lo;
}
template <class Step>
[[gnu::always_inline]] VREL_AVX2 inline void Part(uint32_t* d, const uint32_t* s, uint32_t n, const Step& step) {
  const __m256i v = step(LoadPart(s, n), LoadPart(d, n));
  StoreQuarter(d, _mm256_castsi256_si128(v), n);
  if (n > 4) StoreQuarter(d + 4, _mm256_extracti128_si256(v, 1), n - 4);
}

// A strip two pixels wide and h rows high: four rows a step, then two, then one.
template <class Step>
VREL_AVX2 void PairStrip(uint32_t* d, const uint32_t* s, uint32_t h, ptrdiff_t dPitch, ptrdiff_t sPitch,
                         const Step& step) {
  for (; h >= 4; h -= 4, d += 4 * dPitch, s += 4 * sPitch) {
    StorePairs(d, d + dPitch, d + 2 * dPitch, d + 3 * dPitch,
               step(LoadPairs(s, s + sPitch, s + 2 * sPitch, s + 3 * sPitch),
                    LoadPairs(d, d + dPitch, d + 2 * dPitch, d + 3 * dPitch)));
  }
  if (h >= 2) {
    const __m128i v = _mm256_castsi256_si128(step(_mm256_castsi128_si256(_mm_unpacklo_epi64(Load2(s), Load2(s + sPitch))),
                                                  _mm256_castsi128_si256(_mm_unpacklo_epi64(Load2(d), Load2(d + dPitch)))));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), v);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + dPitch), _mm_unpackhi_epi64(v, v));
    h -= 2, d += 2 * dPitch, s += 2 * sPitch;
  }
  if (h == 1) Part(d, s, 2, step);
}

// A strip four pixels wide: two rows a step.
template <class Step>
VREL_AVX2 void QuadStrip(uint32_t* d, const uint32_t* s, uint32_t h, ptrdiff_t dPitch, ptrdiff_t sPitch,
                         const Step& step) {
  for (; h >= 2; h -= 2, d += 2 * dPitch, s += 2 * sPitch)
    StoreQuads(d, d + dPitch, step(LoadQuads(s, s + sPitch), LoadQuads(d, d + dPitch)));
  if (h == 1) Part(d, s, 4, step);
}

// step over every pixel of the blocks, in their order, eight pixels a step where the pieces allow:
// a block is drawn as strips eight, four, two and one pixel wide (its pixels are its own, so the
// order within it does not matter), and a 2 x 2 block with the next one when that one is a 2 x 2
// block apart from it (where they overlap, the later must see what the earlier drew).
template <class Step>
VREL_AVX2 void Blocks(const Block* blocks, size_t count, ptrdiff_t dPitch, ptrdiff_t sPitch, const Step& step) {
  const Block* const end = blocks + count;
  for (const Block* b = blocks; b != end; ++b) {
    uint32_t* const d = b->d;
    const uint32_t* const s = b->s;
    const uint32_t w = b->w, h = b->h;
    if (w == 2 && h == 2 && b + 1 != end && b[1].w == 2 && b[1].h == 2 && Apart(d, b[1].d, dPitch)) {
      uint32_t* e = b[1].d;
      const uint32_t* t = b[1].s;
      StorePairs(d, d + dPitch, e, e + dPitch,
                 step(LoadPairs(s, s + sPitch, t, t + sPitch), LoadPairs(d, d + dPitch, e, e + dPitch)));
      ++b;
      continue;
    }
    if (h == 1) {
      // A run of a row (a frame's covered runs are most of them): eight pixels a step, the end in
      // one more.
      uint32_t i = 0;
      for (; i + 8 <= w; i += 8) Store(d + i, step(Load(s + i), Load(d + i)));
      if (i < w) Part(d + i, s + i, w - i, step);
      continue;
    }
    uint32_t x = 0;
    if (w >= 8) {
      uint32_t* dr = d;
      const uint32_t* sr = s;
      for (uint32_t y = 0; y < h; ++y, dr += dPitch, sr += sPitch)
        for (uint32_t i = 0; i + 8 <= w; i += 8) Store(dr + i, step(Load(sr + i), Load(dr + i)));
      x = w & ~7u;
    }
    if (w - x >= 4) {
      QuadStrip(d + x, s + x, h, dPitch, sPitch, step);
      x += 4;
    }
    if (w - x >= 2) {
      PairStrip(d + x, s + x, h, dPitch, sPitch, step);
      x += 2;
    }
    if (w - x == 1) {
      uint32_t* dr = d + x;
      const uint32_t* sr = s + x;
      for (uint32_t y = 0; y < h; ++y, dr += dPitch, sr += sPitch) Part(dr, sr, 1, step);
    }
  }
}

struct AlphaOp {
  VREL_AVX2 __m256i operator()(__m256i s, __m256i d) const { return AlphaStep(s, d); }
};

struct BlendAlphaOp {
  VREL_AVX2 BlendAlphaOp(uint32_t destFactor, uint32_t sourceFactor) : f(destFactor, sourceFactor) {}
  VREL_AVX2 __m256i operator()(__m256i s, __m256i d) const { return BlendAlphaStep(s, d, f); }
  BlendAlphaFactors f;
};

VREL_AVX2 void AlphaBlocks(const Block* blocks, size_t count, ptrdiff_t dPitch, ptrdiff_t sPitch) {
  Blocks(blocks, count, dPitch, sPitch, AlphaOp{});
}

VREL_AVX2 void BlendAlphaBlocks(const Block* blocks, size_t count, ptrdiff_t dPitch, ptrdiff_t sPitch, uint32_t fd,
                                uint32_t fs) {
  Blocks(blocks, count, dPitch, sPitch, BlendAlphaOp(fd, fs));
}

}  // namespace

const RowKernels* Avx2Rows() {
  if (!__builtin_cpu_supports("avx2")) return nullptr;
  static const RowKernels rows = [] {
    RowKernels r = *Sse2Rows();
    r.name = "avx2";
    r.copyKey = CopyKey;
    r.copyKeepAlpha = CopyKeepAlpha;
    r.copyKeyKeepAlpha = CopyKeyKeepAlpha;
    r.add = Add;
    r.addKey = AddKey;
    r.addConst = AddConst;
    r.subConst = SubConst;
    r.blend = Blend;
    r.blendKey = BlendKey;
    r.alpha = Alpha;
    r.blendAlpha = BlendAlpha;
    r.fade = Fade;
    r.alphaBlocks = AlphaBlocks;
    r.blendAlphaBlocks = BlendAlphaBlocks;
    return r;
  }();
  return &rows;
}

}  // namespace blit_rows

#else

namespace blit_rows {
const RowKernels* Avx2Rows() { return nullptr; }
}  // namespace blit_rows

#endif
