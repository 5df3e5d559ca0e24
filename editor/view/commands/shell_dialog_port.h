// Where the dialogs of the control-code, type-list and file-properties commands plug in: the
// dialogs belong to the shell, which installs them at start; a command whose dialog is not
// installed beeps.
#pragma once

#include <functional>

#include "platform/core/win_types.h"

class CEditDoc;

struct ShellDialogRunners {
  // The control code chosen; false when cancelled.
  std::function<bool(HWND owner, int* code)> ctrlCode;
  // The type given starts selected; on true it holds the chosen type, with kTypeListApplyBit when
  // the document is to take that type rather than have its settings opened. False when cancelled.
  std::function<bool(HWND owner, int* typeIndex)> typeList;
  // Shows the document's properties.
  std::function<void(HWND owner, CEditDoc& doc)> fileProperties;
};

constexpr int kTypeListApplyBit = 0x10000;

// Installs the runners (empty ones take them out) and gives back those they replaced.
ShellDialogRunners SetShellDialogRunners(ShellDialogRunners runners);
const ShellDialogRunners& GetShellDialogRunners();
