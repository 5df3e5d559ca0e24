/*
 * Adapts the shell's dialog classes to the function ports through which the view's commands open
 * them, and InstallShellDialogs registers each runner. Each runner builds its dialog on the stack
 * and runs it modally. Only when the dialog ended with 1 does the runner copy the choices into the
 * caller's struct, which may be null. The compare and external-command runners translate the
 * results of RunCompareDialog and RunExecCommandDialog into the view's choice types.
 */
#include "editor/shell/dialogs/shell_dialogs.h"

#include "editor/foundation/document/edit_doc.h"
#include "editor/shell/dialogs/about_dialog.h"
#include "editor/shell/dialogs/compare_dialog.h"
#include "editor/shell/dialogs/ctrl_code_dialog.h"
#include "editor/shell/dialogs/diff_dialog.h"
#include "editor/shell/dialogs/exec_command_dialog.h"
#include "editor/shell/dialogs/file_property_dialog.h"
#include "editor/shell/dialogs/input_dialog.h"
#include "editor/shell/dialogs/type_list_dialog.h"
#include "editor/shell/settings/input_dialog_port.h"
#include "editor/view/commands/shell_dialog_port.h"
#include "editor/view/tools/about_dialog_port.h"
#include "editor/view/tools/compare_dialog_port.h"
#include "editor/view/tools/diff_dialog_port.h"
#include "editor/view/tools/external_command_dialog_port.h"
#include "platform/text/sjis_literal.h"
#include "platform/core/string_resource.h"

namespace {

bool RunDiffDialog(HWND owner, CEditDoc& doc, DiffDialogChoice* choice) {
  CDiffDialog dialog;
  if (dialog.DoModal(nullptr, owner, &doc, doc.m_szFilePath, doc.m_bIsModified) != 1) return false;
  if (choice) {
    choice->otherWindow = dialog.m_hWnd_Dst;
    // A chosen window leaves the path empty; only a chosen file fills otherPath from m_szFile2.
    choice->otherPath = dialog.m_hWnd_Dst ? std::string() : std::string(dialog.m_szFile2);
    choice->options = dialog.m_nDiffFlgOpt;
  }
  return true;
}

bool RunCtrlCodeDialog(HWND owner, int* code) {
  CCtrlCodeDialog dialog;
  // The code is written only after OK; after Cancel, *code keeps its value.
  if (dialog.DoModal(nullptr, owner, 0) != 1) return false;
  if (code) *code = dialog.m_nCode;
  return true;
}

bool RunTypeListDialog(HWND owner, int* typeIndex) {
  CTypeListDialog dialog;
  // DoModal gets the caller's pointer as it is, so a null typeIndex starts at type 0 and receives
  // nothing.
  return dialog.DoModal(nullptr, owner, typeIndex);
}

void RunFilePropertyDialog(HWND owner, CEditDoc& doc) {
  CFilePropertyDialog dialog;
  dialog.DoModal(nullptr, owner, &doc);
}

}  // namespace

void InstallShellDialogs() {
  platform::RegisterString(CAboutDialog::kInfoString, "スクリプト作者のためのテキストエディタ"_sj);
  SetDiffDialogRunner(&RunDiffDialog);
  ShellDialogRunners runners;
  runners.ctrlCode = &RunCtrlCodeDialog;
  runners.typeList = &RunTypeListDialog;
  runners.fileProperties = &RunFilePropertyDialog;
  SetShellDialogRunners(std::move(runners));
  SetCompareDialogRunner([](HWND owner, CEditDoc& doc, CompareDialogChoice* out) {
    CompareChoice choice;
    if (!RunCompareDialog(owner, doc, &choice)) return false;
    if (out) {
      // Only the window and the tile flag are passed on; the answered path stays in CompareChoice.
      out->otherWindow = choice.otherWindow;
      out->tileSideBySide = choice.tile;
    }
    return true;
  });
  SetExternalCommandDialogRunner([](HWND owner, CEditDoc&, ExternalCommandChoice* out) {
    std::string command;
    if (!RunExecCommandDialog(owner, &command)) return false;
    if (out) {
      out->commandLine = command;
      // The capture flag is read from the shared record after the dialog has closed, as bGetStdout
      // stands at that point; without a record it is false.
      const SharedSettings* record = CShareData::GetInstance() ? CShareData::GetInstance()->GetShareData() : nullptr;
      out->capture = record && record->bGetStdout != 0;
    }
    return true;
  });
  SetAboutDialogRunner(&RunAboutDialog);
  SetInputDialogRunner([](HWND owner, const char* caption, const char* prompt, int maxBytes, char* text) {
    CInputDialog dialog;
    return dialog.DoModal(nullptr, owner, caption, prompt, maxBytes, text) == 1;
  });
}

bool RunCompareDialog(HWND owner, CEditDoc& doc, CompareChoice* choice) {
  CCompareDialog dialog;
  SharedSettings* record = CShareData::GetInstance() ? CShareData::GetInstance()->GetShareData() : nullptr;
  // The tile flag starts from the common settings and is written back only after OK, so Cancel
  // leaves the setting as it was.
  if (record) dialog.m_bCompareAndTileHorz = record->Common.bCompareAndTileHorz;
  char path[kMaxPath] = {};
  EditWindowId window = 0;
  if (dialog.DoModal(nullptr, owner, &doc, doc.m_szFilePath, doc.m_bIsModified, path, &window) != 1) return false;
  if (record) record->Common.bCompareAndTileHorz = dialog.m_bCompareAndTileHorz;
  if (choice) {
    choice->otherWindow = window;
    choice->otherPath = path;
    choice->tile = dialog.m_bCompareAndTileHorz != 0;
  }
  return true;
}

bool RunExecCommandDialog(HWND owner, std::string* command) {
  CExecCommandDialog dialog;
  if (dialog.DoModal(nullptr, owner, 0) != 1) return false;
  if (command) *command = dialog.m_szCommand;
  return true;
}

void RunAboutDialog(HWND owner) {
  CAboutDialog dialog;
  dialog.DoModal(nullptr, owner);
}
