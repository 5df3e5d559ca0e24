// Loading and wrapping a document: CDocLineMgr::LoadFromFile in Shift-JIS of the generated text
// (see editor_bench_text.h) warm in the page cache, then CWrapLineMgr::RewrapAll at width 80 with
// the line-breaking rules and comment and string colouring on. The baseline, timed in the same
// iteration, is what any loader must do at least: read() the same file into fresh memory and split
// it into lines with memchr. Each iteration starts from memory as a fresh process has it, so the
// page faults are in both (and counted). Reported time: load and wrap; counters: each part, the
// baseline, the ratios (also of the processor time, which a shared machine disturbs less) and the
// page faults of each, and the first iteration's load and wrap apart (first_*). Goal: load and
// wrap under 3 times the baseline.
// The UTF-8 copy of the text is loaded the same way, to show what converting every line costs.
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <string>

#include "bench/editor_bench_text.h"
#include "editor/foundation/text/char_codes.h"
#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/wrap_line_mgr.h"

namespace {

const EditorBenchFile& SjisFile() {
  static const EditorBenchFile file(EditorBenchText());
  return file;
}

std::string Utf8Copy() {
  CMemory m(EditorBenchText().data(), static_cast<int>(EditorBenchText().size()));
  m.SJIStoUTF8();
  return std::string(m.GetPtr(), m.GetLength());
}

const EditorBenchFile& Utf8File() {
  static const EditorBenchFile file(Utf8Copy());
  return file;
}

void LoadAndWrap(benchmark::State& state, const EditorBenchFile& file, int code) {
  const auto type = MakeEditorBenchWrapType();
  double baselineTotal = 0;
  double loadTotal = 0;
  double wrapTotal = 0;
  int64_t baselineFaults = 0;
  int64_t loadFaults = 0;
  int64_t wrapFaults = 0;
  double baselineCpu = 0;
  double ownCpu = 0;
  int64_t lines = 0;
  int64_t displayLines = 0;
  // The first iteration apart: the only one whose memory is as fresh as an editor's that has just
  // started, and on some machines fresh memory costs several times what memory given back does.
  double firstBaseline = 0;
  double firstLoad = 0;
  double firstWrap = 0;
  for (auto _ : state) {
    const int64_t f0 = EditorBenchPageFaults();
    const double c0 = ThreadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    const int64_t split = EditorBenchReadAndSplitFresh(file.path());
    const auto t1 = std::chrono::steady_clock::now();
    const double c1 = ThreadCpuMs();
    const int64_t f1 = EditorBenchPageFaults();
    auto doc = std::make_unique<CDocLineMgr>();
    bool bom = false;
    const bool loaded = doc->LoadFromFile(file.path().c_str(), nullptr, nullptr, code, nullptr, false, &bom);
    const auto t2 = std::chrono::steady_clock::now();
    const int64_t f2 = EditorBenchPageFaults();
    auto wrap = std::make_unique<CWrapLineMgr>();
    wrap->Attach(doc.get());
    const bool wrapped = wrap->SetWrapSettings(true, nullptr, *type);
    const auto t3 = std::chrono::steady_clock::now();
    const double c3 = ThreadCpuMs();
    const int64_t f3 = EditorBenchPageFaults();
    if (!loaded || !wrapped || doc->GetLineCount() != split) {
      state.SkipWithError("the load or the wrap failed, or the lines differ from the file's");
      break;
    }
    baselineTotal += ElapsedMs(t0, t1);
    loadTotal += ElapsedMs(t1, t2);
    wrapTotal += ElapsedMs(t2, t3);
    baselineCpu += c1 - c0;
    ownCpu += c3 - c1;
    baselineFaults += f1 - f0;
    loadFaults += f2 - f1;
    wrapFaults += f3 - f2;
    state.SetIterationTime(ElapsedMs(t1, t3) / 1000.0);
    if (firstBaseline == 0) {
      firstBaseline = ElapsedMs(t0, t1);
      firstLoad = ElapsedMs(t1, t2);
      firstWrap = ElapsedMs(t2, t3);
    }
    lines = doc->GetLineCount();
    displayLines = wrap->GetLineCount();
    // Each iteration starts from a heap as a fresh process has it: what was freed is given back.
    wrap.reset();
    doc.reset();
    ::malloc_trim(0);
  }
  const double n = static_cast<double>(state.iterations());
  if (n == 0 || baselineTotal <= 0) return;
  state.counters["baseline_ms"] = baselineTotal / n;
  state.counters["load_ms"] = loadTotal / n;
  state.counters["wrap_ms"] = wrapTotal / n;
  state.counters["load_over_baseline"] = loadTotal / baselineTotal;
  state.counters["load_and_wrap_over_baseline"] = (loadTotal + wrapTotal) / baselineTotal;
  state.counters["load_and_wrap_cpu_over_baseline_cpu"] = ownCpu / baselineCpu;
  state.counters["first_load_ms"] = firstLoad;
  state.counters["first_wrap_ms"] = firstWrap;
  if (firstBaseline > 0) state.counters["first_load_and_wrap_over_baseline"] = (firstLoad + firstWrap) / firstBaseline;
  state.counters["baseline_faults"] = static_cast<double>(baselineFaults) / n;
  state.counters["load_faults"] = static_cast<double>(loadFaults) / n;
  state.counters["wrap_faults"] = static_cast<double>(wrapFaults) / n;
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["display_lines"] = static_cast<double>(displayLines);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(EditorBenchText().size()));
}

void LoadAndWrapSjis(benchmark::State& state) { LoadAndWrap(state, SjisFile(), kCodeSjis); }
void LoadAndWrapUtf8(benchmark::State& state) { LoadAndWrap(state, Utf8File(), kCodeUtf8); }

BENCHMARK(LoadAndWrapSjis)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LoadAndWrapUtf8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
