// Tab controls: children of the class "SysTabControl32" made by CreateWindowEx with a window as
// parent: a strip of tabs, each with a text, an icon and a value of the program's.
//
// Contract:
// - The strip lies at the rectangle asked, in the parent's client coordinates; MoveWindow places
//   it. When its tabs do not fit, scroll buttons at its right end scroll them, and a selected tab is
//   scrolled into sight.
// - TCM_INSERTITEM (wParam the index, lParam a TCITEM), TCM_SETITEM, TCM_GETITEM (TCIF_TEXT copies
//   the text into pszText, at most cchTextMax - 1 bytes cut on a whole character), TCM_DELETEITEM,
//   TCM_DELETEALLITEMS, TCM_GETITEMCOUNT, TCM_GETCURSEL and TCM_SETCURSEL (-1 for none; the old one
//   is returned), TCM_GETITEMRECT (in the strip's coordinates), TCM_HITTEST (a TCHITTESTINFO, the
//   point in the strip's coordinates; -1 off every tab). Texts are Shift-JIS, "&&" shows one "&".
// - TCM_SETITEMSIZE (lParam: width in the low word, height in the high word) sets the tabs' size
//   while the style has TCS_FIXEDWIDTH; otherwise each tab is as wide as its icon and text.
//   TCM_SETSTYLE_ and TCM_GETSTYLE_ set and tell the style (a child keeps no GWL_STYLE).
// - TCM_SETIMAGELIST: wParam icons at lParam (a const HICON array, copied); a tab's iImage picks
//   one of them (-1 or an index outside the list: no icon). TCM_GETIMAGECOUNT_ tells how many.
// - The mouse over the tabs is the program's first: every button press, release and move over the
//   strip (and, once a button went down there, until it is released) is sent to the parent as
//   WM_NOTIFY with an NMTABMOUSE (code TCN_MOUSE_): the message (WM_LBUTTONDOWN ... WM_MBUTTONUP,
//   WM_MOUSEMOVE), the buttons and keys held (MK_ bits) and the point in the strip's coordinates.
//   A parent that answers non-zero has taken it: the strip does nothing with it (a taken press
//   neither selects nor moves a tab; tabs never move by dragging). The parent points the
//   cursor with TCM_SETDRAGCURSOR_ (wParam: a TabDragCursor).
// - When a tip is about to show over a tab the parent gets WM_NOTIFY with an NMTTDISPINFO (code
//   TTN_GETDISPINFO, idFrom the tab's index); the tip shows the Shift-JIS text lpszText points at
//   when the parent returns (cut to 1023 bytes on a whole character; nothing for an empty text).
// - WM_SETFONT: wParam a LOGFONT* of the face and pixel height to draw in, through the same map of
//   face names as every text of the program.
// GUI thread only.
#pragma once

#include <cstdint>

#include "platform/dialog/toolbar.h"  // NMTTDISPINFO
#include "platform/core/win_types.h"

struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};

struct TCHITTESTINFO {
  POINT pt{};
  UINT flags = 0;
};

struct NMTABMOUSE {
  NMHDR hdr;
  UINT message = 0;
  WPARAM keys = 0;
  POINT pt{};
};

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;

constexpr DWORD TCS_FORCELABELLEFT = 0x0020;
constexpr DWORD TCS_BUTTONS = 0x0100;
constexpr DWORD TCS_MULTILINE = 0x0200;
constexpr DWORD TCS_FIXEDWIDTH = 0x0400;
constexpr DWORD TCS_FOCUSNEVER = 0x8000;

constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_GETITEM = TCM_FIRST + 5;
constexpr UINT TCM_SETITEM = TCM_FIRST + 6;
constexpr UINT TCM_INSERTITEM = TCM_FIRST + 7;
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
constexpr UINT TCM_SETITEMSIZE = TCM_FIRST + 41;
// This layer's own.
constexpr UINT TCM_SETSTYLE_ = TCM_FIRST + 0x60;
constexpr UINT TCM_GETSTYLE_ = TCM_FIRST + 0x61;
constexpr UINT TCM_SETDRAGCURSOR_ = TCM_FIRST + 0x62;
constexpr UINT TCM_GETIMAGECOUNT_ = TCM_FIRST + 0x63;
constexpr UINT TCM_GETITEMSIZE_ = TCM_FIRST + 0x64;

constexpr UINT TCN_MOUSE_ = static_cast<UINT>(-580);
constexpr UINT TTN_GETDISPINFO = static_cast<UINT>(-520);

// The cursor over the strip while a tab is dragged.
enum class TabDragCursor : WPARAM { kNormal = 0, kNo = 1, kDrop = 2 };
