// The colour chooser: QColorDialog behind a hook.
#include "platform/dialog/color_dialog.h"

#include <QColorDialog>
#include <cstdio>
#include <mutex>

#include "platform/window/gui_app.h"
#include "platform/window/window_qt.h"

namespace platform {
namespace {

// COLORREF is 0x00BBGGRR: 0x000000FF converts to red 255, green 0, blue 0, and back again.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQColor(const QColor& c) {
  return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

bool ShowColorDialog(const ColorChooserRequest& request, COLORREF& chosen, CustomColors& custom) {
  if (!HasScreen()) {
    std::fprintf(stderr, "colour chooser: no screen to show it on, nothing chosen\n");
    return false;
  }
  // The toolkit keeps one set of custom colours for the process: this caller's go in, and come back
  // out as the user left them.
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, ToQColor(custom[static_cast<size_t>(i)]));
  Window* owner = TopWindowFromHandle(request.owner);
  QColorDialog dialog(ToQColor(request.color), owner);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // Copied back whether the dialog was accepted or cancelled, so edits to custom colours survive a
  // cancel.
  for (int i = 0; i < 16; ++i) custom[static_cast<size_t>(i)] = FromQColor(QColorDialog::customColor(i));
  if (accepted) chosen = FromQColor(dialog.selectedColor());
  return accepted;
}

std::mutex colorHookMutex;
ColorChooserHook& ColorChooserHookSlot() {
  static ColorChooserHook hook;
  return hook;
}

}  // namespace

ColorChooserHook SetColorChooserHook(ColorChooserHook hook) {
  std::lock_guard lock(colorHookMutex);
  ColorChooserHook previous = std::move(ColorChooserHookSlot());
  ColorChooserHookSlot() = std::move(hook);
  return previous;
}

bool ChooseColorDialog(HWND owner, COLORREF* color, COLORREF* customColors) {
  if (!color || !customColors) return false;
  EnsureGuiApp();
  // EnsureGuiApp runs before the thread check; off the GUI thread nothing is shown and the
  // caller's arrays stay as they were.
  if (!IsGuiThread()) return false;
  ColorChooserHook hook;
  {
    std::lock_guard lock(colorHookMutex);
    hook = ColorChooserHookSlot();
  }
  // The caller's array is read as 16 entries; the hook only ever sees this copy.
  CustomColors custom;
  for (size_t i = 0; i < custom.size(); ++i) custom[i] = customColors[i];
  // The top byte is masked off, so 0x12FF0000 starts the chooser at 0x00FF0000.
  const ColorChooserRequest request{owner, *color & 0xFFFFFF};
  // Starting at the initial colour means a hook that answers true without setting chosen returns
  // that colour.
  COLORREF chosen = request.color;
  const bool made = hook ? hook(request, chosen, custom) : ShowColorDialog(request, chosen, custom);
  // Written back even when nothing was chosen, each masked to 24 bits.
  for (size_t i = 0; i < custom.size(); ++i) customColors[i] = custom[i] & 0xFFFFFF;
  if (!made) return false;
  *color = chosen & 0xFFFFFF;
  return true;
}

}  // namespace platform
