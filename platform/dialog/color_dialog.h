// Choosing a colour: the system's colour chooser, started at a colour (CC_RGBINIT), with the 16
// custom colours of the caller.
//
// Contract:
// - ChooseColorDialog goes through one hook, which tests answer: it gets the owner, the colour to
//   start at and the 16 custom colours as the caller holds them, may change the custom colours,
//   and answers whether a colour was chosen (and which). The default hook shows the toolkit's own
//   (non-native) colour dialog, owned by the owner's window, modally; without a screen it chooses
//   nothing, saying so on standard error.
// - The toolkit's custom colours belong to the whole process: they are set from the caller's before
//   the dialog shows and copied back into the caller's after it closes, however it closed, so each
//   caller keeps its own.
// - True and *color the choice (0x00BBGGRR, the top byte 0) after a choice; false and *color
//   unchanged otherwise, also for a null colour or custom array.
// GUI thread only.
#pragma once

#include <array>
#include <functional>

#include "platform/core/win_types.h"

namespace platform {

using CustomColors = std::array<COLORREF, 16>;

struct ColorChooserRequest {
  HWND owner = nullptr;
  COLORREF color = 0;
};

// The chosen colour, or nothing when the user cancelled; the custom colours as the user left them.
using ColorChooserHook = std::function<bool(const ColorChooserRequest& request, COLORREF& chosen, CustomColors& custom)>;

// Installs a hook (an empty one restores the default) and returns the previous one.
ColorChooserHook SetColorChooserHook(ColorChooserHook hook);

bool ChooseColorDialog(HWND owner, COLORREF* color, COLORREF* customColors);

}  // namespace platform
