// Dialog boxes: a template declares a dialog's caption and its controls in rows, columns and group
// boxes; the layer makes the toolkit's widgets, lays them out, and speaks to the dialog procedure
// in the messages a dialog manager sends. Every later dialog is a template registered under its
// number (or name) plus the procedure that serves it.
//
// Contract:
// - A dialog is a top-level window of its own (a handle like any window: posted to, timed,
//   destroyed by DestroyWindow), owned by the window given as its owner (or by none). Its
//   controls are child windows with their ids (GetDlgItem).
// - DialogBoxParam disables the owner, shows the dialog and runs a loop over the message queue
//   (posts, timers, sends from other processes) until EndDialog; it then enables the owner,
//   destroys the dialog and returns the EndDialog value. A WM_QUIT met in the loop ends the dialog
//   with 0 and is posted again, so the loop outside ends too. Without a screen and without a
//   test's shown-hook (platform/dialog/dialog_test.h) it returns IDCANCEL at once, saying so on stderr.
//   CreateDialogParam makes the dialog modeless and hidden; the caller shows it. An unknown
//   template gives -1 (modal) or null (modeless).
// - Messages to the procedure, as a dialog manager sends them: WM_SIZE and WM_MOVE when the
//   dialog is made (before WM_INITDIALOG) and on every later change of its size or position,
//   however made (the user, MoveWindow, SetWindowPlacement); WM_INITDIALOG (wParam the first
//   control that takes Tab, lParam the caller's value; TRUE gives that control the focus);
//   WM_COMMAND from the controls; WM_ACTIVATE; WM_TIMER; WM_HELP; WM_CONTEXTMENU; WM_DESTROY.
//   A procedure that returns FALSE leaves the message to the default handling; one that returns
//   TRUE answers with its DWLP_MSGRESULT (WM_INITDIALOG answers with the returned value itself).
//   Default handling: WM_CLOSE (the title bar's close button) becomes WM_COMMAND IDCANCEL;
//   WM_SETICON and WM_GETICON keep the dialog's small and big icons.
// - Notifications (WM_COMMAND, the code in the high word of wParam, the control's handle in
//   lParam) come only from the user's actions: BN_CLICKED (a check box or radio button has
//   already changed), CBN_SELCHANGE, LBN_SELCHANGE, LBN_DBLCLK, CBN_EDITCHANGE, CBN_DROPDOWN
//   (before the list opens) and EN_CHANGE. Changes the program makes send none, except EN_CHANGE
//   after the text of a one-line edit is set. List views notify through WM_NOTIFY (wParam the
//   control's id): LVN_ITEMCHANGED (an NMLISTVIEW) when the user selects a row, NM_DBLCLK (an
//   NMITEMACTIVATE) when the user double-clicks one, LVN_COLUMNCLICK (an NMLISTVIEW, iItem -1,
//   iSubItem the column) when the user clicks a header, LVN_KEYDOWN (an NMLVKEYDOWN) for each key
//   pressed in it. Tree views: TVN_SELCHANGED (an NMTREEVIEW, the old and the new item) when the
//   user selects an item, NM_DBLCLK (an NMHDR) on a double click, TVN_KEYDOWN (an NMTVKEYDOWN) for
//   each key pressed in it, NM_KILLFOCUS when it loses the focus. An up-down control sends
//   UDN_DELTAPOS (an NMUPDOWN) when the user clicks an arrow: the up arrow a delta of -1, the down
//   arrow +1; the control changes no number itself (its procedure writes the edit beside it),
//   unless the program gave it a range (UDM_SETRANGE32): see the up-down messages below. A list
//   view with check boxes (LVS_EX_CHECKBOXES) sends LVN_ITEMCHANGED (uChanged LVIF_STATE, the
//   state-image bits of LVIS_STATEIMAGEMASK in uOldState and uNewState) when the user checks or
//   clears a row's box. A tab control sends TCN_SELCHANGE (an NMHDR) when the user picks another
//   tab. The program's own changes (selecting, sorting, expanding, checking) send none of these.
// - Keys: Enter presses the push button that has the focus; with the focus on any other control
//   it gives the default push button's id, or IDOK without one (a multi-line edit takes Enter as a
//   line break; Space presses the focused button); Esc and the close button give
//   IDCANCEL; a disabled target button makes them do nothing. A WM_KEYDOWN of VK_RETURN or
//   VK_ESCAPE posted to a control (not a multi-line edit) acts as it does when pressed in that
//   control when the dialog's loop takes it. Only EndDialog and DestroyWindow close a dialog. Tab moves through the controls in the order of their declaration; "&" in a text marks
//   the access key of the letter after it ("&&" is a plain "&"). F1 sends WM_HELP with a HELPINFO
//   for the focused control (X11 has no "?" in the title bar); a right click on a control other
//   than an edit sends WM_CONTEXTMENU (an edit shows its own menu).
// - A control's procedure may be replaced (SetWindowLongPtr with GWLP_WNDPROC, which returns the
//   one replaced; GetWindowLongPtr gives the current one). The control's own procedure is what it
//   does with messages itself; the replacement passes on what it does not keep through
//   CallWindowProc. Every message sent to the control (SendMessage, SendDlgItemMessage) goes
//   through the replacement, and so do, for a list box, the left and right buttons' presses,
//   releases and double clicks (WM_LBUTTONDOWN ... WM_RBUTTONDBLCLK, the MK_ state in wParam, the
//   point in the list's client coordinates, where LB_GETITEMRECT places the items), sent at once as
//   the user acts. The list does what it does with a click (selection and its LBN_SELCHANGE, focus,
//   LBN_DBLCLK) only when the message reaches its own procedure; a button message made up by the
//   program does nothing there. When the dialog or the control is destroyed, a control whose
//   procedure was replaced hears WM_DESTROY (after the dialog's own) while its handle still works.
// - Text is Shift-JIS at this interface. An edit holds at most its limit in Shift-JIS bytes
//   (32,767 unless EM_LIMITTEXT or CB_LIMITTEXT sets another; a line break of a multi-line edit
//   counts as CR LF): typed or pasted text is cut at the limit on a whole character, and a
//   character without a Shift-JIS code is refused; what is refused beeps. Multi-line text comes
//   and goes with CR LF line ends.
// - A dialog is placed and measured by its client area (GetWindowRect, MoveWindow, the window
//   placement): the frame is the window manager's and its size is not known before the dialog
//   shows. The first show is centred on the owner (on the screen without one); SetWindowPlacement
//   moves a rectangle that is off every screen onto the nearest.
// Everything here belongs on the GUI thread; elsewhere it fails and changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/win_types.h"
#include "platform/window/window.h"

using INT_PTR = intptr_t;
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// GetWindowLongPtr / SetWindowLongPtr slots of a dialog.
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = 8;
constexpr int DWLP_USER = 16;

// Button check states.
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;

// Notification codes.
constexpr WORD BN_CLICKED = 0;
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD EN_CHANGE = 0x0300;

// Control messages.
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_SETEXTENDEDUI = 0x0155;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_FINDSTRING = 0x018F;
// The item's rectangle in the list box's client area (lParam a RECT*); LB_ERR for no item. A list
// box's client area (GetClientRect, its clicks, its owner-drawn items) lies inside its frame.
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETPOS = WM_USER + 8;
// List view (report style: a header of columns over rows; one row selected at most). Texts are
// Shift-JIS; a row's column 0 is its item, the other columns its subitems.
constexpr UINT LVM_GETITEMCOUNT = 0x1004;
constexpr UINT LVM_GETITEM = 0x1005;
constexpr UINT LVM_SETITEM = 0x1006;
constexpr UINT LVM_INSERTITEM = 0x1007;
constexpr UINT LVM_DELETEITEM = 0x1008;
constexpr UINT LVM_DELETEALLITEMS = 0x1009;
constexpr UINT LVM_GETNEXTITEM = 0x100C;
constexpr UINT LVM_ENSUREVISIBLE = 0x1013;
constexpr UINT LVM_INSERTCOLUMN = 0x101B;
constexpr UINT LVM_GETCOLUMNWIDTH = 0x101D;
constexpr UINT LVM_SETCOLUMNWIDTH = 0x101E;
// LVM_SETCOLUMNWIDTH's width that fits the column to the longest text of its rows (the header's
// text left out); the width is then in pixels.
constexpr int LVSCW_AUTOSIZE = -1;
constexpr UINT LVM_GETTOPINDEX = 0x1027;
constexpr UINT LVM_GETCOUNTPERPAGE = 0x1028;
constexpr UINT LVM_GETCOLUMN = 0x1019;
constexpr UINT LVM_SETCOLUMN = 0x101A;
constexpr UINT LVM_SORTITEMS = 0x1030;
constexpr UINT LVM_SETITEMSTATE = 0x102B;
constexpr UINT LVM_GETITEMSTATE = 0x102C;
constexpr UINT LVM_GETITEMTEXT = 0x102D;
constexpr UINT LVM_SETITEMTEXT = 0x102E;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = 0x1036;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = 0x1037;

constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

// LVCOLUMN's mask. LVCF_PERCENT is this layer's own: cx is then a percentage of the list's
// client width, and the column keeps that share as the list is resized.
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr UINT LVCF_PERCENT = 0x8000;
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;

struct LVCOLUMN {
  UINT mask = 0;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
};

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
// A row's check box, with LVS_EX_CHECKBOXES, as its state image: 1 clear, 2 checked (0 without boxes).
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT image) { return image << 12; }
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;

struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
};

constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
constexpr UINT LVN_COLUMNCLICK = static_cast<UINT>(-108);
constexpr UINT LVN_KEYDOWN = static_cast<UINT>(-155);

// LVM_SORTITEMS (wParam the caller's value, lParam the function): the rows are ordered by the
// function over their LVIF_PARAM values (negative: the first goes before the second); rows it
// calls equal keep their order; the selected and focused rows stay so.
using PFNLVCOMPARE = int (*)(LPARAM first, LPARAM second, LPARAM sortParam);

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;  // the virtual-key code (platform/core/key_map.h)
  UINT flags = 0;
};

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};

struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
  UINT uKeyFlags = 0;
};

// Tree view. Texts are Shift-JIS; an item is a handle, valid until the item is deleted (a deleted
// or made-up handle is refused). TVI_ROOT (or null) as a parent is the top level; as an insertion
// place, TVI_FIRST, TVI_LAST (or null), TVI_SORT (before the first sibling whose text sorts
// after the new one) or a sibling to insert after.
struct TreeItemTag;
using HTREEITEM = TreeItemTag*;
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFD));

constexpr UINT TVM_INSERTITEM = 0x1100;
constexpr UINT TVM_DELETEITEM = 0x1101;  // TVI_ROOT or null: every item
constexpr UINT TVM_EXPAND = 0x1102;      // wParam TVE_*, lParam the item
constexpr UINT TVM_GETCOUNT = 0x1105;
constexpr UINT TVM_GETNEXTITEM = 0x110A;  // wParam TVGN_*, lParam the item it starts from
constexpr UINT TVM_SELECTITEM = 0x110B;   // wParam TVGN_CARET (null clears) or TVGN_FIRSTVISIBLE
constexpr UINT TVM_GETITEM = 0x110C;
constexpr UINT TVM_SETITEM = 0x110D;
// The children of lParam (TVI_ROOT or null: the top level) ordered by their texts (Shift-JIS
// bytes, ASCII letters without case); wParam TRUE sorts every level below too.
constexpr UINT TVM_SORTCHILDREN = 0x1113;
constexpr UINT TVM_ENSUREVISIBLE = 0x1114;
// The same by a TVSORTCB's function over the items' TVIF_PARAM values.
constexpr UINT TVM_SORTCHILDRENCB = 0x1115;

constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_CHILDREN = 0x0040;
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr WPARAM TVE_COLLAPSE = 1;
constexpr WPARAM TVE_EXPAND = 2;
constexpr WPARAM TVE_TOGGLE = 3;
constexpr WPARAM TVGN_ROOT = 0;
constexpr WPARAM TVGN_NEXT = 1;
constexpr WPARAM TVGN_PREVIOUS = 2;
constexpr WPARAM TVGN_PARENT = 3;
constexpr WPARAM TVGN_CHILD = 4;
constexpr WPARAM TVGN_FIRSTVISIBLE = 5;
constexpr WPARAM TVGN_CARET = 9;
constexpr UINT TVC_UNKNOWN = 0;
constexpr UINT TVC_BYMOUSE = 1;
constexpr UINT TVC_BYKEYBOARD = 2;

struct TVITEM {
  UINT mask = 0;
  HTREEITEM hItem = nullptr;
  UINT state = 0;
  UINT stateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int cChildren = 0;  // TVIF_CHILDREN: 1 when the item has children
  LPARAM lParam = 0;
};

struct TVINSERTSTRUCT {
  HTREEITEM hParent = nullptr;
  HTREEITEM hInsertAfter = nullptr;
  TVITEM item;
};

using PFNTVCOMPARE = int (*)(LPARAM first, LPARAM second, LPARAM sortParam);
struct TVSORTCB {
  HTREEITEM hParent = nullptr;
  PFNTVCOMPARE lpfnCompare = nullptr;
  LPARAM lParam = 0;
};

constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);
constexpr UINT TVN_KEYDOWN = static_cast<UINT>(-412);
constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);

struct NMTREEVIEW {
  NMHDR hdr;
  UINT action = TVC_UNKNOWN;
  TVITEM itemOld;  // hItem, state and lParam
  TVITEM itemNew;
  POINT ptDrag;
};

struct NMTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

// Up-down control. Given a range (UDM_SETRANGE32: wParam the lower end, lParam the upper, signed),
// the control keeps the number of its buddy, the edit declared right before it: an arrow steps the
// buddy's number by one towards the end it points at (the up arrow towards the upper end), never
// past either end, and writes it there as a signed decimal, after UDN_DELTAPOS (whose delta is then
// +1 for the up arrow when the upper end is the greater). A buddy whose text is no number steps from
// the position last written. UDM_GETRANGE32 (wParam and lParam int*), UDM_SETPOS32 (lParam the
// position, kept within the range; the old one returned) and UDM_GETPOS32 (lParam a BOOL* set when
// the buddy holds no number in the range) read and write it.
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
constexpr UINT UDM_SETPOS32 = WM_USER + 113;
constexpr UINT UDM_GETPOS32 = WM_USER + 114;
constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);
struct NMUPDOWN {
  NMHDR hdr;
  int iPos = 0;
  int iDelta = 0;
};

// Tab control in a dialog: a strip of tabs over the controls the program shows for each. Its
// messages are those of platform/dialog/tab_control.h (TCM_INSERTITEM, TCM_SETITEM, TCM_GETITEM,
// TCM_DELETEITEM, TCM_DELETEALLITEMS, TCM_GETITEMCOUNT, TCM_GETCURSEL, TCM_SETCURSEL).
constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);

// ---- List-view label editing, owner-drawn list boxes, the hot-key control ----
// Label editing (a list view declared with EditLabels): LVM_EDITLABEL (wParam the row) starts the
// user's edit of the row's first column and gives a non-null handle (null for no such row or a list
// view not declared so). When the user ends it (Enter or leaving the edit; Esc cancels) the dialog
// gets WM_NOTIFY with an NMLVDISPINFO of code LVN_ENDLABELEDIT: item.iItem the row, item.pszText the
// text typed (Shift-JIS; characters without a code are refused as an edit refuses them) or null
// after a cancel. An answer of TRUE makes the text the row's; otherwise the row keeps its own. It
// is sent once the toolkit is done with the edit, so the procedure may rebuild the list.
constexpr UINT LVM_EDITLABEL = 0x1017;
constexpr UINT LVN_ENDLABELEDIT = static_cast<UINT>(-106);
struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};
// Owner-drawn list boxes (declared with OwnerDraw): the dialog's procedure draws every item as it
// shows: WM_DRAWITEM (wParam the id) with a DRAWITEMSTRUCT: CtlType ODT_LISTBOX, CtlID the id,
// itemID the item, itemAction ODA_DRAWENTIRE, itemState ODS_SELECTED when selected and ODS_FOCUS
// when it is the list's current item while the list has the focus, hwndItem the list, hDC a memory
// device context over a picture of the list filled with the window colour, rcItem the item's
// rectangle in the list's client coordinates, itemData the item's LB_SETITEMDATA value. What the
// procedure draws inside rcItem is what the item shows. LB_SETITEMHEIGHT (lParam, pixels) sets the
// height of every item, LB_GETITEMHEIGHT gives it (at first the font's line height).
// Owner-drawn push buttons (declared with OwnerDraw) show only what the procedure draws: WM_DRAWITEM
// (wParam the id) each time the button paints, with CtlType ODT_BUTTON, itemID 0, itemState
// ODS_SELECTED while the button is held down, ODS_FOCUS while it has the focus and ODS_DISABLED
// while it is disabled, hDC a memory device context over a picture of the button filled with the
// button face colour, rcItem the whole button (0, 0, width, height). InvalidateRect of the button
// has it drawn again. It still sizes by its text (which it does not show), and clicks as any button.
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;
// The hot-key control: a key the user presses there with the modifiers held. Its value is a WORD:
// the virtual key (platform/core/key_map.h) in the low byte, the HOTKEYF_ bits in the high byte (0 for
// none). HKM_SETHOTKEY (wParam the value) sets it, HKM_GETHOTKEY gives it; the user's change sends
// EN_CHANGE. A modifier alone sets nothing; Backspace and Delete without modifiers clear it; Tab,
// Enter and Esc without modifiers are the dialog's.
constexpr UINT HKM_SETHOTKEY = WM_USER + 1;
constexpr UINT HKM_GETHOTKEY = WM_USER + 2;
constexpr BYTE HOTKEYF_SHIFT = 0x01;
constexpr BYTE HOTKEYF_CONTROL = 0x02;
constexpr BYTE HOTKEYF_ALT = 0x04;
constexpr BYTE HOTKEYF_EXT = 0x08;

constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;

// WM_HELP's description of what help was asked for.
constexpr int HELPINFO_WINDOW = 1;
struct HELPINFO {
  UINT cbSize = sizeof(HELPINFO);
  int iContextType = HELPINFO_WINDOW;
  int iCtrlId = 0;
  HWND hItemHandle = nullptr;
  uintptr_t dwContextId = 0;
  POINT MousePos;
};

namespace platform {

enum class ControlKind {
  kPushButton,
  kCheckBox,
  kRadioButton,
  kGroupBox,
  kStaticText,
  kEdit,
  kMultiLineEdit,
  kDropDownList,  // a list that drops down, without an edit
  kComboBox,      // a list that drops down, with an edit
  kListBox,
  kProgressBar,
  kListView,  // report style
  kTreeView,
  kUpDown,  // two arrows beside the control declared before it
  kTabControl,
  kHotKey,  // a key with its modifiers
};

// What a template function declares. Controls go into the current box, which starts as a column;
// Row, Column and Group take a function that declares their contents.
class DialogBuilder {
 public:
  // The options of the control declared last; each returns the builder for the next one.
  class Options {
   public:
    // A push button: the one Enter presses while the focus is on a control that is no push button
    // (a push button with the focus is pressed itself).
    Options& Default();
    // Starts a new group of radio buttons (a run of radio buttons is one group until then).
    Options& NewGroup();
    // The control's width in average characters, and (multi-line edit, list box, list view) its
    // height in lines; it still grows with a resizable dialog.
    Options& Width(int characters);
    Options& Lines(int lines);
    // Static text whose "&" is shown as it is (a file name, a count).
    Options& NoPrefix();
    Options& Disabled();
    // A list view whose labels the user may edit (LVM_EDITLABEL); a list box whose items, or a
    // push button whose face, the dialog's procedure draws (WM_DRAWITEM).
    Options& EditLabels();
    Options& OwnerDraw();

   private:
    friend class DialogBuilder;
    explicit Options(DialogBuilder& builder) : m_builder(builder) {}
    DialogBuilder& m_builder;
  };

  struct Impl;
  explicit DialogBuilder(Impl& impl) : m_impl(impl), m_options(*this) {}
  DialogBuilder(const DialogBuilder&) = delete;
  DialogBuilder& operator=(const DialogBuilder&) = delete;

  void Caption(std::string_view text);
  // The user may resize the dialog (and maximise it).
  void Resizable();
  // A frameless tool window (a pop-up list beside a text): shown, it never takes the keyboard focus
  // nor activates, so the window that had the focus keeps typing; it is sized by its size grip.
  void ToolWindow();

  void Row(const std::function<void()>& contents);
  void Column(const std::function<void()>& contents);
  // Controls that share one place, as controls laid out by coordinates may: the program shows one
  // of them at a time (a list and a tree of the same items, say).
  void Overlay(const std::function<void()>& contents);
  // A group box with an id and a caption, its contents in a column.
  Options& Group(int id, std::string_view text, const std::function<void()>& contents);
  // Space that takes what the box has left (pushes what follows to the end of a row).
  void Stretch();

  Options& PushButton(int id, std::string_view text);
  Options& CheckBox(int id, std::string_view text);
  Options& RadioButton(int id, std::string_view text);
  Options& StaticText(int id, std::string_view text);
  Options& Edit(int id, std::string_view text = {});
  Options& MultiLineEdit(int id, std::string_view text = {});
  Options& DropDownList(int id);
  Options& ComboBox(int id);
  Options& ListBox(int id);
  Options& ProgressBar(int id);
  Options& ListView(int id);
  Options& TreeView(int id);
  // Up and down arrows; declare it right after the edit it serves, in the same row.
  Options& UpDown(int id);
  // A strip of tabs; the controls of the tabs follow it (in an Overlay, say), the program showing
  // those of the chosen tab.
  Options& TabControl(int id);
  Options& HotKey(int id);

 private:
  Impl& m_impl;
  Options m_options;
};

using DialogTemplateFn = std::function<void(DialogBuilder&)>;

// Registers (or replaces) the template of a number or a name. False for an empty name or no
// function.
bool RegisterDialogTemplate(int id, DialogTemplateFn declare);
bool RegisterDialogTemplate(std::string_view name, DialogTemplateFn declare);

// The template is MAKEINTRESOURCE(number) or a name.
INT_PTR DialogBoxParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc, LPARAM param);
// Ends a modal dialog with the result once its procedure returns (a modeless one is hidden).
BOOL EndDialog(HWND dialog, INT_PTR result);
// Dispatches a message for the dialog or one of its controls and returns TRUE; FALSE for any other.
// Given a control outside any dialog (a toolbar's search box), the messages queued for that
// control are its own in the same way.
// (The dialog's keys are handled as they come from the toolkit, before they are messages.)
BOOL IsDialogMessage(HWND dialog, MSG* msg);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
// Copies at most size - 1 bytes, cut on a whole character, and a NUL; returns the bytes copied.
UINT GetDlgItemText(HWND dialog, int id, char* text, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The number in the text (blanks around it allowed, a "-" when signed); 0 and *translated FALSE
// when the text is not one or does not fit.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks the button check and unchecks the other buttons with ids from first to last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

}  // namespace platform
