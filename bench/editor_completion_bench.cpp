// The completion refresh on a big document: the gathering CCompletionPopup::Show runs for every
// keystroke while completion is on, with the document's words offered and no word list, for a
// word that matches nothing, over 1,000,000 lines of 60 bytes (source-like ASCII, CR LF). Every
// line holds the word's first letter, so every line is scanned for words. The baseline, timed in
// the same iteration, is a memchr walk over the lines of the same bytes. Reported time: the
// gathering; counters: the baseline and the ratio (the goal is within 8 times).
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/editor_bench_text.h"
#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/line_end.h"
#include "editor/view/completion/completion_candidates.h"
#include "editor/view/completion/keyword_dictionary.h"

namespace {

constexpr int kLines = 1000000;
constexpr size_t kLineBytes = 60;

std::string DocumentText() {
  static const char* const kShapes[] = {
      "    value_%06d = compute(alpha, beta) + gamma * delta;",
      "  if (value_%06d > limit && !done) { total += step; }",
      "// vector of %06d items: resize, reserve and swap them",
      "    return value_%06d ? make_pair(first, second) : none;",
  };
  std::string text;
  text.reserve(static_cast<size_t>(kLines) * kLineBytes);
  char line[128];
  for (int i = 0; i < kLines; ++i) {
    int n = std::snprintf(line, sizeof line, kShapes[i % 4], i);
    // Padded or cut to 58 bytes, then CR LF: 60 bytes a line.
    while (n < 58) line[n++] = ' ';
    text.append(line, 58);
    text += "\r\n";
  }
  return text;
}

struct Document {
  std::string text = DocumentText();
  CDocLineMgr lines;
  Document() {
    for (size_t pos = 0; pos < text.size(); pos += kLineBytes) {
      lines.AppendLine(text.data() + pos, static_cast<int>(kLineBytes), CLineEnd::CRLF);
    }
  }
};

Document& TheDocument() {
  static Document document;
  return document;
}

// The lines of the bytes, found with memchr.
int64_t MemchrLines(const std::string& text) {
  int64_t count = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
    ++count;
    if (!lf) break;
    p = static_cast<const char*>(lf) + 1;
  }
  return count;
}

void CompletionRefresh(benchmark::State& state) {
  Document& document = TheDocument();
  const CKeywordDictionary dictionary;
  CCompletionCandidates candidates;
  double baselineTotal = 0;
  double gatherTotal = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const int64_t lines = MemchrLines(document.text);
    const auto t1 = std::chrono::steady_clock::now();
    candidates.Reset("valuex", false);
    candidates.AddWordList(dictionary, "");
    candidates.AddDocumentWords(document.lines, kLines / 2, 10);
    const auto t2 = std::chrono::steady_clock::now();
    if (candidates.Count() != 0 || lines != kLines) {
      state.SkipWithError("the word matched, or the lines differ");
      break;
    }
    baselineTotal += ElapsedMs(t0, t1);
    gatherTotal += ElapsedMs(t1, t2);
    state.SetIterationTime(ElapsedMs(t1, t2) / 1000.0);
  }
  const double n = static_cast<double>(state.iterations());
  if (n == 0 || baselineTotal <= 0) return;
  state.counters["baseline_ms"] = baselineTotal / n;
  state.counters["gather_ms"] = gatherTotal / n;
  state.counters["gather_over_baseline"] = gatherTotal / baselineTotal;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.text.size()));
}

BENCHMARK(CompletionRefresh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
