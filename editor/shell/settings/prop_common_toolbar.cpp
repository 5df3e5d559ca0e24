// "ツールバー": the toolbar's buttons as entry numbers of the button catalogue, chosen from the
// catalogue by command category. Both lists are drawn by the page, icon and name; the toolbar is
// read back when the page is left.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "editor/foundation/text/show_message_box.h"
#include "editor/shell/commands/command_catalog.h"
#include "editor/shell/commands/menu_drawer.h"
#include "editor/shell/settings/command_chooser.h"
#include "editor/shell/settings/prop_common_page.h"
#include "platform/paint/dc_draw.h"
#include "platform/paint/dc_text.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/sys_color.h"

using namespace platform;

namespace {

// The page's index in the sheet, for remembering it as shown last and for its help context.
constexpr int kPropCommonToolbarPage = 10;
// kButtons is the command chooser's list, showing the catalogue entries of the chosen category;
// kToolbar holds the toolbar being edited.
constexpr int kButtons = kChooserCommands, kToolbar = 1138, kFlat = 1076;
constexpr int kDelete = 1087, kSeparator = 1088, kRowBreak = 1089, kAppend = 1141, kInsert = 1142;
constexpr int kUp = 1143, kDown = 1144;
// The catalogue entry that the row-break button inserts.
constexpr int kRowBreakEntry = 384;
// Init raises either list's item height to this when it is smaller, and never lowers it.
constexpr int kMinItemHeight = 18;

int Count(HWND page, int id) { return static_cast<int>(SendDlgItemMessage(page, id, LB_GETCOUNT, 0, 0)); }
// LB_GETCURSEL gives a negative value when nothing is selected, which callers take as no
// selection.
int Selected(HWND page, int id) { return static_cast<int>(SendDlgItemMessage(page, id, LB_GETCURSEL, 0, 0)); }
// Each item's data is its catalogue entry number, set by PutEntry.
int EntryAt(HWND page, int id, int index) {
  return static_cast<int>(SendDlgItemMessage(page, id, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// Null without a menu drawer or for an entry outside the catalogue; EntryText then shows a
// separator and Draw draws no icon.
const TBBUTTON* CatalogueEntry(const CPropCommon& sheet, int entry) {
  if (!sheet.m_pcMenuDrawer || entry < 0 || entry >= CMenuDrawer::kCatalogueEntries) return nullptr;
  return &sheet.m_pcMenuDrawer->GetCatalogueEntry(entry);
}

// What an entry shows: "───────────" for a separator, else the command's name.
std::string EntryText(const CPropCommon& sheet, int entry) {
  const TBBUTTON* button = CatalogueEntry(sheet, entry);
  const int command = button ? button->idCommand : 0;
  // An entry with no button at all shows as the separator line too.
  if (command == 0) return "───────────"_sj;
  char name[256] = {};
  // Without a lookup, or when it finds no name, the entry still shows, as "-- UNKNOWN --".
  if (!sheet.m_pcLookup || !sheet.m_pcLookup->GetCommandName(command, name, sizeof name))
    return "-- UNKNOWN --";
  return name;
}

void Fail(HWND page, const char* format, int a, int b = 0) {
  ShowMessageBox(page, MB_ICONERROR | MB_TOPMOST, "tovara", format, a, b);
}

// Puts an entry into a list at position (at the end for -1); false after telling the failure.
bool PutEntry(HWND page, const CPropCommon& sheet, int id, int position, int entry) {
  const std::string text = EntryText(sheet, entry);
  // A position of -1 appends with LB_ADDSTRING, which ignores the WPARAM; any other position
  // inserts before the item now there.
  const bool insert = position >= 0;
  const LRESULT at = SendDlgItemMessage(page, id, insert ? LB_INSERTSTRING : LB_ADDSTRING,
                                        static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(text.c_str()));
  // A negative index covers both LB_ERR and LB_ERRSPACE.
  if (at < 0) {
    Fail(page,
         insert ? "Toolbar Dialog: 要素の挿入に失敗しました。(%d:%d)"_sj
                : "Toolbar Dialog: 要素の追加に失敗しました。(%d:%d)"_sj,
         position, static_cast<int>(at));
    return false;
  }
  // The entry number is kept as data at the index the list reports, which is what EntryAt and Draw
  // read back.
  if (SendDlgItemMessage(page, id, LB_SETITEMDATA, static_cast<WPARAM>(at), entry) == LB_ERR) {
    Fail(page, insert ? "Toolbar Dialog: INS: 値の設定に失敗しました。:%d"_sj : "Toolbar Dialog: ADD: 値の設定に失敗しました。:%d"_sj,
         static_cast<int>(at));
    return false;
  }
  return true;
}

void Select(HWND page, int id, int index) { SendDlgItemMessage(page, id, LB_SETCURSEL, static_cast<WPARAM>(index), 0); }

void FillButtons(HWND page, const CPropCommon& sheet) {
  SendDlgItemMessage(page, kButtons, LB_RESETCONTENT, 0, 0);
  const int category = ChosenCategory(page);
  // The list is emptied first, so with no category chosen, or no lookup or drawer, it stays empty.
  if (!sheet.m_pcLookup || !sheet.m_pcMenuDrawer || category < 0) return;
  for (int i = 0; i < CCommandCatalog::GetCategorySize(category); ++i) {
    const int entry = sheet.m_pcMenuDrawer->FindCatalogueEntry(sheet.m_pcLookup->GetCommandId(category, i));
    // Results of 0 or below are skipped, entry 0 among them; the first failed insert stops the
    // filling.
    if (entry > 0 && !PutEntry(page, sheet, kButtons, -1, entry)) return;
  }
}

// The toolbar holds at most as many entries as the record has room for.
bool ToolbarFull(HWND page) { return Count(page, kToolbar) >= kToolBarButtonSlots; }

// Inserts entry at the selected toolbar item (at the top without one).
void InsertAtSelection(HWND page, const CPropCommon& sheet, int entry, bool selectNext) {
  if (ToolbarFull(page)) return;
  // With nothing selected the entry goes to the top. With item 3 selected the new entry lands at 3
  // and the old one moves to 4; selectNext picks 4, keeping the selection on the same toolbar
  // item, while false selects the new entry.
  const int at = std::max(Selected(page, kToolbar), 0);
  if (PutEntry(page, sheet, kToolbar, at, entry)) Select(page, kToolbar, selectNext ? at + 1 : at);
}

void Append(HWND page, const CPropCommon& sheet) {
  const int chosen = Selected(page, kButtons);
  if (chosen < 0 || ToolbarFull(page)) return;
  if (PutEntry(page, sheet, kToolbar, -1, EntryAt(page, kButtons, chosen))) Select(page, kToolbar, Count(page, kToolbar) - 1);
}

void Delete(HWND page) {
  const int at = Selected(page, kToolbar);
  if (at < 0) return;
  SendDlgItemMessage(page, kToolbar, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
  // The item that moved into the freed place is selected, or the new last one: deleting item 4 of
  // 5 selects 3, and deleting the only item gives -1, no selection.
  Select(page, kToolbar, std::min(at, Count(page, kToolbar) - 1));
}

void Move(HWND page, const CPropCommon& sheet, int step) {
  const int at = Selected(page, kToolbar);
  const int to = at + step;
  if (at < 0 || to < 0 || to >= Count(page, kToolbar)) return;
  const int entry = EntryAt(page, kToolbar, at);
  // The entry is taken out and put back at its new place: moving item 2 up removes it and
  // reinserts it at 1, above the item that was there.
  SendDlgItemMessage(page, kToolbar, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
  if (PutEntry(page, sheet, kToolbar, to, entry)) Select(page, kToolbar, to);
}

void PropCommonToolbarInit(HWND page, CPropCommon& sheet) {
  const CommonSettings& c = sheet.m_Common;
  for (int id : {kButtons, kToolbar}) {
    const int height = static_cast<int>(SendDlgItemMessage(page, id, LB_GETITEMHEIGHT, 0, 0));
    SendDlgItemMessage(page, id, LB_SETITEMHEIGHT, 0, std::max(height, kMinItemHeight));
  }
  FillCategories(page);
  FillButtons(page, sheet);
  // The stored count is clamped to the record's slots, so a bad count can neither go negative nor
  // read past nTBB.
  const int count = std::clamp<int>(c.nToolBarButtonNum, 0, kToolBarButtonSlots);
  for (int i = 0; i < count; ++i) {
    if (PutEntry(page, sheet, kToolbar, -1, c.nTBB[i])) continue;
    // PutEntry has already told its own failure; this names the slot, and the rest are left out.
    Fail(page, "Toolbar Dialog: 要素の追加に失敗しました。:%d"_sj, i);
    break;
  }
  SetChecked(page, kFlat, c.bToolBarIsFlat != 0);
}

void PropCommonToolbarRead(HWND page, CPropCommon& sheet) {
  CommonSettings& c = sheet.m_Common;
  // Slots past the new count keep their old entry numbers; only nToolBarButtonNum says how many
  // count.
  const int count = std::min(Count(page, kToolbar), kToolBarButtonSlots);
  for (int i = 0; i < count; ++i) c.nTBB[i] = EntryAt(page, kToolbar, i);
  c.nToolBarButtonNum = count;
  c.bToolBarIsFlat = IsChecked(page, kFlat) ? 1 : 0;
}

// Runs on ListPageProc's 300 ms timer, so the buttons follow the selections and the toolbar's
// fullness within that time rather than at once.
void PropCommonToolbarTick(HWND page, CPropCommon&) {
  const int at = Selected(page, kToolbar);
  const bool chosen = Selected(page, kButtons) >= 0;
  const bool room = !ToolbarFull(page);
  EnableControls(page, {kDelete}, at >= 0);
  EnableControls(page, {kUp}, at > 0);
  EnableControls(page, {kDown}, at >= 0 && at + 1 < Count(page, kToolbar));
  // Insert needs a place in the toolbar and a catalogue entry; separator and row break need only
  // room, as they go to the top without a selection.
  EnableControls(page, {kInsert}, room && chosen && at >= 0);
  EnableControls(page, {kAppend}, room && chosen);
  EnableControls(page, {kSeparator, kRowBreak}, room);
}

void PropCommonToolbarCommand(HWND page, CPropCommon& sheet, int id, int code) {
  // Choosing another category rebuilds the catalogue list, which loses its selection.
  if (id == kChooserCategories && code == CBN_SELCHANGE) FillButtons(page, sheet);
  if (code != BN_CLICKED) return;
  switch (id) {
    case kDelete: Delete(page); break;
    case kSeparator: InsertAtSelection(page, sheet, 0, false); break;
    case kRowBreak: InsertAtSelection(page, sheet, kRowBreakEntry, false); break;
    case kAppend: Append(page, sheet); break;
    case kInsert:
      // The selection is checked again here, as the button may still be enabled until the next
      // tick.
      if (Selected(page, kButtons) >= 0) InsertAtSelection(page, sheet, EntryAt(page, kButtons, Selected(page, kButtons)), true);
      break;
    case kUp: Move(page, sheet, -1); break;
    case kDown: Move(page, sheet, 1); break;
    default: break;
  }
}

std::optional<Font> ListFont() {
  LOGFONT lf;
  lf.lfHeight = 12;
  lf.lfWeight = 400;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "ＭＳ Ｐゴシック"_sj);
  // A font is made for each drawn item; when it cannot be made, Draw keeps the DC's current font.
  return CreateFontIndirect(&lf);
}

void Draw(HWND, CPropCommon& sheet, const DRAWITEMSTRUCT& item) {
  if ((item.CtlID != static_cast<UINT>(kButtons) && item.CtlID != static_cast<UINT>(kToolbar)) || !item.hDC) return;
  HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  Brush window(GetSysColor(COLOR_WINDOW));
  // The whole item is cleared to the window colour first, so the icon column never shows the
  // selection colour.
  FillRect(dc, &r, &window);
  const int entry = static_cast<int>(item.itemData);
  const TBBUTTON* button = CatalogueEntry(sheet, entry);
  // No icon for a separator (command 0) or without an icon set.
  if (button && button->idCommand != 0 && button->idCommand < 0x8000 && sheet.m_pcIcons)
    sheet.m_pcIcons->Draw(button->iBitmap, *dc, r.left + 2, r.top + 2, 0);
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  // The text area starts 19 pixels in, leaving the icon drawn at offset 2 uncovered; only this
  // area takes the highlight.
  RECT text{r.left + 18 + 1, r.top + 1, r.right - 1, r.bottom - 1};
  Brush back(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(dc, &text, &back);
  const std::optional<Font> font = ListFont();
  const Font* previous = font ? SelectFont(dc, &*font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const std::string label = EntryText(sheet, entry);
  TextOutA(dc, text.left + 4, text.top + 2, label.c_str(), static_cast<int>(label.size()));
  if (font) SelectFont(dc, previous);
  if (item.itemState & ODS_FOCUS) {
    // The focus rectangle: the item's text area outlined by inverting its edge.
    PatBlt(dc, text.left, text.top, text.right - text.left, 1, DSTINVERT);
    PatBlt(dc, text.left, text.bottom - 1, text.right - text.left, 1, DSTINVERT);
    PatBlt(dc, text.left, text.top + 1, 1, text.bottom - text.top - 2, DSTINVERT);
    PatBlt(dc, text.right - 1, text.top + 1, 1, text.bottom - text.top - 2, DSTINVERT);
  }
}

}  // namespace

void RegisterPropCommonToolbarTemplate() {
  RegisterDialogTemplate(1539, [](DialogBuilder& b) {
    b.Caption("ツールバー"_sj);
    b.Row([&] {
      DeclareCommandChooser(b, 14, true);
      b.Column([&] {
        b.PushButton(kInsert, "挿入(&S) ->"_sj);
        b.PushButton(kAppend, "追加(&A) ->"_sj);
        b.PushButton(kSeparator, "区切線挿入(&P)"_sj);
        b.PushButton(kRowBreak, "折返挿入(&W)"_sj);
        b.PushButton(kDelete, "<- 削除(&D)"_sj);
        b.PushButton(kUp, "上へ(&U)"_sj);
        b.PushButton(kDown, "下へ(&O)"_sj);
      });
      b.Column([&] {
        b.StaticText(-1, "ツールバー(&T):"_sj);
        b.ListBox(kToolbar).OwnerDraw().Width(24).Lines(14);
      });
    });
    b.CheckBox(kFlat, "フラットなボタン(&B)"_sj);
  });
}

INT_PTR PropCommonToolbarProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // No notify, so every list notification reaches PropCommonNotify; Tick keeps the buttons'
  // enabled state and Draw paints items of both lists.
  static constexpr ListPage kPageProcs{kPropCommonToolbarPage, PropCommonToolbarInit, PropCommonToolbarRead, PropCommonToolbarCommand, nullptr, PropCommonToolbarTick, Draw};
  return ListPageProc(kPageProcs, page, message, wParam, lParam);
}
