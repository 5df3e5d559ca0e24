/*
 * Builds and runs the colour page of the type settings sheet: its dialog template, its message
 * handler, the owner-drawn colour list and colour buttons, and a subclass that turns clicks on a
 * list item's check area and swatches into edits. SetColorData fills the controls from m_Types at
 * WM_INITDIALOG. It stores each ColorItem's address as its list item data, so the drawing and
 * mouse code read and write m_Types directly. GetColorData reads the remaining controls back.
 * m_nCurrentColorType names the item that the check boxes and colour buttons show and edit, and
 * SelectColorItem sets it from the list selection. The list's old procedure lives in one
 * file-level variable.
 */
#include "editor/shell/settings/type_color_page.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <iterator>
#include <string>

#include "editor/foundation/settings/keyword_set_table.h"
#include "editor/foundation/ui/dialog_base.h"
#include "editor/shell/dialogs/keyword_set_dialog.h"
#include "editor/shell/settings/color_page_rules.h"
#include "editor/shell/settings/prop_types.h"
#include "editor/shell/settings/typed_number.h"
#include "platform/dialog/color_dialog.h"
#include "platform/paint/dc_draw.h"
#include "platform/paint/dc_text.h"
#include "platform/draw/mem_dc.h"
#include "platform/window/sys_color.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"
#include "platform/window/window_prop.h"
#include "platform/window/window_tree.h"

using namespace platform;
using namespace color_page;
using dlg::Check;
using dlg::Checked;
using dlg::Enable;

namespace {

// Range of a line comment's column, given to each of the three column spins.
constexpr int kColumnMin = 1, kColumnMax = 1000;
// The plain-text item cannot be hidden and has no bold or underline, in both SelectColorItem and
// ColorListMouse.
constexpr int kTextItem = 0;       // "TXT"
// The underline item has no background colour: its back swatch is not drawn, and its background,
// bold and underline controls are disabled.
constexpr int kUnderlineItem = 2;  // "UND"
// Only items from this index on take the bold toggle on a double click and the underline toggle on
// a right click.
constexpr int kFirstBoldItem = 3;
// Most characters each comment delimiter edit accepts; the read buffers in GetColorData are one
// byte larger for the NUL.
constexpr int kCommentTextLimit = 15;
// Leaves the 14-pixel-high swatches a two-pixel margin above and below.
constexpr int kColorItemHeight = 18;

// Control ids of one line-comment row: delimiter edit, column check box, column edit, its spin and
// its label.
struct LineCommentControls {
  int text;
  int on;
  int column;
  int spin;
  int label;
};
// One row per line comment in CLineCommentSet order. The template, SetColorData, GetColorData and
// UpdateColorPageControls all walk it, so index i names the same comment everywhere.
constexpr LineCommentControls kLineRows[CLineCommentSet::kCount] = {
    {kLineComment1, kLineColumnOn1, kLineColumn1, kLineColumnSpin1, kLineColumnLabel1},
    {kLineComment2, kLineColumnOn2, kLineColumn2, kLineColumnSpin2, kLineColumnLabel2},
    {kLineComment3, kLineColumnOn3, kLineColumn3, kLineColumnSpin3, kLineColumnLabel3},
};

constexpr DWORD kTypeColorHelpIds[] = {
    1056, 11400, 1060, 11401, 1145, 11402, 1144, 11403, 1171, 11404, 1173, 11405, 1212, 11410, 1213, 11411,
    1085, 11412, 1389, 11413, 1077, 11414, 1179, 11430, 1180, 11431, 1086, 11440, 1109, 11441, 1110, 11442,
    1111, 11443, 1234, 11444, 1235, 11445, 1220, 11446, 1087, 11447, 1112, 11448, 1113, 11449, 1211, 11450,
    1078, 11451, 1236, 11452, 1150, 11460, 1151, 11461, 1214, 11462, 1215, 11463, 1221, 11464, 1222, 11465,
    1218, 11466, 0,    0,
};

// Copies a name field that may lack a NUL: at most size - 1 bytes, stopping at the first NUL. A
// 32-byte field with no NUL gives its first 31 bytes.
std::string Bounded(const char* text, size_t size) { return std::string(text, strnlen(text, size - 1)); }

// Caps how many characters the user can type into an edit control.
void Limit(HWND page, int id, int limit) { SendDlgItemMessage(page, id, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0); }

// Invalidates with erase, so owner-drawn controls repaint through WM_DRAWITEM.
void Redraw(HWND page, int id) { InvalidateRect(GetDlgItem(page, id), nullptr, 1); }

// Which item of the list lies under a point of its client area; -1 for none.
int ItemAtPoint(HWND list, int x, int y, RECT* itemRect) {
  // Asks each item for its rectangle in turn and skips items whose rectangle cannot be had.
  // itemRect is written only on a hit.
  const auto count = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    RECT r{};
    if (SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) == LB_ERR) continue;
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
      *itemRect = r;
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The colour chooser; true with the new colour when the user chose one.
bool ChooseItemColor(HWND owner, COLORREF* color, COLORREF* customColors) {
  return ChooseColorDialog(owner, color, customColors);
}

// The list's procedure before the page replaced it. One colour page lives at a time.
WNDPROC s_pOldColorListProc = nullptr;
// Window property on the list that holds m_dwCustColors, so ColorListMouse can find the custom
// colours from the list alone. The subclass removes it at WM_DESTROY.
constexpr char kCustomColorsProp[] = "ptrCustomColors";

// LineTo leaves off its end point, so each line covers x1..x2 - 1 (or y1..y2 - 1). The callers
// rely on this for exact pixel ranges.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

// A rounded rectangle filled with a colour and outlined in the button shadow colour. Corners of 3
// by 3 pixels lose their corner pixel; corners of 5 by 5 are cut along a two-pixel diagonal, the
// outline stepping in by one pixel on each side of it.
enum class Corners { k3x3, k5x5 };
// With k3x3, cut is 1. For a swatch from x 10 to 22, the fill covers x 11..20 and the top outline
// also covers 11..20, so the corner pixel (10, top) stays unpainted. With k5x5, cut is 2: the fill
// loses two rows top and bottom, topRow and bottomRow fill x left+2..right-3 one row in, and the
// corner dots close the diagonal.
void Swatch(HDC dc, int left, int top, int right, int bottom, COLORREF fill, Corners corners = Corners::k3x3) {
  const int cut = corners == Corners::k5x5 ? 2 : 1;
  Brush brush = CreateSolidBrush(fill);
  const RECT inside{left + 1, top + cut, right - 1, bottom - cut};
  FillRect(dc, &inside, &brush);
  if (corners == Corners::k5x5) {
    const RECT topRow{left + 2, top + 1, right - 2, top + 2};
    const RECT bottomRow{left + 2, bottom - 2, right - 2, bottom - 1};
    FillRect(dc, &topRow, &brush);
    FillRect(dc, &bottomRow, &brush);
  }
  std::optional<Pen> pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  // Without a pen, the fill stays but no outline is drawn.
  if (!pen) return;
  const HPEN previous = SelectObject(dc, &*pen);
  Line(dc, left + cut, top, right - cut, top);
  Line(dc, left + cut, bottom - 1, right - cut, bottom - 1);
  Line(dc, left, top + cut, left, bottom - cut);
  Line(dc, right - 1, top + cut, right - 1, bottom - cut);
  if (corners == Corners::k5x5) {
    // Each call paints one pixel, one step in from each corner on the diagonal.
    for (const POINT p : {POINT{left + 1, top + 1}, POINT{right - 2, top + 1}, POINT{left + 1, bottom - 2},
                          POINT{right - 2, bottom - 2}}) {
      Line(dc, p.x, p.y, p.x + 1, p.y);
    }
  }
  // Puts back the pen the DC had, so the DC is left as it was found.
  SelectObject(dc, previous);
}

// The names' face, as the dialogs' own text: made once, at the first item drawn.
const Font* ListFont() {
  // A function-local static, made on the first call and kept after that. If creation fails, every
  // later call returns nullptr as well.
  static const std::optional<Font> font = [] {
    LOGFONT lf;
    lf.lfHeight = 12;
    lf.lfWeight = 400;
    // snprintf bounds the face name to the field and ends it with a NUL.
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "ＭＳ Ｐゴシック"_sj);
    return CreateFontIndirect(&lf);
  }();
  return font ? &*font : nullptr;
}

// A one-pixel 3D edge: topLeft on the left and top sides, bottomRight on the right and bottom
// sides. The bottom line aims at left - 1 so that, with the end point left off, it still reaches
// r.left.
void Frame(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  std::optional<Pen> light = CreatePen(PS_SOLID, 1, topLeft);
  std::optional<Pen> dark = CreatePen(PS_SOLID, 1, bottomRight);
  // If either pen cannot be made, nothing is drawn.
  if (!light || !dark) return;
  const HPEN previous = SelectObject(dc, &*light);
  Line(dc, r.left, r.bottom - 1, r.left, r.top);
  Line(dc, r.left, r.top, r.right - 1, r.top);
  SelectObject(dc, &*dark);
  Line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1);
  Line(dc, r.right - 1, r.bottom - 1, r.left - 1, r.bottom - 1);
  SelectObject(dc, previous);
}

// A dotted frame that inverts what lies under it.
void FocusFrame(HDC dc, const RECT& r) {
  // XOR with white flips every colour channel, so drawing the same frame twice restores the
  // pixels.
  auto invert = [dc](int x, int y) { SetPixel(dc, x, y, GetPixel(dc, x, y) ^ 0xFFFFFF); };
  for (int x = r.left; x < r.right; x += 2) {
    invert(x, r.top);
    invert(x, r.bottom - 1);
  }
  // The sides skip the top and bottom rows, so no pixel in those rows is flipped twice.
  for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
    invert(r.left, y);
    invert(r.right - 1, y);
  }
}

}  // namespace

// Draws one list item from the ColorItem whose address is its item data. It draws a
// window-coloured background, then the name 18 pixels in (highlighted when selected), then a check
// mark when the item is shown, then the text and back swatches at the right edge. Bold is made by
// drawing the name again one pixel to the right. The underline is a two-pixel bar as wide as the
// text.
void CPropTypes::DrawColorListItem(const DRAWITEMSTRUCT& item) {
  const HDC dc = item.hDC;
  const auto* color = reinterpret_cast<const ColorItem*>(item.itemData);
  if (!dc || !color) return;
  const RECT& r = item.rcItem;
  Brush window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(dc, &r, &window);

  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  Brush nameBack = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // Leaves 18 pixels on the left for the check square and 29 on the right for the two swatches.
  const RECT nameBox{r.left + 18, r.top + 2, r.right - 29, r.bottom - 2};
  FillRect(dc, &nameBox, &nameBack);
  // The name may fill its field with no NUL, so its length is bounded by the field size.
  const std::string name(color->szName, strnlen(color->szName, sizeof color->szName));
  const Font* previousFont = SelectFont(dc, ListFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const int length = static_cast<int>(name.size());
  TextOutA(dc, r.left + 18, r.top + 2, name.c_str(), length);
  if (color->bBold) TextOutA(dc, r.left + 19, r.top + 2, name.c_str(), length);
  if (color->bUnderline) {
    SIZE size{};
    GetTextExtentPoint32A(dc, name.c_str(), length, &size);
    Brush ink = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const RECT underline{r.left + 18, r.bottom - 4, r.left + 18 + size.cx, r.bottom - 2};
    FillRect(dc, &underline, &ink);
  }
  SelectFont(dc, previousFont);
  if (item.itemState & ODS_FOCUS) FocusFrame(dc, r);

  // Only the tick is drawn; an item with bShow off shows no mark.
  if (color->bShow) {
    // A check mark inside the square from (left + 2, top + 3) to (left + 14, top + 15).
    std::optional<Pen> pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    if (pen) {
      const HPEN previous = SelectObject(dc, &*pen);
      const int x = r.left + 2, y = r.top + 3;
      // Two passes one row apart give a tick two pixels thick: a short stroke down and right from
      // (x+2, y+5) to (x+5, y+8), then a long stroke up and right to (x+11, y+2).
      for (int d = 0; d < 2; ++d) {
        Line(dc, x + 2, y + 5 + d, x + 5, y + 8 + d);
        Line(dc, x + 5, y + 8 + d, x + 11, y + 2 + d);
      }
      SelectObject(dc, previous);
    }
  }
  // The back swatch spans right-13..right-2 and the text swatch spans right-27..right-16, matching
  // the click ranges tested in ColorListMouse.
  if (item.itemID != kUnderlineItem) Swatch(dc, r.right - 13, r.top + 2, r.right - 1, r.bottom - 2, color->colBack);
  Swatch(dc, r.right - 27, r.top + 2, r.right - 15, r.bottom - 2, color->colText);
}

// Paints a push button by hand: a face fill, a two-level 3D frame that is raised or sunken by
// ODS_SELECTED, and a rounded swatch of the colour. A disabled button shows no swatch, so the
// underline item's background button appears empty.
void CPropTypes::DrawColorButton(const DRAWITEMSTRUCT& item, COLORREF color) {
  const HDC dc = item.hDC;
  if (!dc) return;
  const RECT& r = item.rcItem;
  Brush face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &r, &face);
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF darkShadow = GetSysColor(COLOR_3DDKSHADOW);
  const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if (pressed) {
    // Sunken: the raised frame's colours the other way round.
    Frame(dc, r, shadow, highlight);
    Frame(dc, inner, darkShadow, GetSysColor(COLOR_BTNFACE));
  } else {
    Frame(dc, r, highlight, darkShadow);
    Frame(dc, inner, GetSysColor(COLOR_BTNFACE), shadow);
  }
  // Pressed, what the button shows moves a pixel right and down, as if pushed in.
  const int shift = pressed ? 1 : 0;
  if (!(item.itemState & ODS_DISABLED)) {
    Swatch(dc, r.left + 4 + shift, r.top + 4 + shift, r.right - 4 + shift, r.bottom - 4 + shift, color, Corners::k5x5);
  }
  if (item.itemState & ODS_FOCUS) {
    // The focus frame sits one pixel inside the outer edge and moves with the swatch.
    FocusFrame(dc, RECT{r.left + 1 + shift, r.top + 1 + shift, r.right - 2 + shift, r.bottom - 2 + shift});
  }
}

// Declares the page's controls under CPropTypes::kColorTemplate. The ids here are the ones the
// handlers below read, check and enable.
void RegisterTypeColorPageTemplate() {
  RegisterDialogTemplate(CPropTypes::kColorTemplate, [](DialogBuilder& b) {
    b.Caption("カラー"_sj);
    b.Row([&] {
      b.Column([&] {
        // Owner-drawn, so DrawColorListItem paints each item. WM_INITDIALOG later replaces the
        // list's procedure.
        b.ListBox(kColorList).OwnerDraw().Width(24).Lines(16);
        b.Row([&] {
          b.PushButton(kImport, "インポート..."_sj);
          b.PushButton(kExport, "エクスポート..."_sj);
        });
      });
      b.Column([&] {
        b.CheckBox(kShow, "色分け/表示する"_sj);
        b.CheckBox(kBold, "太字"_sj);
        b.CheckBox(kUnderline, "下線"_sj);
        b.Row([&] {
          // Owner-drawn, so WM_DRAWITEM paints it through DrawColorButton with the current item's
          // colour.
          b.PushButton(kTextColor, "文字色"_sj).OwnerDraw();
          b.PushButton(kAllText, "全部同じ"_sj);
        });
        b.Row([&] {
          b.StaticText(kBackLabel, "背景色"_sj);
          b.PushButton(kBackColor, "背景色"_sj).OwnerDraw();
          b.PushButton(kAllBack, "全部同じ"_sj);
        });
        b.Row([&] {
          b.StaticText(-1, "強調キーワード"_sj);
          // Holds a blank entry at index 0 and then each keyword set, so entry n stands for set n
          // - 1.
          b.DropDownList(kKeywordSet1).Width(20);
          b.PushButton(kKeywordSets, "セット選択..."_sj);
        });
        b.Group(-1, "ブロックコメント"_sj, [&] {
          b.Row([&] {
            b.Edit(kBlockStart1).Width(8);
            b.Edit(kBlockEnd1).Width(8);
          });
          b.Row([&] {
            b.Edit(kBlockStart2).Width(8);
            b.Edit(kBlockEnd2).Width(8);
          });
        });
        b.Group(-1, "行コメント"_sj, [&] {
          // One row per entry of kLineRows, in the same order.
          for (const LineCommentControls& row : kLineRows) {
            b.Row([&] {
              b.Edit(row.text).Width(8);
              b.CheckBox(row.on, "桁指定"_sj);
              b.Edit(row.column).Width(5);
              b.UpDown(row.spin);
              b.StaticText(row.label, "桁目"_sj);
            });
          }
        });
      });
    });
    b.Row([&] {
      b.Group(-1, "文字列エスケープ"_sj, [&] {
        b.RadioButton(kQuoteEscape0, "\\\" 形式"_sj).NewGroup();
        b.RadioButton(kQuoteEscape1, "\"\" 形式"_sj);
      });
      b.Group(-1, "行番号"_sj, [&] {
        b.RadioButton(kCountDisplayLines, "折り返し単位"_sj).NewGroup();
        b.RadioButton(kCountDocumentLines, "改行単位"_sj);
      });
      b.Group(-1, "行番号区切り"_sj, [&] {
        b.RadioButton(kSeparatorNone, "なし"_sj).NewGroup();
        b.RadioButton(kSeparatorLine, "縦線"_sj);
        b.Row([&] {
          b.RadioButton(kSeparatorChar, "任意"_sj);
          b.Edit(kLineTermChar).Width(3);
          b.StaticText(kLineTermLabel, "文字"_sj);
        });
      });
    });
    b.Row([&] {
      b.StaticText(-1, "指定桁縦線"_sj);
      // SetColorData fills this edit from FormatGuideLines, and GetColorData hands its text to
      // ParseGuideLines.
      b.Edit(kGuideLines).Width(40);
    });
  });
}

// HandlePageProtocol sees each message first, with the page id, help table and spins. Only
// messages it does not take reach the switch below.
INT_PTR CPropTypes::DispatchColorPage(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Each spin is tied to its column edit and keeps it within kColumnMin..kColumnMax, that is
  // 1..1000.
  static constexpr Spin kSpins[] = {
      {kLineColumnSpin1, kLineColumn1, kColumnMin, kColumnMax},
      {kLineColumnSpin2, kLineColumn2, kColumnMin, kColumnMax},
      {kLineColumnSpin3, kLineColumn3, kColumnMin, kColumnMax},
  };
  INT_PTR result = 0;
  if (HandlePageProtocol(hwndDlg, uMsg, wParam, lParam, kColorPage, kTypeColorHelpIds, kSpins, std::size(kSpins), &result)) {
    return result;
  }
  switch (uMsg) {
    case WM_INITDIALOG:
      m_hwndColorList = GetDlgItem(hwndDlg, kColorList);
      // Room for the check mark and the swatches.
      SendMessage(m_hwndColorList, LB_SETITEMHEIGHT, 0, kColorItemHeight);
      // The list's own procedure hears the clicks on the check area and the swatches first; the
      // custom colours go with the list, which opens the chooser itself.
      SetProp(m_hwndColorList, kCustomColorsProp, m_dwCustColors);
      // ColorListSubclassProc forwards every message to the saved procedure. That procedure is
      // kept in s_pOldColorListProc, which the whole file shares.
      s_pOldColorListProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtr(m_hwndColorList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CPropTypes::ColorListSubclassProc)));
      // Fills the controls and makes item 0 current.
      SetColorData(hwndDlg);
      // A nonzero return lets the dialog manager set the default focus.
      return 1;
    case WM_DESTROY:
      m_hwndColorList = nullptr;
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (!item) return 0;
      // Both colour buttons show the item chosen in the list, while the list draws each item from
      // its own item data.
      const ColorItem& current = m_Types.Colors[m_nCurrentColorType];
      switch (static_cast<int>(item->CtlID)) {
        case kColorList:
          DrawColorListItem(*item);
          return 1;
        case kTextColor:
          DrawColorButton(*item, current.colText);
          return 1;
        case kBackColor:
          DrawColorButton(*item, current.colBack);
          return 1;
        default:
          return 0;
      }
    }
    case WM_COMMAND:
      // Selection changes arrive as LBN_SELCHANGE. ColorListMouse also sends one itself on a right
      // click.
      if (LOWORD(wParam) == kColorList && HIWORD(wParam) == LBN_SELCHANGE) {
        SelectColorItem(hwndDlg);
        return 1;
      }
      // Only button clicks go on to ColorCommand; other notifications, such as edit changes, are
      // not handled here.
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      ColorCommand(hwndDlg, LOWORD(wParam));
      return 1;
    default:
      return 0;
  }
}

// Applies a button click to m_Types.Colors[m_nCurrentColorType] or to the page's other controls.
// Flag and colour edits write into m_Types at once; the list is then repainted.
void CPropTypes::ColorCommand(HWND hwndDlg, int id) {
  TypeSettings& t = m_Types;
  ColorItem& item = t.Colors[m_nCurrentColorType];
  // Setting the selection again and invalidating the list repaints every item with the new flag or
  // colour, while the highlight stays on the item being edited.
  const auto reselect = [&] {
    SendDlgItemMessage(hwndDlg, kColorList, LB_SETCURSEL, static_cast<WPARAM>(m_nCurrentColorType), 0);
    Redraw(hwndDlg, kColorList);
  };
  switch (id) {
    case kShow:
      item.bShow = Checked(hwndDlg, kShow) ? 1 : 0;
      reselect();
      // Showing or hiding an item, and importing, raise nChangeCounter; bold, underline and colour
      // changes made here do not.
      ++t.nChangeCounter;
      return;
    case kBold:
      item.bBold = Checked(hwndDlg, kBold) ? 1 : 0;
      reselect();
      return;
    case kUnderline:
      item.bUnderline = Checked(hwndDlg, kUnderline) ? 1 : 0;
      reselect();
      return;
    case kTextColor:
    case kBackColor: {
      // The chooser edits the item's own field. The button is repainted only when a colour was
      // chosen.
      COLORREF& color = id == kTextColor ? item.colText : item.colBack;
      if (ChooseItemColor(hwndDlg, &color, m_dwCustColors)) Redraw(hwndDlg, id);
      reselect();
      return;
    }
    case kAllText:
    case kAllBack:
      // Copies the current item's text or back colour to every item, the current one included. The
      // underline item's back colour is overwritten too, even though it is never drawn.
      for (int i = 0; i < kColorItemCount; ++i) {
        if (id == kAllText) {
          t.Colors[i].colText = item.colText;
        } else {
          t.Colors[i].colBack = item.colBack;
        }
      }
      Redraw(hwndDlg, kColorList);
      return;
    case kLineColumnOn1:
    case kLineColumnOn2:
    case kLineColumnOn3:
    case kSeparatorNone:
    case kSeparatorLine:
    case kSeparatorChar:
      // These buttons only change which controls are enabled; their values are read in
      // GetColorData.
      UpdateColorPageControls(hwndDlg);
      return;
    case kImport:
      ImportColors(hwndDlg);
      ++t.nChangeCounter;
      return;
    case kExport:
      ExportColors(hwndDlg);
      return;
    case kKeywordSets: {
      // Combo index 0 is the blank, so index n maps to set n - 1, and both the blank and no
      // selection (CB_ERR, -1) map to -1. For example, index 3 gives m_nSet[0] = 2.
      const auto selected = SendDlgItemMessage(hwndDlg, kKeywordSet1, CB_GETCURSEL, 0, 0);
      m_nSet[0] = selected <= 0 ? -1 : static_cast<int>(selected - 1);
      CKeywordSetDialog dialog;
      // The dialog receives all of m_nSet. CompactKeywordSets then passes the choices and
      // m_Types.Colors to CompactKeywordChoices and repaints.
      dialog.DoModal(m_hInstance, hwndDlg, m_nSet);
      CompactKeywordSets(hwndDlg);
      // Shows the first set's choice again; -1 becomes index 0, the blank.
      SendDlgItemMessage(hwndDlg, kKeywordSet1, CB_SETCURSEL, static_cast<WPARAM>(m_nSet[0] + 1), 0);
      return;
    }
    default:
      return;
  }
}

// Fills every control from m_Types and makes item 0 current. It also copies nKeywordSelect into
// m_nSet, which the keyword-set dialog edits and GetColorData reads back for every keyword colour
// after the first.
void CPropTypes::SetColorData(HWND hwndDlg) {
  TypeSettings& t = m_Types;
  m_nCurrentColorType = 0;
  for (const int id : {kBlockStart1, kBlockEnd1, kBlockStart2, kBlockEnd2}) Limit(hwndDlg, id, kCommentTextLimit);
  for (const LineCommentControls& row : kLineRows) Limit(hwndDlg, row.text, kCommentTextLimit);

  SetDlgItemText(hwndDlg, kBlockStart1, t.BlockComments.GetStart(0));
  SetDlgItemText(hwndDlg, kBlockEnd1, t.BlockComments.GetEnd(0));
  SetDlgItemText(hwndDlg, kBlockStart2, t.BlockComments.GetStart(1));
  SetDlgItemText(hwndDlg, kBlockEnd2, t.BlockComments.GetEnd(1));

  for (int i = 0; i < CLineCommentSet::kCount; ++i) {
    SetDlgItemText(hwndDlg, kLineRows[i].text, t.LineComments.GetText(i));
    // LineCommentRowOf splits the stored column into the check box state and the number shown in
    // the column edit.
    const LineCommentRow row = LineCommentRowOf(t.LineComments.GetColumn(i));
    Check(hwndDlg, kLineRows[i].on, row.checked);
    SetDlgItemText(hwndDlg, kLineRows[i].column, std::to_string(row.shown).c_str());
  }

  // Any nonzero nQuoteEscape or bCountDocumentLines selects the second button, and GetColorData
  // writes back only 0 or 1.
  CheckRadioButton(hwndDlg, kQuoteEscape0, kQuoteEscape1, t.nQuoteEscape == 0 ? kQuoteEscape0 : kQuoteEscape1);
  CheckRadioButton(hwndDlg, kCountDisplayLines, kCountDocumentLines,
                   t.bCountDocumentLines == 0 ? kCountDisplayLines : kCountDocumentLines);

  SendDlgItemMessage(hwndDlg, kKeywordSet1, CB_RESETCONTENT, 0, 0);
  // Entry 0 is a single space that stands for no set.
  SendDlgItemMessage(hwndDlg, kKeywordSet1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(" "));
  const int sets = m_pCKeyWordSetMgr ? m_pCKeyWordSetMgr->GetSetCount() : 0;
  for (int i = 0; i < sets; ++i) {
    const char* name = m_pCKeyWordSetMgr->GetSetName(i);
    SendDlgItemMessage(hwndDlg, kKeywordSet1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
  }
  // Without a set the blank stays unselected.
  const int choice = sets > 0 ? t.nKeywordSelect[0] + 1 : -1;
  // With sets present, an nKeywordSelect[0] of -1 selects the blank at index 0, and a value of 2
  // selects entry 3.
  SendDlgItemMessage(hwndDlg, kKeywordSet1, CB_SETCURSEL, static_cast<WPARAM>(choice), 0);
  // m_nSet holds the choices for every keyword colour while the page is open; only index 0 has a
  // combo box on this page.
  std::copy(std::begin(t.nKeywordSelect), std::end(t.nKeywordSelect), std::begin(m_nSet));

  SendDlgItemMessage(hwndDlg, kColorList, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < kColorItemCount; ++i) {
    const std::string name = Bounded(t.Colors[i].szName, sizeof t.Colors[i].szName);
    SendDlgItemMessage(hwndDlg, kColorList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // Item i's data is the address of Colors[i] inside m_Types, so drawing and mouse edits work on
    // m_Types itself.
    SendDlgItemMessage(hwndDlg, kColorList, LB_SETITEMDATA, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(&t.Colors[i]));
  }
  SendDlgItemMessage(hwndDlg, kColorList, LB_SETCURSEL, 0, 0);
  // Enables the check boxes and buttons that item 0 allows and shows its flags.
  SelectColorItem(hwndDlg);

  const int separator = t.nLineNumberSeparator;
  // A value outside 0..2 leaves all three separator buttons unchecked, and GetColorData then keeps
  // the old value.
  Check(hwndDlg, kSeparatorNone, separator == 0);
  Check(hwndDlg, kSeparatorLine, separator == 1);
  Check(hwndDlg, kSeparatorChar, separator == 2);
  // The separator character is a single byte, shown as a one-character string.
  const char term[2] = {t.cLineTermChar, '\0'};
  SetDlgItemText(hwndDlg, kLineTermChar, term);
  Limit(hwndDlg, kLineTermChar, 1);
  UpdateColorPageControls(hwndDlg);

  Limit(hwndDlg, kGuideLines, kGuideLineTextMax + 1);
  SetDlgItemText(hwndDlg, kGuideLines, FormatGuideLines(t.nVertLineIdx).c_str());
}

// Reads the page's controls back into m_Types. Colours and item flags need no reading, because the
// list and buttons wrote them into m_Types as they changed. Returns 1 in every case.
int CPropTypes::GetColorData(HWND hwndDlg) {
  TypeSettings& t = m_Types;
  for (int i = 0; i < CLineCommentSet::kCount; ++i) {
    int32_t n = 0;
    // ReadTypedNumber reports whether the column edit holds a number. LineCommentColumnOf combines
    // that with the check box and the value to give the stored column.
    const bool isNumber = ReadTypedNumber(hwndDlg, kLineRows[i].column, false, &n);
    char text[kCommentTextLimit + 1] = {};
    GetDlgItemText(hwndDlg, kLineRows[i].text, text, sizeof text);
    t.LineComments.Set(i, text, LineCommentColumnOf(Checked(hwndDlg, kLineRows[i].on), isNumber, n));
  }
  char start[kCommentTextLimit + 1] = {};
  char end[kCommentTextLimit + 1] = {};
  GetDlgItemText(hwndDlg, kBlockStart1, start, sizeof start);
  GetDlgItemText(hwndDlg, kBlockEnd1, end, sizeof end);
  t.BlockComments.SetPair(0, start, end);
  GetDlgItemText(hwndDlg, kBlockStart2, start, sizeof start);
  GetDlgItemText(hwndDlg, kBlockEnd2, end, sizeof end);
  t.BlockComments.SetPair(1, start, end);

  t.nQuoteEscape = Checked(hwndDlg, kQuoteEscape0) ? 0 : 1;
  // Only the first button of each pair is tested, so anything else, including neither being
  // checked, gives 1.
  t.bCountDocumentLines = Checked(hwndDlg, kCountDisplayLines) ? 0 : 1;

  const auto selected = SendDlgItemMessage(hwndDlg, kKeywordSet1, CB_GETCURSEL, 0, 0);
  // Uses the same mapping as the keyword-set button: entry 0 or no selection gives -1, and entry n
  // gives n - 1. The other keyword colours come from m_nSet.
  t.nKeywordSelect[0] = selected <= 0 ? -1 : static_cast<int32_t>(selected - 1);
  for (int i = 1; i < kKeywordColorCount; ++i) t.nKeywordSelect[i] = m_nSet[i];

  if (Checked(hwndDlg, kSeparatorNone)) {
    t.nLineNumberSeparator = 0;
  } else if (Checked(hwndDlg, kSeparatorLine)) {
    t.nLineNumberSeparator = 1;
  } else if (Checked(hwndDlg, kSeparatorChar)) {
    t.nLineNumberSeparator = 2;
  }
  char term[2] = {};
  GetDlgItemText(hwndDlg, kLineTermChar, term, sizeof term);
  // An empty edit leaves term[0] as the NUL.
  t.cLineTermChar = term[0];

  char guides[kGuideLineTextMax + 1] = {};
  GetDlgItemText(hwndDlg, kGuideLines, guides, sizeof guides);
  // ParseGuideLines fills nVertLineIdx from the typed text.
  ParseGuideLines(guides, t.nVertLineIdx);
  return 1;
}

// The separator character and its label are enabled only while kSeparatorChar is checked. Each
// row's column edit, label and spin are enabled only while that row's check box is checked.
void CPropTypes::UpdateColorPageControls(HWND hwndDlg) {
  const bool term = Checked(hwndDlg, kSeparatorChar);
  Enable(hwndDlg, kLineTermChar, term);
  Enable(hwndDlg, kLineTermLabel, term);
  for (const LineCommentControls& row : kLineRows) {
    const bool on = Checked(hwndDlg, row.on);
    Enable(hwndDlg, row.column, on);
    Enable(hwndDlg, row.label, on);
    Enable(hwndDlg, row.spin, on);
  }
}

// Makes the list's selection the current item and sets the check boxes and buttons to what that
// item allows. A selection outside 0..kColorItemCount - 1, including none (-1), changes nothing.
void CPropTypes::SelectColorItem(HWND hwndDlg) {
  const auto selected = SendDlgItemMessage(hwndDlg, kColorList, LB_GETCURSEL, 0, 0);
  if (selected < 0 || selected >= kColorItemCount) return;
  m_nCurrentColorType = static_cast<int>(selected);
  const bool text = m_nCurrentColorType == kTextItem;
  const bool underline = m_nCurrentColorType == kUnderlineItem;
  Enable(hwndDlg, kShow, !text);
  Enable(hwndDlg, kBold, !text && !underline);
  Enable(hwndDlg, kUnderline, !text && !underline);
  for (const int id : {kBackLabel, kBackColor, kAllBack}) Enable(hwndDlg, id, !underline);
  Enable(hwndDlg, kAllText, true);
  const ColorItem& item = m_Types.Colors[m_nCurrentColorType];
  Check(hwndDlg, kShow, item.bShow != 0);
  Check(hwndDlg, kBold, item.bBold != 0);
  Check(hwndDlg, kUnderline, item.bUnderline != 0);
  // Repaints both colour buttons, which draw the current item's colours.
  Redraw(hwndDlg, kTextColor);
  Redraw(hwndDlg, kBackColor);
}

// Passes m_nSet and the colours to CompactKeywordChoices, then repaints both colour buttons and
// the list.
void CPropTypes::CompactKeywordSets(HWND hwndDlg) {
  CompactKeywordChoices(m_nSet, m_Types.Colors);
  Redraw(hwndDlg, kTextColor);
  Redraw(hwndDlg, kBackColor);
  Redraw(hwndDlg, kColorList);
}

// Left button up, double click and right button down go first to the page's CPropTypes, found
// through the page's DWLP_USER. Every message, these included, then goes on to the saved
// procedure, so the list still selects and scrolls as usual.
LRESULT CPropTypes::ColorListSubclassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const WNDPROC own = s_pOldColorListProc;
  switch (uMsg) {
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      const HWND page = GetParent(hwnd);
      // Without a CPropTypes on the page, the click reaches only the list.
      if (auto* sheet = reinterpret_cast<CPropTypes*>(GetWindowLongPtr(page, DWLP_USER))) {
        sheet->ColorListMouse(page, uMsg, lParam);
      }
      break;
    }
    case WM_DESTROY:
      // Removes the custom-colour property; the message still goes on to the old procedure.
      RemoveProp(hwnd, kCustomColorsProp);
      break;
    default:
      break;
  }
  return CallWindowProc(own, hwnd, uMsg, wParam, lParam);
}

void CPropTypes::ColorListMouse(HWND hwndDlg, UINT uMsg, LPARAM lParam) {
  const HWND list = GetDlgItem(hwndDlg, kColorList);
  // Coordinates are signed 16-bit values in the list's client area, so a point left of or above
  // the list comes out negative.
  const int x = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
  const int y = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
  RECT r{};
  const int index = ItemAtPoint(list, x, y, &r);
  // A point on no item, or on an index past the colour items, does nothing.
  if (index < 0 || index >= kColorItemCount) return;
  ColorItem& item = m_Types.Colors[index];
  // The custom colours shared with the colour buttons, read back from the list's property.
  auto* customColors = static_cast<COLORREF*>(GetProp(list, kCustomColorsProp));
  switch (uMsg) {
    case WM_LBUTTONUP:
      // x 2..16 toggles shown (except on the text item), right-27..right-15 opens the chooser for
      // the text colour, and right-13..right-1 opens it for the back colour (except on the
      // underline item). For example, in an item 200 wide, a click at x 180 edits the text colour.
      if (x >= 2 && x <= 16 && index != kTextItem) {
        item.bShow = item.bShow ? 0 : 1;
      } else if (x >= r.right - 27 && x <= r.right - 15) {
        if (ChooseItemColor(list, &item.colText, customColors)) Redraw(hwndDlg, kTextColor);
      } else if (x >= r.right - 13 && x <= r.right - 1 && index != kUnderlineItem) {
        if (ChooseItemColor(list, &item.colBack, customColors)) Redraw(hwndDlg, kBackColor);
      }
      break;
    case WM_LBUTTONDBLCLK:
      // Toggles bold only from kFirstBoldItem on. The first click of the double click has already
      // gone through WM_LBUTTONUP.
      if (index >= kFirstBoldItem) {
        item.bBold = item.bBold ? 0 : 1;
        Check(hwndDlg, kBold, item.bBold != 0);
      }
      break;
    case WM_RBUTTONDOWN:
      // A right click first selects the item and tells the page as the list itself would, so the
      // page makes it current before underline is toggled and its box is set.
      SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
      SendMessage(hwndDlg, WM_COMMAND, MAKEWPARAM(kColorList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
      if (index >= kFirstBoldItem) {
        item.bUnderline = item.bUnderline ? 0 : 1;
        Check(hwndDlg, kUnderline, item.bUnderline != 0);
      }
      break;
    default:
      return;
  }
  // Repaints only the item under the point.
  InvalidateRect(list, &r, 1);
}
