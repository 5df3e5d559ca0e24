// Grep over a generated tree: RunGrep into a result document in a window-free pane, beside GNU grep
// -rn over the same tree in the same run (LC_ALL=C, started with posix_spawn, its output into a
// pipe that the benchmark reads and drops, timed from its start to its exit). Into /dev/null GNU
// grep would stop at a file's first match, as -q does; into a pipe it produces every line, as
// RunGrep does. The trees: the text of editor_bench_text.h, about 200 MB (VREL_BENCH_GREP_MB sets
// the size for quicker runs), cut at line ends into 5,000 files in three folder levels, written
// once per run into a temporary folder, read once so that every run finds it in the page cache,
// and removed at the end. In the first, one line in about 33 starts with the word "zqhit", which
// makes some 100,000 hits in the 200 MB tree; the other keys have few hits there. The second, the
// many-hits tree, plants kanji pairs and an ASCII word in one line of 48, so that each of its
// keys hits 22,000 to 44,000 lines: there the costs of each hit (its line's output, its column,
// the result document) count as much as the search.
//
// Each iteration runs both, one after the other. The counters are medians over the iterations,
// each ratio with its spread (the lowest and the highest of the iterations): own_cpu_ms (the
// processor time of RunGrep's thread) against grep_cpu_ms (grep's user and system time), own_ms
// against grep_ms (the clock). On a shared machine the processor times are what to compare.
//
// Goal: no slower than grep for a literal (code 0, output lines, style 1), a Shift-JIS literal
// (also with code 99, each file's code detected), a regular expression and whole words, in both
// trees. Reported too: case ignored and the literal with 100,000 hits. Whole words: grep -w in the
// C locale takes a kanji's trail byte that is a letter for a part of the word, so it misses the
// planted word after such a kanji, which the editor counts (its hits are twice grep's lines).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/editor_bench_pane.h"
#include "bench/editor_bench_text.h"
#include "editor/foundation/settings/dll_loader.h"
#include "platform/system/path.h"

namespace {

constexpr const char* kRareKanji = "\x8A\xBF";
constexpr const char* kAsciiWord = "quiz";
constexpr const char* kPlanted = "zqhit";
constexpr const char* kManyKanji = "\x8A\xBF\x8E\x9A";
constexpr const char* kManyKanjiRegexp = "(\x8A\xBF|\x8A\xB4)\x8E\x9A";
constexpr const char* kManyWord = "zqword";
constexpr const char* kManyWordRegexp = "zq[a-z]ord";
constexpr int kFolders = 10;          // at the first level, each with kFolders below it
constexpr int kFilesPerFolder = 50;  // in each second-level folder: 10 x 10 x 50 = 5,000 files

size_t TreeBytes() {
  const char* mb = std::getenv("VREL_BENCH_GREP_MB");
  const long n = mb ? std::atol(mb) : 200;
  return static_cast<size_t>(n > 0 ? n : 200) << 20;
}

// What a tree plants into its text: given a line's number (from 1), the text to put at its start
// and the text to put before its line end.
struct Planting {
  std::string_view (*atStart)(long line);
  std::string_view (*atEnd)(long line);
};

class Tree {
 public:
  explicit Tree(Planting planting) {
    const std::string text = MakeEditorBenchText(TreeBytes());
    char name[] = "/tmp/editor_grep_bench_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    m_host = std::string(name) + "/";
    if (!platform::ExactPathFromHost(m_host, m_folder)) std::abort();
    const int files = kFolders * kFolders * kFilesPerFolder;
    const size_t perFile = text.size() / static_cast<size_t>(files) + 1;
    size_t pos = 0;
    long line = 0;
    for (int f = 0; f < files; ++f) {
      const std::string dir = m_host + "d" + std::to_string(f / (kFolders * kFilesPerFolder)) + "/e" +
                              std::to_string(f / kFilesPerFolder % kFolders) + "/";
      std::filesystem::create_directories(dir);
      std::string body;
      body.reserve(perFile + 256);
      while (pos < text.size() && (body.size() < perFile || f == files - 1)) {
        const size_t end = text.find('\n', pos);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        // The text's lines end in CR LF.
        const size_t textEnd = end == std::string::npos ? text.size() : end - 1;
        ++line;
        body += planting.atStart(line);
        body.append(text, pos, textEnd - pos);
        body += planting.atEnd(line);
        body.append(text, textEnd, next - textEnd);
        pos = next;
      }
      m_bytes += body.size();
      const std::string path = dir + "f" + std::to_string(f % kFilesPerFolder) + ".txt";
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || write(fd, body.data(), body.size()) != static_cast<ssize_t>(body.size())) std::abort();
      close(fd);
    }
    // Warm the page cache.
    std::vector<char> buffer;
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_host))
      if (e.is_regular_file()) EditorBenchReadAndSplit(e.path().string(), buffer);
  }
  ~Tree() {
    std::error_code ec;
    std::filesystem::remove_all(m_host, ec);
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  const std::string& host() const { return m_host; }
  const std::string& folder() const { return m_folder; }
  size_t bytes() const { return m_bytes; }

 private:
  std::string m_host;
  std::string m_folder;
  size_t m_bytes = 0;
};

std::string_view Nothing(long) { return {}; }

// One line in 33 starts with the planted word.
Tree& TheTree() {
  static Tree tree(Planting{[](long line) { return line % 33 == 0 ? std::string_view("zqhit ") : std::string_view(); },
                            Nothing});
  return tree;
}

// One line in 48 carries one of four texts, in turn: the two kanji kManyKanji, the other kanji of
// kManyKanjiRegexp before the same second one, the word kManyWord, and that word right after a kanji
// whose trail byte is a letter (a word of its own to the editor, the end of a longer word to grep in
// the C locale). Four of them in turn stand at the line's start, the next four at its end, so the
// columns vary. Some 88,000 of the 4.2 million lines of the 200 MB tree.
constexpr long kManyHitsEvery = 48;
std::string_view ManyHitsPlant(long line, bool atStart) {
  static constexpr std::string_view kStart[] = {"\x8A\xBF\x8E\x9A ", "\x8A\xB4\x8E\x9A ", "zqword ",
                                                "\x8D\x73zqword "};
  static constexpr std::string_view kEnd[] = {" \x8A\xBF\x8E\x9A", " \x8A\xB4\x8E\x9A", " zqword",
                                              " \x8D\x73zqword"};
  if (line % kManyHitsEvery != 0) return {};
  const long n = line / kManyHitsEvery;
  if ((n / 4 % 2 == 0) != atStart) return {};
  return atStart ? kStart[n % 4] : kEnd[n % 4];
}

Tree& TheManyHitsTree() {
  static Tree tree(Planting{[](long line) { return ManyHitsPlant(line, true); },
                            [](long line) { return ManyHitsPlant(line, false); }});
  return tree;
}

struct GrepRun {
  double ms = 0;
  double cpuMs = 0;  // user and system time
  long lines = 0;    // output lines
};

// grep -rn with the options given over the tree, into a pipe read and dropped.
GrepRun Grep(const Tree& tree, const std::vector<const char*>& options, const char* pattern) {
  int out[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (pipe(out) != 0) std::abort();
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<char*> argv{const_cast<char*>("grep"), const_cast<char*>("-rn")};
  for (const char* o : options) argv.push_back(const_cast<char*>(o));
  argv.push_back(const_cast<char*>("--"));
  argv.push_back(const_cast<char*>(pattern));
  argv.push_back(const_cast<char*>(tree.host().c_str()));
  argv.push_back(nullptr);
  char lcAll[] = "LC_ALL=C";
  char* envp[] = {lcAll, nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), envp) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  GrepRun run;
  close(out[1]);
  std::vector<char> buffer(1 << 16);
  for (ssize_t got; (got = read(out[0], buffer.data(), buffer.size())) > 0;)
    for (ssize_t i = 0; i < got; ++i) run.lines += buffer[static_cast<size_t>(i)] == '\n';
  close(out[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1) std::abort();
  run.ms = ElapsedMs(start, std::chrono::steady_clock::now());
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  return run;
}

struct Options {
  bool loHiCase = true;
  bool regexp = false;
  int code = 0;
  bool wordOnly = false;
};

double MedianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Reported time: RunGrep into a new result document. Counters: its hits and grep's lines, the
// medians of both times, and the ratios with their spread.
void BM_RunGrep(benchmark::State& state, Tree& (*theTree)(), const char* key, Options o,
                std::vector<const char*> grepOptions) {
  const Tree& tree = theTree();
  CDllLoader::SetModuleFile("BREGEXP.DLL", VREL_REGEXP_LIBRARY);
  std::vector<double> own, ownCpu, grep, grepCpu, ratio, cpuRatio;
  int hits = 0;
  GrepRun g;
  for (auto _ : state) {
    EditorBenchPane pane("grep-bench", 0);
    pane.record->Common.bGrepRealTime = 0;
    pane.Show();
    const double c0 = ThreadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    hits = pane.view->RunGrep(key, "*.*", tree.folder().c_str(), true, o.loHiCase, o.regexp, o.code, true, o.wordOnly,
                              1);
    const auto t1 = std::chrono::steady_clock::now();
    const double c1 = ThreadCpuMs();
    own.push_back(ElapsedMs(t0, t1));
    ownCpu.push_back(c1 - c0);
    g = Grep(tree, grepOptions, key);
    grep.push_back(g.ms);
    grepCpu.push_back(g.cpuMs);
    ratio.push_back(own.back() / g.ms);
    cpuRatio.push_back(ownCpu.back() / g.cpuMs);
    state.SetIterationTime(ElapsedMs(t0, t1) / 1000.0);
  }
  state.counters["hits"] = hits;
  state.counters["grep_lines"] = static_cast<double>(g.lines);
  state.counters["own_ms"] = MedianOf(own);
  state.counters["grep_ms"] = MedianOf(grep);
  state.counters["own_cpu_ms"] = MedianOf(ownCpu);
  state.counters["grep_cpu_ms"] = MedianOf(grepCpu);
  state.counters["time_ratio"] = MedianOf(ratio);
  state.counters["time_ratio_lo"] = *std::min_element(ratio.begin(), ratio.end());
  state.counters["time_ratio_hi"] = *std::max_element(ratio.begin(), ratio.end());
  state.counters["cpu_ratio"] = MedianOf(cpuRatio);
  state.counters["cpu_ratio_lo"] = *std::min_element(cpuRatio.begin(), cpuRatio.end());
  state.counters["cpu_ratio_hi"] = *std::max_element(cpuRatio.begin(), cpuRatio.end());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(tree.bytes()));
}

BENCHMARK_CAPTURE(BM_RunGrep, rare_kanji, TheTree, kRareKanji, Options{}, std::vector<const char*>{"-F"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_RunGrep, rare_kanji_code_99, TheTree, kRareKanji, (Options{true, false, 99}),
                  std::vector<const char*>{"-F"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_RunGrep, ascii_word, TheTree, kAsciiWord, Options{}, std::vector<const char*>{"-F"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_RunGrep, regexp, TheTree, "qu[a-z]z", (Options{true, true, 0}), std::vector<const char*>{"-E"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_RunGrep, regexp_kanji, TheTree, "[a-z] ?\x8A\xBF", (Options{true, true, 0}), std::vector<const char*>{"-E"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_RunGrep, whole_word, TheTree, kAsciiWord, (Options{true, false, 0, true}),
                  std::vector<const char*>{"-F", "-w"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_RunGrep, ascii_word_ignoring_case, TheTree, kAsciiWord, (Options{false, false, 0}),
                  std::vector<const char*>{"-F", "-i"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_RunGrep, hundred_thousand_hits, TheTree, kPlanted, Options{}, std::vector<const char*>{"-F"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The many-hits tree: some 22,000 lines for the kanji, 44,000 for the others.
BENCHMARK_CAPTURE(BM_RunGrep, many_kanji, TheManyHitsTree, kManyKanji, Options{}, std::vector<const char*>{"-F"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_RunGrep, many_kanji_regexp, TheManyHitsTree, kManyKanjiRegexp, (Options{true, true, 0}),
                  std::vector<const char*>{"-E"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_RunGrep, many_whole_word, TheManyHitsTree, kManyWord, (Options{true, false, 0, true}),
                  std::vector<const char*>{"-F", "-w"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_RunGrep, many_ascii, TheManyHitsTree, kManyWord, Options{}, std::vector<const char*>{"-F"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_RunGrep, many_ascii_regexp, TheManyHitsTree, kManyWordRegexp, (Options{true, true, 0}),
                  std::vector<const char*>{"-E"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_RunGrep, many_kanji_code_99, TheManyHitsTree, kManyKanji, (Options{true, false, 99}),
                  std::vector<const char*>{"-F"})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
