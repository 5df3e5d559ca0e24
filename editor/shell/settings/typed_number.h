// Numbers typed into the settings pages' edits. A text is a number as the dialog manager reads one
// (blanks around it, a "-" when signed, digits and nothing else); a number too large for 32 bits
// is held at the nearest limit instead of being refused, so that the arithmetic the pages do on it
// ("n - 1", "-n", a step of a spin) never overflows.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/win_types.h"

// False (and *value 0) when the text is not a number.
bool ParseTypedNumber(std::string_view text, bool isSigned, int32_t* value);
// The number in a dialog's control; false (and 0) when it holds none.
bool ReadTypedNumber(HWND dialog, int id, bool isSigned, int32_t* value);
// The control's number (0 when it holds none) limited to min .. max.
int32_t ReadClampedNumber(HWND dialog, int id, int32_t min, int32_t max);
