// Runs the built picture tools on the demo's configuration: every picture the game loads by a fixed
// name or through the configuration is drawn, at the size its place needs, and the configured
// buttons fit their window or screen without covering each other or the screens' fixed controls.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "scoped_temp_dir.h"
#include "test_paths.h"

namespace {

// The configuration is found relative to the test data folder. Each test reads it whole in SetUp,
// and this same path is handed to make_system_pictures.
const std::string kDemoConfig = TestDataDir() + "/../../demo/game/vrel.xml";

// Returns the tool's exit code, or -1 when the shell reports no normal exit. A missing binary is
// recorded as a failure, but the command still runs, so the call then returns non-zero.
int RunTool(const std::string& tool, const std::string& arguments) {
  const std::string path = TestBinaryDir() + "/tools/" + tool;
  EXPECT_TRUE(std::filesystem::exists(path)) << "build the " << tool << " tool first";
  const int status = std::system((path + " " + arguments + " >/dev/null 2>&1").c_str());
  // std::system returns a wait status, so WIFEXITED and WEXITSTATUS unpack it. Without them, a
  // tool exiting 1 would read as 256.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Equality lets EXPECT_EQ compare an optional Size with a plain Size. The printer below shows a
// mismatch as, for example, "160 x 40".
struct Size {
  int width, height;
  bool operator==(const Size&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.width << " x " << s.height; }

// The size in a PNG file's header; none when the file is missing or is no PNG.
std::optional<Size> PngSize(const ScopedTempDir& dir, const std::string& name) {
  // Both tools draw into the game folder's cg\ folder.
  if (!dir.Exists("cg/" + name)) return std::nullopt;
  const std::string bytes = dir.Read("cg/" + name);
  // The 24 bytes needed run to the end of the IHDR height: an 8-byte signature, a 4-byte chunk
  // length, the 4-byte chunk type, then width and height.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  // Reads a big-endian 32-bit value. Each char is cast to uint8_t first, so a byte above 0x7F does
  // not sign-extend.
  const auto be32 = [&](size_t at) {
    return static_cast<int>(static_cast<uint8_t>(bytes[at]) << 24 | static_cast<uint8_t>(bytes[at + 1]) << 16 |
                            static_cast<uint8_t>(bytes[at + 2]) << 8 | static_cast<uint8_t>(bytes[at + 3]));
  };
  // Width starts at byte 16 and height at byte 20. For example, bytes 00 00 03 20 at 16 give a
  // width of 800.
  return Size{be32(16), be32(20)};
}

struct Rect {
  int x, y, width, height;
  // Edges are half-open: rectangles that only touch, such as x 0..160 and x 160..320, do not
  // overlap.
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
  // A right edge equal to w, or a bottom edge equal to h, still counts as inside.
  bool Inside(int w, int h) const { return x >= 0 && y >= 0 && x + width <= w && y + height <= h; }
};

// A configured picture: its element, the file it names, and its place when it has one.
struct Named {
  std::string element, file;
  std::optional<Rect> place;  // size still 0 x 0
};

// Yields the elements whose first attribute is file="cg\..." in document order, then the first
// nextprompt only.
std::vector<Named> ConfiguredPictures(const std::string& config) {
  std::vector<Named> out;
  // x and y are picked up only when they come straight after file. For example, <skip
  // file="cg\a.png" x="10" y="-4" gives skip, a.png, place 10, -4.
  const std::regex element(R"re(<(\w+) file="cg\\([^"]+)"(?: x="(-?\d+)" y="(-?\d+)")?)re");
  for (std::sregex_iterator it(config.begin(), config.end(), element), end; it != end; ++it) {
    Named n{(*it)[1], (*it)[2], std::nullopt};
    if ((*it)[3].matched) n.place = Rect{std::stoi((*it)[3]), std::stoi((*it)[4]), 0, 0};
    out.push_back(n);
  }
  std::smatch prompt;
  // nextprompt names its picture as element text, not as an attribute, so the element regex above
  // cannot see it.
  if (std::regex_search(config, prompt, std::regex(R"re(<nextprompt>cg\\([^<]+)</nextprompt>)re")))
    out.push_back({"nextprompt", prompt[1], std::nullopt});
  return out;
}

// Each test gets a fresh folder in which both tools have drawn before the test body runs. pictures
// stays empty until a test fills it from the configuration.
class DemoPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(kDemoConfig, std::ios::binary);
    config.assign(std::istreambuf_iterator<char>(in), {});
    // An unreadable or empty configuration stops the test here, instead of failing later on every
    // absent picture.
    ASSERT_FALSE(config.empty()) << kDemoConfig;
    ASSERT_EQ(RunTool("make_pictures", dir.path().string()), 0);
    ASSERT_EQ(RunTool("make_system_pictures", kDemoConfig + " " + dir.File("cg")), 0);
  }

  // Returns the first picture with that element name. When there is none, it records a failure and
  // returns a shared empty Named, so the caller carries on.
  const Named& Find(const std::string& element) {
    for (const Named& n : pictures)
      if (n.element == element) return n;
    ADD_FAILURE() << "the configuration names no picture for " << element;
    static const Named none{};
    return none;
  }

  ScopedTempDir dir;
  std::string config;
  std::vector<Named> pictures;
};

TEST_F(DemoPictures, FixedNamesAreDrawnWithTheirCaseAndSize) {
  const struct {
    const char* name;
    Size size;
  } cases[] = {
      {"system_save.png", {160, 40}},      {"system_load.png", {160, 40}},     {"system_bar.png", {200, 16}},
      {"system_onover.png", {48, 24}},     {"system_onSelect.png", {48, 24}},  {"system_offOVer.png", {48, 24}},
      {"system_offSelect.png", {48, 24}},  {"system_right.png", {32, 32}},     {"system_left.png", {32, 32}},
      {"system_right_over.png", {32, 32}}, {"system_left_over.png", {32, 32}}, {"system_empty.png", {120, 90}}};
  // Names are matched with their exact mixed case, as in onSelect and offOVer, so a file written
  // in any other case counts as missing on a case-sensitive filesystem.
  for (const auto& c : cases) EXPECT_EQ(PngSize(dir, c.name), c.size) << c.name;
}

TEST_F(DemoPictures, EveryPictureTheConfigurationNamesIsDrawn) {
  pictures = ConfiguredPictures(config);
  // A floor on the count catches a pattern that matches little or nothing, which would let the
  // loop below pass without checking anything.
  ASSERT_GE(pictures.size(), 20u);
  for (const Named& n : pictures) EXPECT_TRUE(PngSize(dir, n.file)) << n.element << " names " << n.file;
  // The screens' backgrounds are files of their own, not the tabs' or the bar's fixed pictures.
  for (const char* element : {"save", "load", "background"}) {
    const Named& n = Find(element);
    // Full-screen pictures are 800 x 600, the same screen size the button test checks against.
    EXPECT_EQ(PngSize(dir, n.file), (Size{800, 600})) << element;
    EXPECT_NE(n.file, "system_save.png");
    EXPECT_NE(n.file, "system_load.png");
    EXPECT_NE(n.file, "system_bar.png");
  }
  // A slot's picture holds the thumbnail and reaches under the caption, which stands 124 to the right.
  const std::optional<Size> slot = PngSize(dir, Find("nodata").file);
  ASSERT_TRUE(slot);
  EXPECT_GE(slot->width, 124);
  EXPECT_GE(slot->height, 90);
}

TEST_F(DemoPictures, ButtonsFitTheirPlaceAndLeaveTheFixedControlsFree) {
  pictures = ConfiguredPictures(config);
  // Joins the configured place with the drawn file's size. If either is missing, it records a
  // failure and yields a rect at -1, -1, which Inside rejects, so the remaining buttons are still
  // checked.
  const auto placed = [&](const std::string& element) {
    const Named& n = Find(element);
    const std::optional<Size> size = PngSize(dir, n.file);
    EXPECT_TRUE(size && n.place) << element;
    return size && n.place ? Rect{n.place->x, n.place->y, size->width, size->height} : Rect{-1, -1, 0, 0};
  };
  // The window's buttons stand relative to the window.
  const std::optional<Size> window = PngSize(dir, Find("window").file);
  ASSERT_TRUE(window);
  std::vector<Rect> row;
  for (const char* element : {"skip", "auto", "quicksave", "quickload", "backlog", "system"}) {
    const Rect r = placed(element);
    EXPECT_TRUE(r.Inside(window->width, window->height)) << element;
    // Each button is tested only against those already in row, so every pair is compared once.
    for (const Rect& other : row) EXPECT_FALSE(r.Overlaps(other)) << element;
    row.push_back(r);
  }
  // The screens' buttons, against each other and the fixed places of the tabs, page arrows and
  // number, slots, switches and sliders.
  const std::optional<Size> slot = PngSize(dir, Find("nodata").file);
  ASSERT_TRUE(slot);
  // The first five fixed places reuse fixed-picture sizes from the first test, for example the 160
  // x 40 tabs in both top corners.
  std::vector<Rect> fixed = {
      {0, 0, 160, 40}, {640, 0, 160, 40}, {200, 36, 32, 32}, {570, 36, 32, 32}, {380, 40, 160, 16}};
  // Six slots in two columns of three: x is 106 or 440 and y is 91, 210 or 329. For example, i = 3
  // gives 440, 210.
  for (int i = 0; i < 6; ++i) fixed.push_back({106 + 334 * (i % 2), 91 + 119 * (i / 2), slot->width, slot->height});
  // The twelve switch places, each the 48 x 24 size of the on and off pictures.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{267, 348},
                                                             {319, 348},
                                                             {267, 213},
                                                             {319, 213},
                                                             {267, 120},
                                                             {319, 120},
                                                             {597, 236},
                                                             {650, 236},
                                                             {597, 369},
                                                             {649, 369},
                                                             {595, 120},
                                                             {647, 120}})
    fixed.push_back({x, y, 48, 24});
  // The five slider places, each at the 200 x 16 bar size.
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{165, 241}, {165, 148}, {496, 148}, {496, 264}, {496, 397}})
    fixed.push_back({x, y, 200, 16});
  std::vector<Rect> buttons;
  // Screen buttons must fit 800 x 600, avoid one another, and avoid every fixed control.
  for (const char* element : {"backtogame", "backtotitle", "windowmode", "fullscreenmode", "quit"}) {
    const Rect r = placed(element);
    EXPECT_TRUE(r.Inside(800, 600)) << element;
    for (const Rect& other : buttons) EXPECT_FALSE(r.Overlaps(other)) << element;
    for (const Rect& f : fixed) EXPECT_FALSE(r.Overlaps(f)) << element << " covers a control at " << f.x << ", " << f.y;
    buttons.push_back(r);
  }
}

TEST(MakeSystemPictures, AConfigurationThatNamesTooLittleWritesNothing) {
  ScopedTempDir dir;
  dir.Write("vrel.xml", R"(<advsystem><save file="cg\s.png"/><load file="cg\l.png"/></advsystem>)");
  // The placeholder file makes cg exist and gives List a known content, so any file the tool wrote
  // would show up.
  dir.Write("cg/keep.txt", "");
  EXPECT_NE(RunTool("make_system_pictures", dir.File("vrel.xml") + " " + dir.File("cg")), 0);
  EXPECT_EQ(dir.List("cg"), std::vector<std::string>{"keep.txt"});
  // A configuration that cannot be opened fails the same way and likewise leaves the folder
  // untouched.
  EXPECT_NE(RunTool("make_system_pictures", dir.File("missing.xml") + " " + dir.File("cg")), 0);
  EXPECT_EQ(dir.List("cg"), std::vector<std::string>{"keep.txt"});
}

}  // namespace
