// The outside programs' hot paths, each against a baseline in the same run:
// - diff marks end to end (spawn, read, parse, mark) on two 100,000-line files with 1% of lines
//   changed, against the diff program alone with its output read from the pipe and dropped;
// - 20 MB of UTF-8 through the command runner (detection, conversion, whole pieces) into a
//   counting sink, against a plain read of the same pipe and one conversion of the whole output.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/program_output.h"
#include "editor/view/tools/diff_tool.h"
#include "editor/view/tools/external_command.h"
#include "platform/window/gui_app.h"
#include "platform/desktop/outside_program.h"
#include "tests/scoped_temp_dir.h"

namespace {

struct DiffFiles {
  DiffFiles() {
    std::string a, b;
    for (int i = 0; i < 100000; ++i) {
      const std::string line = "line " + std::to_string(i) + " of the text that the comparison reads\r\n";
      a += line;
      // i % 100 == 37 holds for 1,000 of the 100,000 lines (37, 137, …, 99,937), so b differs from
      // a on 1% of its lines.
      b += i % 100 == 37 ? "changed " + line : line;
    }
    dir.Write("a.txt", a);
    dir.Write("b.txt", b);
    // A document with as many lines as the files, for RunDiffProgram to put its marks on.
    for (int i = 0; i < 100000; ++i) lines.AppendLine("x\r\n", 3, 1);
  }
  ScopedTempDir dir;
  CDocLineMgr lines;
};

// The function-local static writes the files once, on the first call before any timing loop, and
// both diff benchmarks share them until the program ends.
DiffFiles& Files() {
  static DiffFiles files;
  return files;
}

void BM_DiffMarks(benchmark::State& state) {
  DiffFiles& f = Files();
  const auto programs = platform::SystemOutsidePrograms();
  const std::string program = FindDiffProgram("");
  int marks = 0;
  for (auto _ : state) {
    const DiffRunResult result = RunDiffProgram(program, f.dir.File("b.txt"), f.dir.File("a.txt"), 0, *programs, f.lines);
    marks = result.marks;
  }
  // The files never change, so the last iteration's mark count stands for every iteration.
  state.counters["marks"] = marks;
}
BENCHMARK(BM_DiffMarks)->Unit(benchmark::kMillisecond);

void BM_DiffProgramAlone(benchmark::State& state) {
  DiffFiles& f = Files();
  const auto programs = platform::SystemOutsidePrograms();
  platform::ProgramRequest request;
  request.program = FindDiffProgram("");
  // "--" ends option parsing, so diff reads the paths only as files.
  request.arguments = {"--", f.dir.File("a.txt"), f.dir.File("b.txt")};
  request.environment = {"LC_ALL=C"};
  std::string sink;
  for (auto _ : state) {
    auto child = programs->Start(request, nullptr);
    for (;;) {
      // Poll first, then read: a read that returned bytes loops again, and the loop ends only when
      // a read yields nothing after the child has ended, so output written just before exit is
      // still drained.
      const auto polled = child->Poll(std::chrono::milliseconds(20));
      // The output is dropped each round, so the baseline keeps no text, just as a pipe reader
      // that discards would.
      sink.clear();
      if (child->Read(&sink) > 0) continue;
      if (polled == platform::RunningProgram::PollResult::kEnded) break;
    }
  }
}
BENCHMARK(BM_DiffProgramAlone)->Unit(benchmark::kMillisecond);

struct Utf8File {
  Utf8File() {
    std::string text;
    const std::string line = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99 output line of a tool\n";
    while (text.size() < 20u << 20) text += line;
    dir.Write("out.txt", text);
  }
  ScopedTempDir dir;
};

Utf8File& Output() {
  static Utf8File file;
  return file;
}

// Counts bytes and Print calls only, keeping no text, so the timing shows the runner's work and
// not a buffer's growth.
class CountingSink final : public ICommandOutput {
 public:
  void Print(std::string_view text) override {
    bytes += text.size();
    ++pieces;
  }
  void ActivateOutput() override {}
  size_t bytes = 0;
  size_t pieces = 0;
};

void BM_RunnerUtf8(benchmark::State& state) {
  platform::EnsureGuiApp();
  Utf8File& f = Output();
  const auto programs = platform::SystemOutsidePrograms();
  ExternalCommandRequest request;
  request.arguments = {"cat", f.dir.File("out.txt")};
  request.capture = true;
  CountingSink sink;
  for (auto _ : state) {
    // A fresh sink each iteration, so the pieces counter reports one run.
    sink = CountingSink();
    RunExternalCommandWith(request, *programs, sink);
  }
  state.counters["pieces"] = static_cast<double>(sink.pieces);
  // Uses the nominal 20 << 20 bytes per iteration, not the file's exact size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (20 << 20));
}
BENCHMARK(BM_RunnerUtf8)->Unit(benchmark::kMillisecond);

void BM_PlainReadAndOneConversion(benchmark::State& state) {
  Utf8File& f = Output();
  const auto programs = platform::SystemOutsidePrograms();
  platform::ProgramRequest request;
  request.program = "cat";
  request.arguments = {f.dir.File("out.txt")};
  for (auto _ : state) {
    auto child = programs->Start(request, nullptr);
    std::string all;
    for (;;) {
      const auto polled = child->Poll(std::chrono::milliseconds(20));
      // The whole output accumulates here and is converted once, after the child has ended.
      if (child->Read(&all) > 0) continue;
      if (polled == platform::RunningProgram::PollResult::kEnded) break;
    }
    // DoNotOptimize keeps the conversion's result from being optimized away.
    benchmark::DoNotOptimize(ProgramOutputToSjis(all));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (20 << 20));
}
BENCHMARK(BM_PlainReadAndOneConversion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
