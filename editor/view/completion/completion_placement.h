// Where the completion popup goes: under the word it completes, inside the work area of its screen.
#pragma once

#include "platform/core/win_types.h"

// The popup's narrowest width when it shrinks to fit beside the screen's right edge.
inline constexpr int kCompletionPopupMinWidth = 100;

// The popup's rectangle (screen coordinates) for the word starting at point (the top of its line),
// a character height and step, the popup's size and the work area. Below the line when it fits;
// else above it when that fits; else as tall as fits on the roomier side. Left of the word's start
// by a character step; at the right edge it opens leftwards, or narrows (never below the minimum).
RECT PlaceCompletionPopup(POINT point, int charHeight, int charStep, SIZE size, const RECT& work);
