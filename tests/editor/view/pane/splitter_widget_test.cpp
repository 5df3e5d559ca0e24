// The splitter with the document's real panes in a plain top-level window (offscreen): the split
// boxes and corners each layout gives the panes, and splitting and unsplitting with the mouse as a
// person would.
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "editor/view/pane/doc_views.h"
#include "editor/view/pane/split_box_wnd.h"
#include "platform/window/simulated_input.h"
#include "platform/paint/window_grab.h"
#include "splitter_fixture.h"

namespace splitter_test {
namespace {

using platform::MouseButton;

// Writes what a window shows as a BMP file into the folder VREL_PICTURE_DIR names (when it is
// set), for a person to look at.
void SaveForLooking(HWND hwnd, const char* name) {
  // Nothing is written unless VREL_PICTURE_DIR is set, so ordinary runs produce no files.
  const char* folder = std::getenv("VREL_PICTURE_DIR");
  if (!folder) return;
  std::unique_ptr<platform::Bitmap> shown = platform::GrabClientArea(hwnd);
  if (!shown) return;
  const uint32_t w = static_cast<uint32_t>(shown->Width());
  const uint32_t h = static_cast<uint32_t>(shown->Height());
  // The image size is 4 bytes per pixel; a 640 x 480 grab gives 1,228,800 bytes.
  const uint32_t pixels = w * h * 4;
  // The header has 54 bytes, all zero at first: a 14-byte file header followed by a 40-byte info
  // header. Fields that are never set stay zero, including the compression field (uncompressed).
  std::string file(54, '\0');
  // Stores v as little-endian bytes at offset at, as the BMP format requires.
  const auto put = [&file](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  file[0] = 'B';
  file[1] = 'M';
  // The total file size: the header plus the pixels.
  put(2, 54 + pixels, 4);
  // The offset of the pixel data, which starts right after the header.
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, w, 4);
  // A negative height marks the rows as top-down, which matches appending rows from y 0 down.
  put(22, static_cast<uint32_t>(-static_cast<int32_t>(h)), 4);  // top-down
  put(26, 1, 2);
  // 32 bits per pixel, so the grabbed rows are written as they are, with no padding or conversion.
  put(28, 32, 2);
  put(34, pixels, 4);
  for (uint32_t y = 0; y < h; ++y) file.append(reinterpret_cast<const char*>(shown->Row(static_cast<int>(y))), w * 4);
  // The file is written as folder/name.bmp. A failure to open the file is not reported.
  std::ofstream(std::string(folder) + "/" + name + ".bmp", std::ios::binary) << file;
}

// Uses the document's real panes, made by CDocViews::Make in the frame, instead of the fixture's
// pane windows.
class SplitterWidgetTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // Detaches the ports and drops the base view, so the only panes left are the ones MakeViews
    // creates.
    doc->SetPorts(DocPorts{});
    view.reset();
    std::string text;
    // 200 lines are more than one pane shows, so a lower pane has text to continue with.
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";
    SetTextOnly(text);
    frame = MakeFrame("frame", 640, 480);
    ASSERT_NE(frame, nullptr);
    MakeViews(&editWindow);
  }
  void TearDown() override {
    // The views go before the frame is destroyed, so their windows are not left pointing at a
    // destroyed parent.
    views.reset();
    if (platform::IsWindow(frame)) platform::DestroyWindow(frame);
    Pump();
    ViewFixture::TearDown();
  }
  void MakeViews(IEditWindow* editWnd) {
    // Resets first, so only one set of views exists at a time, even when a test calls this again.
    views.reset();
    views = CDocViews::Make(*doc, nullptr, frame, editWnd);
    ASSERT_NE(views, nullptr);
    views->Splitter().Move(0, 0, 640, 480);
    Pump();
  }
  // The text without a pane to repaint: the views come afterwards.
  void SetTextOnly(const std::string& text) {
    CDocLineMgr& lines = doc->m_cDocLineMgr;
    lines.FreeAllLines();
    size_t start = 0;
    while (start < text.size()) {
      const size_t end = text.find("\r\n", start);
      lines.AppendLine(text.data() + start, static_cast<int>(end + 2 - start), CLineEnd::CRLF);
      start = end + 2;
    }
    // Wraps the new lines again once they are all in place.
    doc->m_cLayoutMgr.SetWrapSettings(true, nullptr, type());
  }
  CSplitterWnd& Splitter() { return views->Splitter(); }
  // Reads a pixel of the splitter's client area; the point must lie inside it. A failed grab gives
  // 0xFFFFFFFF, which never equals an RGB value.
  COLORREF ShownAt(int x, int y) {
    std::unique_ptr<platform::Bitmap> shown = platform::GrabClientArea(Splitter().GetHwnd());
    if (!shown) return 0xFFFFFFFF;
    const uint8_t* px = shown->Row(y) + x * 4;
    return RGB(px[2], px[1], px[0]);
  }
  CEditView& Pane(int i) { return views->Pane(i); }
  bool Visible(int i) { return platform::IsWindowVisible(Pane(i).Window()) != 0; }

  HWND frame = nullptr;
  std::unique_ptr<CDocViews> views;
};

// The box's origin is mapped into splitter coordinates, so the moves below land at splitter y 100
// and y 200.
TEST_F(SplitterWidgetTest, DraggingTheVerticalSplitBoxGivesTwoRowsTheLowerContinuingTheText) {
  ASSERT_NE(Pane(0).m_pcsbwVSplitBox, nullptr);
  const HWND box = Pane(0).m_pcsbwVSplitBox->GetHwnd();
  POINT origin{0, 0};
  platform::MapWindowPoints(box, Splitter().GetHwnd(), &origin, 1);
  // The colour of the empty page is sampled before the drag, so the inverted bar can be checked
  // against it.
  const COLORREF paper = ShownAt(300, 202);
  platform::SimulateMouseButton(box, MouseButton::Left, true, 3, 3);
  platform::SimulateMouseMove(box, 3, 100 - origin.y);
  platform::SimulateMouseMove(box, 3, 200 - origin.y);
  Pump();
  SaveForLooking(Splitter().GetHwnd(), "splitter_dragging_box");
  // The bar shows inverted over the pane's text area.
  EXPECT_EQ(ShownAt(300, 202), RGB(255 - GetRValue(paper), 255 - GetGValue(paper), 255 - GetBValue(paper)));
  // The dragged bar covers y 200 to 205, so y 207 shows the page again.
  EXPECT_EQ(ShownAt(300, 207), paper);
  platform::SimulateMouseButton(box, MouseButton::Left, false, 3, 200 - origin.y);
  Pump();
  SaveForLooking(Splitter().GetHwnd(), "splitter_two_rows");
  EXPECT_EQ(Splitter().Rows(), 2);
  EXPECT_EQ(Splitter().Columns(), 1);
  EXPECT_EQ(Splitter().m_nVSplitPos, 200);
  EXPECT_TRUE(Visible(0));
  EXPECT_TRUE(Visible(2));
  EXPECT_FALSE(Visible(1));
  EXPECT_EQ(Pane(0).m_nClientHeight, 200);
  ASSERT_GT(Pane(0).m_nViewRowNum, 0);
  // The lower pane starts right where the upper pane's visible rows end.
  EXPECT_EQ(Pane(2).m_nViewTopLine, Pane(0).m_nViewTopLine + Pane(0).m_nViewRowNum);
  // The caret stayed in the upper pane's text, which stays active.
  EXPECT_EQ(Splitter().m_nActivePane, 0);
  EXPECT_EQ(doc->m_nActivePaneIndex, 0);
}

TEST_F(SplitterWidgetTest, DoubleClickingTheCrossingGivesOnePane) {
  // A split at (300, 200) gives four panes; the double click lands at (301, 201), inside the
  // crossing of the bars.
  Splitter().SplitAt(300, 200);
  Pump();
  ASSERT_EQ(Splitter().GetLayoutKind(), 3);
  SaveForLooking(Splitter().GetHwnd(), "splitter_four");
  const HWND hwnd = Splitter().GetHwnd();
  platform::SimulateMouseButton(hwnd, MouseButton::Left, true, 301, 201);
  platform::SimulateMouseButton(hwnd, MouseButton::Left, false, 301, 201);
  platform::SimulateMouseDoubleClick(hwnd, MouseButton::Left, 301, 201);
  platform::SimulateMouseButton(hwnd, MouseButton::Left, false, 301, 201);
  Pump();
  EXPECT_EQ(Splitter().GetLayoutKind(), 0);
  EXPECT_TRUE(Visible(0));
  EXPECT_FALSE(Visible(1));
  EXPECT_FALSE(Visible(2));
  EXPECT_FALSE(Visible(3));
  EXPECT_EQ(Pane(0).m_nClientWidth, 640);
  EXPECT_EQ(Pane(0).m_nClientHeight, 480);
}

TEST_F(SplitterWidgetTest, APaneMadeActiveByTheSplitterIsTheDocumentsActivePane) {
  // With the caret on row 150, a row split at y 200 is expected to make pane 2 active, and the
  // document's index follows it.
  Pane(0).m_nCaretPosY = 150;
  Splitter().SplitAt(0, 200);
  Pump();
  EXPECT_EQ(Splitter().m_nActivePane, 2);
  EXPECT_EQ(doc->m_nActivePaneIndex, 2);
}

// One case per layout. Each row lists, for one pane, whether it has a vertical box, a horizontal
// box, and a grip in its corner.
struct BoxCase {
  const char* name;
  int x, y;
  // Per pane: vertical box, horizontal box, size grip in the corner.
  std::array<std::array<bool, 3>, 4> boxes;
};

class BoxTable : public SplitterWidgetTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(BoxTable, EachShownPaneHasTheBoxesOfItsPlace) {
  const BoxCase& c = GetParam();
  // The status bar is turned off, since its presence keeps the corner from being a grip.
  editWindow.statusBar = false;  // the corner may be a grip
  Splitter().SplitAt(c.x, c.y);
  Pump();
  for (int i = 0; i < 4; ++i) {
    // Hidden panes are skipped, which is why their rows in the table are left empty.
    if (!Visible(i)) continue;
    const std::array<bool, 3>& want = c.boxes[static_cast<size_t>(i)];
    EXPECT_EQ(Pane(i).m_pcsbwVSplitBox != nullptr, want[0]) << "pane " << i;
    EXPECT_EQ(Pane(i).m_pcsbwHSplitBox != nullptr, want[1]) << "pane " << i;
    EXPECT_EQ(Pane(i).m_bSizeBoxIsGrip, want[2]) << "pane " << i;
  }
}

// One pane gets everything. With rows, only the lower pane has the horizontal box and the grip.
// With columns, only the right pane has the vertical box and the grip. With four panes, only pane
// 3 has the grip, and no pane has a box.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BoxTable,
    testing::Values(BoxCase{"one", 0, 0, {{{true, true, true}, {}, {}, {}}}},
                    BoxCase{"upper_lower", 0, 200, {{{false, false, false}, {}, {false, true, true}, {}}}},
                    BoxCase{"left_right", 300, 0, {{{false, false, false}, {true, false, true}, {}, {}}}},
                    BoxCase{
                        "four",
                        300,
                        200,
                        {{{false, false, false}, {false, false, false}, {false, false, false}, {false, false, true}}}}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

struct GripCase {
  const char* name;
  bool statusBar, funcKeysAtBottom, maximized;
  bool grip;
};

class GripTable : public SplitterWidgetTest, public testing::WithParamInterface<GripCase> {};

// Only the case with no status bar, no function keys at the bottom and no maximized window gives a
// grip.
TEST_P(GripTable, TheCornerIsAGripOnlyWithNothingBelowAndRoomToResize) {
  const GripCase& c = GetParam();
  editWindow.statusBar = c.statusBar;
  editWindow.funcKeyBarAtBottom = c.funcKeysAtBottom;
  editWindow.maximized = c.maximized;
  // The edit window re-applies the split whenever a bar is shown or hidden.
  Splitter().SplitAt(-1, -1);
  Pump();
  EXPECT_EQ(Pane(0).m_bSizeBoxIsGrip, c.grip);
}

INSTANTIATE_TEST_SUITE_P(Conditions, GripTable,
                         testing::Values(GripCase{"nothing_below", false, false, false, true},
                                         GripCase{"status_bar", true, false, false, false},
                                         GripCase{"function_keys_at_the_bottom", false, true, false, false},
                                         GripCase{"maximized", false, false, true, false}),
                         [](const testing::TestParamInfo<GripCase>& info) { return std::string(info.param.name); });

TEST_F(SplitterWidgetTest, WithoutAnEditWindowTheCornerIsNeverAGrip) {
  // Rebuilds the views with no edit window.
  MakeViews(nullptr);
  Splitter().SplitAt(-1, -1);
  Pump();
  // Without an edit window the corner stays a plain corner, yet the vertical split box is still
  // made.
  EXPECT_FALSE(Pane(0).m_bSizeBoxIsGrip);
  EXPECT_NE(Pane(0).m_pcsbwVSplitBox, nullptr);
}

}  // namespace
}  // namespace splitter_test
