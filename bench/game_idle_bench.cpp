// The game left alone: the processor time of the whole `vrel` process (user and system, all its
// threads, ended ones included) while it stands on a screen for a while, as a share of one core,
// against a bare SDL2 window that clears and presents 60 times a second, measured in turns in the
// same run. Run it on the processors to compare on (`taskset -c 0,1`); the children inherit them.
//
// Screens, each on a copy of the built demo:
// - title: the demo's title as it starts (its music playing, its buttons slid in);
// - page: a page of text in the message window, its music playing, waiting for a click (passed by
//   the script's own auto-play, then KEYWAIT: the text stays, no prompt);
// - silent page: the same page with no music (the mixer rests);
// - prompt: the page waiting at its end with the prompt pulsing (something moves).
// Goals: title and page at most 2 per cent of one core and at most a quarter of the bare window.
// Beside them, the floor: a program that only wakes 60 times a second, as every program presenting
// 60 frames a second does; on a virtual machine that alone can cost a per cent.
//
// VREL_IDLE_SECONDS (default 20) is the measured time, VREL_IDLE_ROUNDS (default 3) the turns; each
// figure is the median of the turns, with the lowest and highest beside it and the machine's load
// (the one-minute figure of /proc/loadavg) before and after. With a display the programs show on it
// (an X server, Xvfb for instance); without one, on the offscreen platforms.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "demo_copy.h"
#include "first_frame_run.h"
#include "platform/text/sjis_literal.h"

namespace {

using Clock = std::chrono::steady_clock;

int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  const int n = value ? std::atoi(value) : 0;
  return n > 0 ? n : fallback;
}

double LoadAverage() {
  double load = 0;
  std::istringstream(ReadProcFile("/proc/loadavg")) >> load;
  return load;
}

// User and system time of a process or one of its threads (fields 14 and 15 of its stat), in
// seconds. A process's own counts hold its ended threads too.
double CpuSeconds(const std::string& statPath) {
  const std::string stat = ReadProcFile(statPath);
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  double user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stod(field);
    if (i == 15) system = std::stod(field);
  }
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Each thread's time by name (threads of one name summed).
std::map<std::string, double> ThreadSeconds(pid_t pid) {
  std::map<std::string, double> threads;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::string name = ReadProcFile(task.path() / "comm");
    while (!name.empty() && name.back() == '\n') name.pop_back();
    threads[name] += CpuSeconds(task.path() / "stat");
  }
  return threads;
}

struct Turn {
  double percent = 0;  // of one core
  double loadBefore = 0;
  double loadAfter = 0;
  std::map<std::string, double> threadPercent;
};

// Starts the program in the folder, lets it settle, measures it, and asks it to quit.
Turn Measure(const std::string& program, const std::filesystem::path& folder, int settleSeconds, int seconds) {
  const FirstFrameStart started = StartUntilFirstFrame({program}, folder);
  if (!started.marked) std::abort();
  std::this_thread::sleep_for(std::chrono::seconds(settleSeconds));
  Turn turn;
  turn.loadBefore = LoadAverage();
  const std::string stat = "/proc/" + std::to_string(started.pid) + "/stat";
  const std::map<std::string, double> threadsBefore = ThreadSeconds(started.pid);
  const double before = CpuSeconds(stat);
  const auto from = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double after = CpuSeconds(stat);
  const double wall = std::chrono::duration<double>(Clock::now() - from).count();
  for (const auto& [name, s] : ThreadSeconds(started.pid)) {
    const auto was = threadsBefore.find(name);
    turn.threadPercent[name] = 100.0 * (s - (was == threadsBefore.end() ? 0.0 : was->second)) / wall;
  }
  turn.loadAfter = LoadAverage();
  turn.percent = 100.0 * (after - before) / wall;
  kill(started.pid, SIGTERM);
  int status = 0;
  if (waitpid(started.pid, &status, 0) != started.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return turn;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void Report(benchmark::State& state, const char* name, const std::vector<Turn>& turns) {
  std::vector<double> percent, load;
  for (const Turn& t : turns) {
    percent.push_back(t.percent);
    load.push_back(std::max(t.loadBefore, t.loadAfter));
  }
  const std::string n(name);
  state.counters[n + "_pct"] = Median(percent);
  state.counters[n + "_pct_min"] = *std::min_element(percent.begin(), percent.end());
  state.counters[n + "_pct_max"] = *std::max_element(percent.begin(), percent.end());
  state.counters[n + "_load_max"] = *std::max_element(load.begin(), load.end());
}

// The threads that took the most in the game's median turn, for the label.
std::string BusiestThreads(const std::vector<Turn>& turns) {
  std::vector<Turn> sorted = turns;
  std::sort(sorted.begin(), sorted.end(), [](const Turn& a, const Turn& b) { return a.percent < b.percent; });
  std::vector<std::pair<double, std::string>> threads;
  for (const auto& [name, p] : sorted[sorted.size() / 2].threadPercent) threads.emplace_back(p, name);
  std::sort(threads.rbegin(), threads.rend());
  std::ostringstream label;
  label.precision(2);
  label << std::fixed;
  for (size_t i = 0; i < threads.size() && i < 4; ++i) label << (i ? " " : "") << threads[i].second << "=" << threads[i].first;
  return label.str();
}

void Idle(benchmark::State& state, const char* scene, const char* script, int settleSeconds) {
  UseHeadlessDefaults();
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const int seconds = Setting("VREL_IDLE_SECONDS", 20);
  const int rounds = Setting("VREL_IDLE_ROUNDS", 3);
  static int copies = 0;
  const DemoCopy folder("vrel-idle-bench-" + std::to_string(++copies), script);
  std::vector<Turn> game, bare, floor;
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      bare.push_back(Measure(VREL_SDL_WINDOW_BASELINE, std::filesystem::temp_directory_path(), 2, seconds));
      game.push_back(Measure(VREL_GAME_EXECUTABLE, folder.dir(), settleSeconds, seconds));
      floor.push_back(Measure(VREL_SLEEP_LOOP_BASELINE, std::filesystem::temp_directory_path(), 1, seconds));
    }
    state.SetIterationTime(seconds);
  }
  Report(state, "game", game);
  Report(state, "sdl", bare);
  Report(state, "wake60", floor);
  state.counters["game_to_sdl"] = state.counters["game_pct"] / state.counters["sdl_pct"];
  state.SetLabel(std::string(scene) + ": " + BusiestThreads(game));
}

// A page of the demo's night room, with its music or without, in the message window.
std::string Page(const char* wait, bool music = true) {
  return std::string("PICTURE 0, \"cg\\bg_room.png\"\r\nPICTURE 1, 280, 80, 0, \"cg\\mio_smile.png\"\r\n") +
         (music ? "BGM \"bgm\\night.ogg\"\r\n" : "") + "OPENWINDOW\r\n" + wait +
         "ミオ「今日は楽しかったね。また明日、丘で会おう。」"_sj + "\r\n\r\n";
}

void BM_IdleTitle(benchmark::State& state) { Idle(state, "title", nullptr, 6); }
BENCHMARK(BM_IdleTitle)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_IdlePageWaitingForAClick(benchmark::State& state) {
  static const std::string script = Page("AUTOPLAYON 100\r\n") + "AUTOPLAYOFF\r\nKEYWAIT\r\n";
  Idle(state, "page", script.c_str(), 8);
}
BENCHMARK(BM_IdlePageWaitingForAClick)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_IdleSilentPageWaitingForAClick(benchmark::State& state) {
  static const std::string script = Page("AUTOPLAYON 100\r\n", false) + "AUTOPLAYOFF\r\nKEYWAIT\r\n";
  Idle(state, "silent page", script.c_str(), 8);
}
BENCHMARK(BM_IdleSilentPageWaitingForAClick)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_IdlePromptPulsing(benchmark::State& state) {
  static const std::string script = Page("") + "QUIT\r\n";
  Idle(state, "prompt", script.c_str(), 6);
}
BENCHMARK(BM_IdlePromptPulsing)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
