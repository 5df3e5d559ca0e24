/*
 * Gives system colour numbers from the toolkit's palette. Each number listed maps to the palette
 * role of the same meaning, and GetSysColor reads that role from the active group and packs it as
 * a COLORREF. GetSysColorBrush makes no object: it encodes the number plus one as the handle.
 */
#include "platform/window/sys_color.h"

#include <QApplication>
#include <QPalette>

#include "platform/window/gui_app.h"

namespace platform {
namespace {

// Each system colour is the palette's role of the same meaning.
bool RoleOf(int index, QPalette::ColorRole* role) {
  // This switch is the only list, and both functions go through it, so a number added here becomes
  // known to both.
  switch (index) {
    case COLOR_BTNFACE:
      *role = QPalette::Button;
      return true;
    case COLOR_BTNSHADOW:
      *role = QPalette::Dark;
      return true;
    case COLOR_BTNTEXT:
      *role = QPalette::ButtonText;
      return true;
    case COLOR_BTNHIGHLIGHT:
      *role = QPalette::Light;
      return true;
    case COLOR_3DDKSHADOW:
      *role = QPalette::Shadow;
      return true;
    case COLOR_3DLIGHT:
      *role = QPalette::Midlight;
      return true;
    case COLOR_INFOTEXT:
      *role = QPalette::ToolTipText;
      return true;
    case COLOR_INFOBK:
      *role = QPalette::ToolTipBase;
      return true;
    case COLOR_MENU:
      *role = QPalette::Window;
      return true;
    case COLOR_MENUTEXT:
      *role = QPalette::WindowText;
      return true;
    case COLOR_WINDOW:
      *role = QPalette::Base;
      return true;
    case COLOR_WINDOWTEXT:
      *role = QPalette::Text;
      return true;
    case COLOR_HIGHLIGHT:
      *role = QPalette::Highlight;
      return true;
    case COLOR_HIGHLIGHTTEXT:
      *role = QPalette::HighlightedText;
      return true;
    default:
      return false;
  }
}

bool Known(int index) {
  QPalette::ColorRole role;
  return RoleOf(index, &role);
}

}  // namespace

COLORREF GetSysColor(int index) {
  QPalette::ColorRole role;
  // An unknown number returns 0 before the application is ensured, so it never creates one.
  if (!RoleOf(index, &role)) return 0;
  EnsureGuiApp();
  // The Active group gives the same colour whether or not a window has the focus.
  const QColor colour = QApplication::palette().color(QPalette::Active, role);
  // RGB packs the value as 0x00BBGGRR.
  return RGB(static_cast<unsigned>(colour.red()), static_cast<unsigned>(colour.green()),
             static_cast<unsigned>(colour.blue()));
}

HBRUSH GetSysColorBrush(int index) {
  // For example, COLOR_WINDOW (5) gives the handle 6. Nothing is allocated, so there is nothing to
  // free.
  return Known(index) ? reinterpret_cast<HBRUSH>(static_cast<intptr_t>(index) + 1) : nullptr;
}

}  // namespace platform
