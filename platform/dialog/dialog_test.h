// Driving dialogs from tests: a hook that runs inside each modal loop, the user's actions by
// control id (never by pixels), and what each control shows.
//
// Contract:
// - The shown-hook runs once for each modal dialog, inside its loop, after the dialog is shown.
//   It ends the dialog (through the controls, or EndDialog), or leaves something queued that will:
//   the loop waits for that as it would for a person. With a hook set, modal dialogs run without
//   a screen too.
// - The actions act at once, as the user's would, through the toolkit's own handling: the
//   dialog's procedure hears their notifications before they return. A control that is disabled
//   or hidden, or sits in a disabled dialog, refuses them (false, nothing happens); so does a
//   control of a kind the action does not fit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog/dialog.h"

namespace platform::dialog_test {

using ShownHook = std::function<void(HWND dialog)>;
// Installs the hook (an empty one removes it) and returns the one it replaces.
ShownHook SetShownHook(ShownHook hook);

// A push button, check box or radio button is clicked; a drop-down list or combo box opens.
bool Click(HWND dialog, int id);
// Types Shift-JIS text into an edit or a combo box's edit, character by character (non-ASCII
// characters as an input method commits them), after the text it holds; the control takes the
// focus first. "\n" is the Enter key.
bool Type(HWND dialog, int id, std::string_view text);
// The same, but with a character that has no Shift-JIS code (given in UTF-8).
bool TypeUtf8(HWND dialog, int id, std::string_view utf8);
// Pastes UTF-8 text from the clipboard into an edit at its caret.
bool Paste(HWND dialog, int id, std::string_view utf8);
// Picks an item of a list box, drop-down list or combo box (closing an open list), a row of a
// list view (which also scrolls it into view), an item of a tree view by its place in
// ControlState::tree (the levels above it are opened), or a tab of a tab control.
bool Select(HWND dialog, int id, int index);
// Checks or clears the box of a list view's row (a list view with check boxes).
bool CheckRow(HWND dialog, int id, int row, bool checked);
// Double-clicks an item of a list box, a row of a list view or an item of a tree view.
bool DoubleClick(HWND dialog, int id, int index);
// Clicks the header of a list view's column.
bool ClickHeader(HWND dialog, int id, int column);
// Clicks the up or the down arrow of an up-down control.
bool Spin(HWND dialog, int id, bool up);
// Presses a key (a virtual-key code: a letter, a digit, an arrow, Return, Delete, F1-F12 ...) in a
// control, which takes the focus first, with the modifiers held around it (GetKeyState sees them).
enum Modifier : unsigned { kShift = 1, kControl = 2, kAlt = 4 };
bool KeyDown(HWND dialog, int id, int virtualKey, unsigned modifiers = 0);
enum class Key { kEnter, kEscape, kTab, kBackTab, kF1 };
// Presses a key where the focus is (the dialog itself when no control has it).
bool PressKey(HWND dialog, Key key);
// Right-clicks a control.
bool ContextMenu(HWND dialog, int id);
// The title bar's close button.
bool CloseButton(HWND dialog);
// The user drags the dialog or its frame, to the client area's top left corner or size (a dialog
// is placed and measured by its client area; a dialog that cannot be resized refuses a size).
bool MoveTo(HWND dialog, int x, int y);
bool ResizeTo(HWND dialog, int width, int height);

// A list view's label edit under way (started by LVM_EDITLABEL): the user types the Shift-JIS text
// over the label and presses Enter, or (nullopt) presses Esc; the procedure has heard
// LVN_ENDLABELEDIT when it returns. False when no edit is under way.
bool EndLabelEdit(HWND dialog, int id, std::optional<std::string_view> text);
// An owner-drawn list box's item as it shows, drawn now (the procedure hears WM_DRAWITEM): its
// pixels 0x00RRGGBB, row by row. Empty for an item or list there is not.
struct ItemImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
ItemImage ListItemImage(HWND dialog, int id, int index);
// A control as it shows, drawn now (an owner-drawn button's procedure hears WM_DRAWITEM). Empty for
// a control there is not.
ItemImage ControlImage(HWND dialog, int id);

// A property sheet (platform/dialog/property_sheet.h): the user clicks page n's tab (false when there is no
// such page); the page made for index n (null while it never showed); the index of the page that
// shows (-1 for a handle that is no sheet); the tabs' titles.
bool SelectPage(HWND sheet, int index);
HWND SheetPage(HWND sheet, int index);
int CurrentPage(HWND sheet);
std::vector<std::string> SheetTabs(HWND sheet);

struct ControlState {
  ControlKind kind = ControlKind::kStaticText;
  int id = 0;
  std::string text;  // Shift-JIS, as GetWindowText gives it
  bool enabled = false;
  bool visible = false;
  bool focused = false;
  bool isDefault = false;
  UINT check = BST_UNCHECKED;
  std::vector<std::string> items;  // a list view's: the rows' first column; a tab control's: its tabs
  int selection = -1;              // a tab control's: the current tab
  int limit = 0;  // edits and combo boxes
  // A one-line edit's (or a combo box's edit's) caret, in characters from the start: the edit shows
  // the part of a long text around it.
  int caret = -1;
  int progressMin = 0;
  int progressMax = 0;
  int progressPos = 0;
  // A list view's headers, their widths in pixels, every row's texts by column, and the row that
  // has the focus (-1 none).
  std::vector<std::string> columns;
  std::vector<int> columnWidths;
  std::vector<std::vector<std::string>> rows;
  int focusedRow = -1;
  std::vector<bool> rowChecks;  // each row's check box (empty for a list view without them)
  // A tree view's items, parents before their children (items and selection follow this order).
  struct TreeItem {
    HTREEITEM item = nullptr;
    int depth = 0;
    std::string text;
    bool expanded = false;
    bool selected = false;
  };
  std::vector<TreeItem> tree;
};

// Every control, in the order of its declaration (which is also the Tab order).
std::vector<ControlState> Controls(HWND dialog);
std::optional<ControlState> Query(HWND dialog, int id);
// Every dialog there is (modal or modeless, shown or not), for dialogs a test did not open itself.
std::vector<HWND> OpenDialogs();
// The template a dialog was made from ("134", or its name); empty for a handle that is not a dialog.
std::string TemplateOf(HWND dialog);
// The id of the control that has the focus; 0 when none has it.
int FocusedControl(HWND dialog);
// Writes what the dialog shows (its client area) to a PNG file.
bool SaveImage(HWND dialog, const char* pngPath);

// Every template registered, by the key it is registered under (a number in decimal, or a name),
// in the order of those keys; each can be passed to CreateDialogParam as the template's name.
std::vector<std::string> RegisteredTemplates();
// What a person would find wrong with the dialog (or property sheet page) at its present size, once
// it shows ("the dialog does not show" before), one line each in UTF-8, none when nothing is: a control whose text is wider (or, over several lines,
// taller) than the place it is drawn in (a label's width, a button's label area beside its box or
// inside its frame, a group box's title room), measured in the control's own font with the "&" of
// an access key left out; a control that reaches outside the dialog's client area; an access key
// that two controls of the dialog share. Controls hidden by the program count for nothing.
std::vector<std::string> LayoutFaults(HWND dialog);

}  // namespace platform::dialog_test
