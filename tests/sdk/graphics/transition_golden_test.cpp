// Golden call logs: every catalogue entry at phases 1, 128 and 255 on a 13 x 7 source, so that
// odd sizes make border cells. The log was produced once by this implementation, checked family by
// family against the formulas, and is compared on every run. VREL_UPDATE_GOLDEN=1 rewrites it.
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "transition_test_util.h"
#include "test_paths.h"

namespace {

using namespace transition_test;

// Each name only labels a section header in the log, indexed by entry number. Because Header puts
// the number before the name, two entries that share a name still get distinct headers, and Load
// and the lookup below depend on every header being distinct.
const char* const kNames[kTransitionCount] = {"TransMirrorX",
                                              "TransMirrorX",
                                              "TransMirrorY",
                                              "TransBulgeRows",
                                              "TransBulgeColumns",
                                              "TransJitterRows",
                                              "TransNoiseCells",
                                              "TransRandomCells",
                                              "TransDissolveDown",
                                              "TransDissolveUp",
                                              "TransDissolveRight",
                                              "TransDissolveLeft",
                                              "TransSquareCentre",
                                              "TransSquareTopLeft",
                                              "TransSquareTopRight",
                                              "TransSquareBottomLeft",
                                              "TransSquareBottomRight",
                                              "TransInterlaceRows",
                                              "TransInterlaceColumns",
                                              "TransInterlaceRows4",
                                              "TransInterlaceColumns4",
                                              "TransDissolveCircle",
                                              "TransTearDown",
                                              "TransTearUp",
                                              "TransWave",
                                              "TransWaveInverse",
                                              "TransRipple",
                                              "TransRippleInverse",
                                              "TransCircleTop",
                                              "TransCircleBottom",
                                              "TransCircleLeft",
                                              "TransCircleRight",
                                              "TransCircleCentre",
                                              "TransGrowCells4",
                                              "TransGrowCells8",
                                              "TransGrowCells16",
                                              "TransBlindsX8",
                                              "TransBlindsX8Reverse",
                                              "TransBlindsX16",
                                              "TransBlindsX16Reverse",
                                              "TransBlindsY8",
                                              "TransBlindsY8Reverse",
                                              "TransBlindsY16",
                                              "TransBlindsY16Reverse",
                                              "TransSlant8",
                                              "TransSlant16",
                                              "TransDitherSpiral1",
                                              "TransDitherCentre1",
                                              "TransDitherSpiral2",
                                              "TransDitherCentre2",
                                              "TransDitherSpiral4",
                                              "TransDitherCentre4",
                                              "TransDitherSpiral8",
                                              "TransDitherCentre8",
                                              "TransCrossFade",
                                              "TransScatter",
                                              "TransExplode",
                                              "TransExplodeFine",
                                              "TransExplodeSwing",
                                              "TransRadialSwing",
                                              "TransRadialZoom",
                                              "TransRotate2",
                                              "TransRotate4",
                                              "TransRotate8",
                                              "TransRotateScatter",
                                              "TransBlockDrop8",
                                              "TransBlockDrop16",
                                              "TransSettle",
                                              "TransSettleFall",
                                              "TransMosaic",
                                              "TransInvert",
                                              "TransBandsRight16",
                                              "TransBandsLeft16",
                                              "TransBandsRight8",
                                              "TransBandsLeft8",
                                              "TransBandsDown16",
                                              "TransBandsUp16",
                                              "TransBandsDown8",
                                              "TransBandsUp8",
                                              "TransSmearLeft",
                                              "TransSmearRight",
                                              "TransSmearUp",
                                              "TransSmearDown"};

// The transitions' generator is reseeded with this before every recorded run, so effects that draw
// random numbers give the same calls on each run. Changing it changes every section of a random
// effect, and the log must then be rewritten.
constexpr uint32_t kSeed = 20240601;
// Read by Load on each run and overwritten when VREL_UPDATE_GOLDEN is set.
const std::string kPath = TestDataDir() + "/transition_calls.txt";

using Sections = std::map<std::string, std::vector<std::string>>;

// For example, entry 3 at phase 128 gives "== entry 3 TransBulgeRows phase 128". Load finds
// sections only by the "== " prefix, so a header must keep that start.
std::string Header(int entry, int phase) {
  return "== entry " + std::to_string(entry) + " " + kNames[entry] + " phase " + std::to_string(phase);
}

// The log of every entry, section by section, as it is drawn now.
std::vector<std::pair<std::string, std::vector<std::string>>> Current() {
  // A vector rather than a map keeps sections in entry-then-phase order, which is the order a
  // rewrite writes them. The comparison looks sections up by header, so it does not depend on this
  // order.
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  for (int entry = 0; entry < kTransitionCount; ++entry)
    for (int phase : {1, 128, 255}) {
      // Reseeding before each run makes a section independent of how many numbers earlier entries
      // drew.
      Reseed(kSeed);
      // Fields not named here keep the defaults that Record gives them.
      const Recorded r = Record(entry, {.w = 13, .h = 7, .x = 5, .y = 3, .phase = phase});
      std::vector<std::string> lines;
      // The first line of a section holds the return value and how often the source and the
      // destination were asked for their size. A change in those queries alone still shows as a
      // difference.
      lines.push_back("result " + std::to_string(r.result) + " size queries " + std::to_string(r.sourceQueries) + "/" +
                      std::to_string(r.destQueries));
      // Then comes one line per drawing call, in the order the effect made them.
      for (const RecordedCall& c : r.calls) lines.push_back(c.ToString());
      out.emplace_back(Header(entry, phase), std::move(lines));
    }
  return out;
}

// Load parses the log into sections keyed by header. A missing file gives an empty map, which the
// size check then reports. Any non-comment line before the first header is filed under the empty
// key, which adds a section and fails that same check.
Sections Load() {
  Sections out;
  std::ifstream in(kPath);
  std::string line, current;
  while (std::getline(in, line)) {
    // Blank lines and the "#" block that a rewrite puts at the top are not part of any section.
    if (line.empty() || line[0] == '#') continue;
    // rfind from position 0 only matches at the start, so this is a prefix test.
    if (line.rfind("== ", 0) == 0) {
      current = line;
      // operator[] creates the section when the header is seen, before any of its lines.
      out[current];
    } else {
      // A repeated header appends to the section it already has.
      out[current].push_back(line);
    }
  }
  return out;
}

TEST(TransitionGolden, EveryEntryDrawsTheRecordedCalls) {
  // The current log is drawn before either branch, so an update writes exactly what the comparison
  // would have checked.
  const auto now = Current();
  // Only the presence of the variable is checked, so an empty value also rewrites the file.
  if (std::getenv("VREL_UPDATE_GOLDEN") != nullptr) {
    std::ofstream out(kPath);
    out << "# Drawing calls of every transition entry on a 13 x 7 source drawn at (5, 3) over a\n"
           "# 40 x 30 destination, mode 0, alpha 77, no clip; the transitions' generator reseeded\n"
           "# with "
        << kSeed
        << " before each run. Written by transition_golden_test with\n"
           "# VREL_UPDATE_GOLDEN=1. A line: operation, source rectangle (left, top, right,\n"
           "# bottom), destination point, [ratio], [destination size], clip.\n";
    for (const auto& [header, lines] : now) {
      out << header << "\n";
      for (const std::string& l : lines) out << l << "\n";
    }
    // Skipping after a rewrite keeps an update run from comparing the file with itself.
    GTEST_SKIP() << "rewrote " << kPath;
  }
  const Sections golden = Load();
  // Current headers are distinct (entry and phase). With equal counts, finding each of them below
  // means the file holds exactly these sections.
  ASSERT_EQ(golden.size(), now.size()) << "missing or incomplete " << kPath;
  for (const auto& [header, lines] : now) {
    const auto it = golden.find(header);
    ASSERT_NE(it, golden.end()) << header;
    const std::vector<std::string>& want = it->second;
    // The walk runs to the longer of the two lists and shows "(none)" past the shorter one, so an
    // extra call or a missing call is reported too.
    for (size_t i = 0; i < std::max(want.size(), lines.size()); ++i) {
      const std::string a = i < want.size() ? want[i] : "(none)";
      const std::string b = i < lines.size() ? lines[i] : "(none)";
      if (a != b) {
        // ADD_FAILURE lets the other sections still be checked, and break gives at most one report
        // per section, at its first differing line.
        ADD_FAILURE() << header << " line " << i << ": recorded " << a << ", drawn " << b;
        break;
      }
    }
  }
}

}  // namespace
