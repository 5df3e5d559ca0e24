// The external command, asked for or given; the SQL*Plus commands, whose window no program here
// has; and the about dialog.
#include <span>
#include <string>
#include <vector>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/view/commands/command_handler.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/pane/edit_window.h"
#include "editor/view/tools/about_dialog_port.h"
#include "editor/view/tools/command_fields.h"
#include "editor/view/tools/external_command_dialog_port.h"
#include "platform/window/beep.h"
#include "platform/text/sjis_literal.h"

namespace {


HWND OwnerOf(const CEditView& view) {
  return view.EditWindow() && view.EditWindow()->Window() ? view.EditWindow()->Window() : view.m_hWnd;
}

}  // namespace

void CEditView::Command_EXTCOMMAND_DIALOG(const char* pszCommand) {
  if (!m_pcEditDoc) return;
  std::string command = pszCommand ? pszCommand : "";
  if (command.empty()) {
    const ExternalCommandDialogRunner& dialog = GetExternalCommandDialogRunner();
    if (!dialog) {
      platform::MessageBeep(MB_ICONHAND);
      return;
    }
    ExternalCommandChoice choice;
    choice.capture = m_pShareData && m_pShareData->bGetStdout;
    if (!dialog(OwnerOf(*this), *m_pcEditDoc, &choice)) return;
    if (m_pShareData) m_pShareData->bGetStdout = choice.capture ? 1 : 0;
    command = choice.commandLine;
    if (command.empty()) return;
    if (CShareData* share = CShareData::GetInstance()) share->AddCommandLine(command.c_str());
  }
  // Through the dispatcher, so that a recording keeps the command with its text.
  RunCommand(cmd::kExecCommand, true, reinterpret_cast<LPARAM>(command.c_str()), 0, 0, 0);
}

void CEditView::Command_EXECCOMMAND(const char* pszCommand) {
  if (!m_pcEditDoc || !pszCommand) return;
  // Split first, then the fields filled in inside each argument: nothing a file name or the
  // selection brings in is ever split or parsed again, and no shell sees the line.
  const std::vector<std::string> arguments = ExpandCommandArguments(*m_pcEditDoc, pszCommand);
  if (arguments.empty()) return;
  RunExternalCommand(arguments, m_pShareData && m_pShareData->bGetStdout);
}

// The SQL*Plus window is a window of another system's; none is ever running here.
void CEditView::Command_ACTIVATESQLPLUS() {
  ShowMessageBox(OwnerOf(*this), MB_ICONERROR, kEditorCaption, "%s",
                 "Oracle SQL*Plusをアクティブ表示します。\n\n\nOracle SQL*Plusが起動されていません。\n"_sj);
}

void CEditView::Command_EXECSQLPLUS() {
  ShowMessageBox(OwnerOf(*this), MB_ICONERROR, kEditorCaption, "%s",
                 "Oracle SQL*Plusで実行します。\n\n\nOracle SQL*Plusが起動されていません。\n"_sj);
}

void CEditView::Command_ABOUT() {
  const AboutDialogRunner& dialog = GetAboutDialogRunner();
  if (!dialog) {
    platform::MessageBeep(MB_ICONHAND);
    return;
  }
  dialog(OwnerOf(*this));
}

// ---------------------------------------------------------------- the family's registration table
namespace {

LRESULT ExtCommandDialog(CEditView& view, const CommandCall& call) {
  view.Command_EXTCOMMAND_DIALOG(call.Text(0));
  return 1;
}

LRESULT ExecCommand(CEditView& view, const CommandCall& call) {
  view.Command_EXECCOMMAND(call.Text(0));
  return 1;
}

constexpr CommandHandlerEntry kToolCommands[] = {
    {30170, 30170, &PlainHandler<&CEditView::Command_ACTIVATESQLPLUS>},
    {30171, 30171, &PlainHandler<&CEditView::Command_EXECSQLPLUS>},
    {30950, 30950, &PlainHandler<&CEditView::Command_COMPARE>},
    {31270, 31270, &ExtCommandDialog},
    {cmd::kExecCommand, cmd::kExecCommand, &ExecCommand},
    {31455, 31455, &PlainHandler<&CEditView::Command_ABOUT>},
};

}  // namespace

std::span<const CommandHandlerEntry> ToolCommandFamily() { return kToolCommands; }
