// The notifications a property sheet sends its pages (WM_NOTIFY, the code in the NMHDR).
#pragma once

#include "platform/win_types.h"

constexpr UINT PSN_SETACTIVE = static_cast<UINT>(-200);
constexpr UINT PSN_KILLACTIVE = static_cast<UINT>(-201);
constexpr UINT PSN_HELP = static_cast<UINT>(-205);
