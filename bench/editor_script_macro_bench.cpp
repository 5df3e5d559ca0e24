// JavaScript macros against the same work done by direct calls: a document of 100,000 generated
// Shift-JIS lines in an 80 x 50 pane of the text type (without a window the pane paints what a
// command invalidates at once, so each InsText includes its painting).
//
// - BM_ScriptMacro: one iteration is a macro that reads each of the 100,000 lines with GetLineStr
//   and then makes 10,000 InsText("x") calls at the start of a line, run through the script engine
//   (a fresh engine, the Editor object, the script). Baseline in the same iteration, on a second
//   pane over the same text: EvaluateMacroFunction for the 100,000 lines and RunMacroCommand for the
//   10,000 insertions. Goal: within 3x of the baseline.
// - BM_ScriptStart: Execute of a script with one empty statement: the time from Execute to the
//   script's first statement and back (engine, Editor object, the watch for quit signals).
// Reported time: the script's; counters: both and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/editor_bench_pane.h"
#include "bench/editor_bench_text.h"
#include "editor/script_macros/script_macro_mgr.h"
#include "editor/view/macros/macro_command.h"
#include "editor/view/macros/macro_function.h"
#include "platform/window/gui_app.h"

namespace {

constexpr int kLines = 100000;
constexpr int kInserts = 10000;
constexpr int kTextType = 1;
constexpr int kGetLineStr = 40004;
constexpr int kInsText = 30606;

const char kMacro[] =
    "for (let i = 1; i <= 100000; i++) GetLineStr(i);\n"
    "for (let k = 0; k < 10000; k++) InsText('x');\n";

// A pane over the generated text.
struct Pane {
  explicit Pane(const char* stem) : pane(stem, kTextType) {
    EditorBenchLines lines;
    for (int i = 0; i < kLines; ++i) pane.AppendLine(lines.Next());
    pane.Show();
  }
  // The caret to the start of a display line.
  void GoTo(int line) { pane.view->PlaceCursor(0, line, true, 20); }
  EditorBenchPane pane;
};

// A script engine loaded with a source written to a file of its own.
std::unique_ptr<CMacroManagerBase> LoadedScript(const char* source) {
  char path[] = "/tmp/vrel-script-bench-XXXXXX.js";
  const int fd = ::mkstemps(path, 3);
  if (fd < 0) return nullptr;
  const std::string text(source);
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  std::unique_ptr<CMacroManagerBase> engine = CreateScriptMacroManager("js");
  const bool loaded = written && engine->LoadFile(nullptr, path);
  ::unlink(path);
  return loaded ? std::move(engine) : nullptr;
}

void DirectCalls(CEditView& view) {
  MacroValue result;
  for (int i = 1; i <= kLines; ++i) {
    const MacroValue arg(i);
    EvaluateMacroFunction(&view, kGetLineStr, std::span<const MacroValue>(&arg, 1), &result);
  }
  const char* const args[] = {"x"};
  for (int k = 0; k < kInserts; ++k) RunMacroCommand(&view, kInsText, args, 1);
}

void BM_ScriptMacro(benchmark::State& state) {
  platform::EnsureGuiApp();  // the script engine runs inside the program's application
  static Pane* direct = new Pane("CEditView-script-bench-direct");
  static Pane* scripted = new Pane("CEditView-script-bench-script");
  if (!direct->pane.Ready() || !scripted->pane.Ready()) {
    state.SkipWithError("the pane could not be set up (font or size)");
    return;
  }
  std::unique_ptr<CMacroManagerBase> macro = LoadedScript(kMacro);
  if (!macro) {
    state.SkipWithError("the macro could not be written and loaded");
    return;
  }
  double directMs = 0;
  double scriptMs = 0;
  int line = 0;
  for (auto _ : state) {
    line += 7;
    direct->GoTo(line);
    scripted->GoTo(line);
    const auto t0 = std::chrono::steady_clock::now();
    DirectCalls(*direct->pane.view);
    const auto t1 = std::chrono::steady_clock::now();
    macro->Execute(scripted->pane.view.get());
    const auto t2 = std::chrono::steady_clock::now();
    directMs += ElapsedMs(t0, t1);
    scriptMs += ElapsedMs(t1, t2);
    state.SetIterationTime(ElapsedMs(t1, t2) / 1000.0);
  }
  if (direct->pane.Bytes() != scripted->pane.Bytes()) state.SkipWithError("the macro did not do what the calls did");
  const double n = static_cast<double>(state.iterations());
  if (n == 0 || directMs <= 0) return;
  state.counters["script_ms"] = scriptMs / n;
  state.counters["baseline_ms"] = directMs / n;
  state.counters["script_over_baseline"] = scriptMs / directMs;
}
BENCHMARK(BM_ScriptMacro)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScriptStart(benchmark::State& state) {
  platform::EnsureGuiApp();
  static Pane* pane = new Pane("CEditView-script-bench-start");
  std::unique_ptr<CMacroManagerBase> macro = LoadedScript(";");
  if (!macro) {
    state.SkipWithError("the macro could not be written and loaded");
    return;
  }
  for (auto _ : state) macro->Execute(pane->pane.view.get());
}
BENCHMARK(BM_ScriptStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
