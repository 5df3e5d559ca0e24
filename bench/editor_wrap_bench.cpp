// Wrapping a large document: RewrapAll at width 80 with the word, line-head, line-end and hanging
// rules and comment and string colouring on, over generated Shift-JIS text (see
// editor_bench_text.h) held in document lines: the text as it is, and the same kind of text with
// nearly half its lines inside block comments. The baseline, timed in the same iteration, is what
// any loader must do at least: read() the file from the page cache into fresh memory and split it
// into lines with memchr. Reported time: the wrap; counters: both, their ratio, the page faults of
// each and the lines made.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/editor_bench_text.h"
#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/wrap_line_mgr.h"

namespace {

// The text, as a file and as document lines cut after each LF (its line ends are all CR LF).
struct WrapInput {
  explicit WrapInput(bool docComments)
      : text(docComments ? MakeEditorBenchText(EditorBenchTextBytes(), true) : EditorBenchText()), file(text) {
    const auto t0 = std::chrono::steady_clock::now();
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      const char* next = nl ? nl + 1 : end;
      const bool crlf = nl && nl > p && nl[-1] == '\r';
      doc.AppendLine(p, static_cast<int>(next - p), crlf ? CLineEnd::CRLF : nl ? CLineEnd::LF : CLineEnd::NONE);
      p = next;
    }
    appendMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  const std::string text;
  const EditorBenchFile file;
  CDocLineMgr doc;
  double appendMs = 0;
};

void RewrapAll(benchmark::State& state, bool docComments) {
  const auto input = std::make_unique<WrapInput>(docComments);
  CDocLineMgr& doc = input->doc;
  const std::string& path = input->file.path();
  const double loadMs = input->appendMs;
  if (EditorBenchReadAndSplitFresh(path) != doc.GetLineCount()) {
    state.SkipWithError("the file and the document lines differ");
    return;
  }
  CWrapLineMgr wrap;
  wrap.Attach(&doc);
  wrap.SetWrapSettings(false, nullptr, *MakeEditorBenchWrapType());
  double baselineTotal = 0;
  double wrapTotal = 0;
  int64_t baselineFaults = 0;
  int64_t wrapFaults = 0;
  for (auto _ : state) {
    wrap.FreeAllLines();
    wrap.ResetList();
    const int64_t f0 = EditorBenchPageFaults();
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(EditorBenchReadAndSplitFresh(path));
    const auto t1 = std::chrono::steady_clock::now();
    const int64_t f1 = EditorBenchPageFaults();
    wrap.RewrapAll(nullptr);
    const auto t2 = std::chrono::steady_clock::now();
    const int64_t f2 = EditorBenchPageFaults();
    baselineTotal += ElapsedMs(t0, t1);
    wrapTotal += ElapsedMs(t1, t2);
    baselineFaults += f1 - f0;
    wrapFaults += f2 - f1;
    state.SetIterationTime(ElapsedMs(t1, t2) / 1000.0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["baseline_ms"] = baselineTotal / n;
  state.counters["wrap_ms"] = wrapTotal / n;
  state.counters["wrap_over_baseline"] = wrapTotal / baselineTotal;
  state.counters["baseline_faults"] = static_cast<double>(baselineFaults) / n;
  state.counters["wrap_faults"] = static_cast<double>(wrapFaults) / n;
  state.counters["append_lines_ms"] = loadMs;
  state.counters["lines"] = doc.GetLineCount();
  state.counters["display_lines"] = wrap.GetLineCount();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input->text.size()));
}
void BM_RewrapAll(benchmark::State& state) { RewrapAll(state, false); }
void BM_RewrapAllDocComments(benchmark::State& state) { RewrapAll(state, true); }

BENCHMARK(BM_RewrapAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RewrapAllDocComments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
