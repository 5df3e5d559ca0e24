// The editor's text: character-code conversions of 100 MB against glibc iconv between the same
// codes on the same text, code detection of 32 KB blocks (and grep's question whether one is
// Shift-JIS) beside one memchr pass, and document-line access beside walking the list's links.
// VREL_BENCH_MB sets the conversion size (default 100).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <random>
#include <string>
#include <vector>

#include "bench/editor_bench_text.h"
#include "editor/foundation/text/char_codes.h"
#include "editor/foundation/text/code_detect.h"
#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/memory.h"

namespace {

// Lines of kanji, hiragana, katakana, half-width katakana and ASCII, ending in CR LF.
std::string MakeSjis(size_t bytes) {
  // The fixed seed makes every run build the same text. Each line holds 20 to 79 characters; of
  // every ten draws of kind, four give a two-byte kanji, two hiragana, one katakana, one a
  // one-byte half-width katakana and two an ASCII letter.
  std::mt19937 rng(932);
  std::string text;
  // The loop stops only after the line that crosses `bytes`. A line is at most 79 two-byte
  // characters plus CR LF, which is 160 bytes, so the extra 256 covers that overshoot without a
  // reallocation.
  text.reserve(bytes + 256);
  while (text.size() < bytes) {
    const int chars = 20 + static_cast<int>(rng() % 60);
    for (int i = 0; i < chars; ++i) {
      const unsigned kind = rng() % 10;
      if (kind < 4) {  // kanji of the first level: lead 0x88 (from trail 0x9F) to 0x98
        const unsigned lead = 0x89 + rng() % 15;
        // The trail byte skips 0x7F. A draw of 63 gives 0x7F, which is bumped to 0x80, and the
        // largest draw, 187, gives 0xFB, which is bumped to 0xFC.
        unsigned trail = 0x40 + rng() % 188;
        if (trail >= 0x7F) ++trail;
        text += static_cast<char>(lead);
        text += static_cast<char>(trail);
      } else if (kind < 6) {  // hiragana
        text += '\x82';
        text += static_cast<char>(0x9F + rng() % 83);
      } else if (kind < 7) {  // katakana
        unsigned trail = 0x40 + rng() % 86;
        if (trail >= 0x7F) ++trail;
        text += '\x83';
        text += static_cast<char>(trail);
      } else if (kind < 8) {  // half-width katakana
        text += static_cast<char>(0xA6 + rng() % 58);
      } else {
        text += static_cast<char>('a' + rng() % 26);
      }
    }
    text += "\r\n";
  }
  return text;
}

const std::string& Sjis() {
  // The text is built on the first call and shared by every conversion and detection benchmark, so
  // its cost falls outside their timing.
  static const std::string text = MakeSjis(EditorBenchTextBytes());
  return text;
}

using Step = int (*)(CMemory&);

// The text in another code, made once by the editor's own conversion.
const std::string& Encoded(Step toCode) {
  // The cache is keyed by the conversion's function pointer, so each Step converts the Shift-JIS
  // text only once however many benchmarks ask for it.
  static std::vector<std::pair<Step, std::string>> cache;
  for (const auto& [convert, text] : cache) {
    if (convert == toCode) return text;
  }
  // The conversion works in place on this copy, and its result is read back through View().
  CMemory m(Sjis().data(), static_cast<int>(Sjis().size()));
  toCode(m);
  cache.emplace_back(toCode, std::string(m.View()));
  return cache.back().second;
}

// Both sides convert without a fresh block, as a file is read or written through one working
// buffer: ours as RunInGrownBuffer does, iconv into one output block made and touched before its
// loop.
void RunOurs(benchmark::State& state, const std::string& input, Step convert) { RunInGrownBuffer(state, input, convert); }

void RunIconv(benchmark::State& state, const std::string& input, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("iconv cannot convert between these codes");
    return;
  }
  // The output holds four bytes per input byte plus 64 for the closing sequence, and it is
  // allocated once outside the loop so no iteration pays for a new block.
  std::vector<char> out(input.size() * 4 + 64);
  for (auto _ : state) {
    // This resets the shift state, so a stateful code such as ISO-2022-JP starts each iteration as
    // the first one did.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* ip = const_cast<char*>(input.data());
    size_t il = input.size();
    char* op = out.data();
    size_t ol = out.size();
    // iconv returns (size_t)-1 on a sequence it cannot convert or that is cut short; the benchmark
    // then stops, since its timing would cover only part of the text.
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
      state.SkipWithError("iconv stopped on the text");
      break;
    }
    // This flush writes any closing shift sequence, so a stateful output is complete, as it would
    // be in a written file.
    iconv(cd, nullptr, nullptr, &op, &ol);
    benchmark::DoNotOptimize(out.data());
  }
  iconv_close(cd);
  // The throughput is counted in input bytes, the same measure RunOurs sees for the same input.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}

struct Pair {
  const char* name;
  const char* iconvName;
  Step from;  // Shift-JIS to the code
  Step to;    // the code to Shift-JIS
};

// The middle field is the iconv name compared against CP932 on the same text.
const Pair kPairs[] = {
    {"UTF8", "UTF-8", [](CMemory& m) { return m.SJIStoUTF8(); }, [](CMemory& m) { return m.UTF8toSJIS(); }},
    {"UTF16LE", "UTF-16LE", [](CMemory& m) { return m.SJIStoUNICODE(); }, [](CMemory& m) { return m.UNICODEtoSJIS(); }},
    {"EUC", "EUC-JP-MS", [](CMemory& m) { return m.SJIStoEUC(); }, [](CMemory& m) { return m.EUCtoSJIS(); }},
    {"JIS", "ISO-2022-JP-3", [](CMemory& m) { return m.SJIStoJIS(); }, [](CMemory& m) { return m.JIStoSJIS(false); }},
};

void RegisterConversions() {
  for (const Pair& p : kPairs) {
    // These names pair as "Sjis_to_UTF8/ours" and "Sjis_to_UTF8/iconv", one line each in the
    // report.
    benchmark::RegisterBenchmark((std::string("Sjis_to_") + p.name + "/ours").c_str(),
                                 [p](benchmark::State& s) { RunOurs(s, Sjis(), p.from); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark((std::string("Sjis_to_") + p.name + "/iconv").c_str(),
                                 [p](benchmark::State& s) { RunIconv(s, Sjis(), p.iconvName, "CP932"); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    // The reverse direction reads text made by the editor's own forward conversion, so ours and
    // iconv both decode the same bytes.
    benchmark::RegisterBenchmark((std::string(p.name) + "_to_Sjis/ours").c_str(),
                                 [p](benchmark::State& s) { RunOurs(s, Encoded(p.from), p.to); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark((std::string(p.name) + "_to_Sjis/iconv").c_str(),
                                 [p](benchmark::State& s) { RunIconv(s, Encoded(p.from), "CP932", p.iconvName); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
}

// Code detection of one 32 KB block of each code, beside one memchr pass over the same block.
void RegisterDetection() {
  constexpr size_t kBlock = 32768;
  using Convert = int (CMemory::*)();
  const std::pair<const char*, Convert> codes[] = {
      {"SJIS", nullptr},
      {"EUC", &CMemory::SJIStoEUC},
      {"JIS", &CMemory::SJIStoJIS},
      {"UTF8", &CMemory::SJIStoUTF8},
      {"UTF7", &CMemory::SJIStoUTF7},
      {"UTF16LE", &CMemory::SJIStoUNICODE},
  };
  for (const auto& code : codes) {
    const Convert convert = code.second;
    benchmark::RegisterBenchmark((std::string("DetectCode/") + code.first).c_str(), [convert](benchmark::State& s) {
      // Only the first kBlock bytes of Shift-JIS are taken. A null conversion leaves them as
      // Shift-JIS; any other rewrites them in the named code.
      CMemory m(Sjis().data(), static_cast<int>(kBlock));
      if (convert) (m.*convert)();
      // substr keeps at most kBlock bytes, so a block whose conversion grew is cut back to the
      // same size for every code.
      const std::string block(m.View().substr(0, kBlock));
      for (auto _ : s) benchmark::DoNotOptimize(CMemory::DetectCode(block.data(), static_cast<int>(block.size())));
      s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * static_cast<int64_t>(block.size()));
    })->Unit(benchmark::kMicrosecond);
  }
  // What grep asks of each file's first block with code 99: whether it reads as Shift-JIS.
  benchmark::RegisterBenchmark("DetectsAsSjis/SJIS", [](benchmark::State& s) {
    const std::string block = Sjis().substr(0, kBlock);
    for (auto _ : s) benchmark::DoNotOptimize(DetectsAsSjis(block.data(), static_cast<int>(block.size())));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * static_cast<int64_t>(block.size()));
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("DetectCode/memchr_baseline", [](benchmark::State& s) {
    const std::string block = Sjis().substr(0, kBlock);
    // The generated text never holds a zero byte, so memchr scans the whole block and returns
    // null. This gives the cost of one plain pass.
    for (auto _ : s) benchmark::DoNotOptimize(std::memchr(block.data(), 0, block.size()));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * static_cast<int64_t>(block.size()));
  })->Unit(benchmark::kMicrosecond);
}

constexpr int kLines = 1'000'000;

// The document is built once on the heap and shared by the three access benchmarks below.
CDocLineMgr& Document() {
  static CDocLineMgr* doc = [] {
    auto* d = new CDocLineMgr;
    // 14 is the length of "line of text\r\n", that is 12 characters plus CR LF.
    for (int i = 0; i < kLines; ++i) d->AppendLine("line of text\r\n", 14, 1);
    return d;
  }();
  return *doc;
}

void BM_AppendLine(benchmark::State& state) {
  for (auto _ : state) {
    // The document goes out of scope inside the loop, so freeing its million lines is timed along
    // with appending them.
    CDocLineMgr doc;
    for (int i = 0; i < kLines; ++i) doc.AppendLine("line of text\r\n", 14, 1);
    benchmark::DoNotOptimize(doc.GetLineCount());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_AppendLine)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GetLineInOrder(benchmark::State& state) {
  CDocLineMgr& doc = Document();
  for (auto _ : state) {
    int64_t total = 0;
    // Summing the line-end codes makes each GetLine result used, so the loop cannot be dropped.
    // The same sum in BM_WalkLinksBaseline makes the two comparable.
    for (int i = 0; i < kLines; ++i) total += doc.GetLine(i)->m_cLineEnd.GetCode();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_GetLineInOrder)->Unit(benchmark::kMillisecond);

void BM_WalkLinksBaseline(benchmark::State& state) {
  CDocLineMgr& doc = Document();
  for (auto _ : state) {
    int64_t total = 0;
    for (CDocLine* line = doc.GetFirstLine(); line; line = line->m_pNext) total += line->m_cLineEnd.GetCode();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_WalkLinksBaseline)->Unit(benchmark::kMillisecond);

void BM_GetLine50FromRandomStart(benchmark::State& state) {
  CDocLineMgr& doc = Document();
  std::mt19937 rng(50);
  for (auto _ : state) {
    // start runs from 0 to kLines - 51, so the last index read, start + 49, is always a valid
    // line. The fixed seed repeats the same starts on every run.
    const int start = static_cast<int>(rng() % (kLines - 50));
    int64_t total = 0;
    for (int i = start; i < start + 50; ++i) total += doc.GetLine(i)->m_cLineEnd.GetCode();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_GetLine50FromRandomStart)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The runtime-registered benchmarks are added before the run, so the filter flags select them
  // along with those declared by BENCHMARK.
  RegisterConversions();
  RegisterDetection();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
