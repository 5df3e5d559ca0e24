// The diff commands: the document compared with a file or another edit window through the outside
// diff program, the changed lines marked, walked and cleared.
#include <string>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/doc_line.h"
#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/editor_path.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/hourglass_cursor.h"
#include "editor/view/commands/command_handler.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/tools/diff_dialog_port.h"
#include "editor/view/tools/diff_tool.h"
#include "platform/window/beep.h"
#include "platform/desktop/ipc.h"
#include "platform/window/message_box.h"
#include "platform/text/sjis_literal.h"

namespace {

// The longest line another window's copy takes.
constexpr LRESULT kMostDiffLineBytes = 32000;

// The walk that DIFFNEXT and DIFFPREV hand to MoveToMarkedLine: FindDiffMark to search, any state
// other than DIFF_NONE as a marked line, and the message for each direction when no mark is left.
const CEditView::LineMarkWalk kDiffWalk = {
    &CDocLineMgr::FindDiffMark, [](const CDocLine& line) { return line.GetDiffState() != CDocLine::DIFF_NONE; },
    "後方(↓) に差分が見つかりません。"_sj, "前方(↑) に差分が見つかりません。"_sj, true};

}  // namespace

// Fills file with one side of the comparison. Window 0 means this document, written by SaveToFile;
// any other window's text is fetched line by line over IPC and appended raw. Every failure shows
// its own box and returns false, so callers only return.
bool CEditView::DiffWithBuffer(CDiffTempFile& file, EditWindowId window) {
  const auto fail = [this](const char* text) {
    ShowMessageBox(m_hWnd, MB_OK | MB_ICONEXCLAMATION, kEditorCaption, "%s", text);
    return false;
  };
  if (!m_pcEditDoc || !file.Valid()) return fail("差分コマンド実行は失敗しました。"_sj);
  if (window == 0) {
    // The descriptor is closed first because SaveToFile writes by path, not through it.
    if (!file.Close()) return fail("差分コマンド実行は失敗しました。"_sj);
    CEditDoc& doc = *m_pcEditDoc;
    // The document as a save would write it: its code, line ends and byte-order mark.
    return doc.m_cDocLineMgr.SaveToFile(file.Path().c_str(), m_hWnd, nullptr, doc.m_nCharCode, nullptr,
                                        doc.m_nSaveLineEnd, doc.m_bBomExist);
  }
  CShareData* share = CShareData::GetInstance();
  if (!share || !share->GetShareData()) return fail("差分コマンド実行は失敗しました。"_sj);
  // Held over the whole loop: every answer lands in the shared szExchangeText, which another
  // window could overwrite between a fetch and its Write.
  const CShareData::ExchangeLock exchange(*share);
  if (!exchange.Held()) return fail("差分コマンド実行は失敗しました。"_sj);
  for (WPARAM line = 0;; ++line) {
    const platform::ipc::SendOutcome answer = platform::ipc::SendMessageChecked(window, MYWM_GETLINEDATA, line, 0);
    // A window that died or did not answer would read as the end of its text: a difference that
    // is not there.
    if (answer.status != platform::ipc::SendStatus::kAnswered) return fail("差分コマンド実行は失敗しました。"_sj);
    // A reply of zero bytes ends the copy; each reply's bytes are written as they came, with
    // nothing added between lines.
    if (answer.result == 0) break;
    if (answer.result < 0 || answer.result > kMostDiffLineBytes) {
      return fail("差分コマンド実行は失敗しました。\n\n行が長すぎます。"_sj);
    }
    if (!file.Write(share->GetShareData()->szExchangeText, static_cast<size_t>(answer.result))) {
      return fail("差分コマンド実行は失敗しました。\n\n一時ファイルを作成できません。"_sj);
    }
  }
  if (!file.Close()) return fail("差分コマンド実行は失敗しました。\n\n一時ファイルを作成できません。"_sj);
  return true;
}

void CEditView::RunDiffTool(const char* pszThisFile, const char* pszOtherFile, int nFlgOpt) {
  if (!m_pcEditDoc || !pszThisFile || !pszOtherFile) return;
  // Looked up on every run, beside the executable first, then on PATH.
  const std::string program = FindDiffProgram(CShareData::ExecutableFolder());
  platform::OutsidePrograms* programs = GetOutsidePrograms();
  if (program.empty() || !programs) {
    ShowMessageBox(m_hWnd, MB_OK | MB_ICONEXCLAMATION, kEditorCaption, "%s",
                   "差分コマンド実行は失敗しました。\n\nDIFF.EXE が見つかりません。"_sj);
    return;
  }
  DiffRunResult result;
  {
    // Scoped to the run only, so the boxes below show with the normal cursor.
    const CHourglassCursor hourglass(m_hWnd);
    result = RunDiffProgram(program, pszThisFile, pszOtherFile, nFlgOpt, *programs, m_pcEditDoc->m_cDocLineMgr);
  }
  switch (result.outcome) {
    case DiffOutcome::kStartFailed:
      ShowMessageBox(m_hWnd, MB_OK | MB_ICONEXCLAMATION, kEditorCaption, "差分コマンド実行は失敗しました。\n\n%s"_sj,
                     result.commandLine.c_str());
      break;
    case DiffOutcome::kBinary:
      ShowMessageBox(m_hWnd, MB_OK | MB_ICONEXCLAMATION, kEditorCaption, "%s",
                     "DIFF差分を行おうとしたファイルはバイナリファイルです。"_sj);
      break;
    case DiffOutcome::kFailed:
      ShowMessageBox(m_hWnd, MB_OK | MB_ICONEXCLAMATION, kEditorCaption, "差分コマンド実行は失敗しました。\n\n%s"_sj,
                     result.message.c_str());
      break;
    case DiffOutcome::kMarked:
      // Finding no differences is reported only when the caller set kDiffReportNone; otherwise the
      // command stays silent.
      if ((nFlgOpt & kDiffReportNone) && result.marks == 0) {
        ShowMessageBox(m_hWnd, MB_OK | MB_ICONINFORMATION, kEditorCaption, "%s", "DIFF差分は見つかりませんでした。"_sj);
      }
      break;
  }
  // Repainted after every outcome, because RunDiffProgram removed the old marks even when it then
  // failed.
  RepaintDocumentPanes();
}

void CEditView::Command_DIFF(const char* pszOtherFile, int nFlgOpt) {
  if (!m_pcEditDoc) return;
  std::string other;
  // The other file must exist under its long path before any copy of this side is made.
  if (!pszOtherFile || !GetLongPath(pszOtherFile, other) || !IsExistingFile(other.c_str(), true)) {
    ShowMessageBox(m_hWnd, MB_OK | MB_ICONEXCLAMATION, kEditorCaption, "%s",
                   "差分コマンド実行は失敗しました。\n\n比較するファイルが見つかりません。"_sj);
    return;
  }
  // Declared here so the temporary file outlives RunDiffTool and is removed when the command
  // returns.
  CDiffTempFile copy;
  std::string thisSide = m_pcEditDoc->m_szFilePath;
  // Unsaved edits are part of the comparison; so is a document that has no file at all.
  if (m_pcEditDoc->m_bIsModified || thisSide.empty()) {
    if (!DiffWithBuffer(copy, 0)) return;
    thisSide = copy.Path();
  }
  RunDiffTool(thisSide.c_str(), other.c_str(), nFlgOpt);
}

void CEditView::Command_DIFFDIALOG() {
  if (!m_pcEditDoc) return;
  const DiffDialogRunner& dialog = GetDiffDialogRunner();
  if (!dialog) {
    platform::MessageBeep(MB_ICONHAND);
    return;
  }
  const HWND owner = m_pEditWnd && m_pEditWnd->Window() ? m_pEditWnd->Window() : m_hWnd;
  DiffDialogChoice choice;
  // A cancelled dialog leaves the marks as they were.
  if (!dialog(owner, *m_pcEditDoc, &choice)) return;
  // Both copies live until the command ends; each is created by its constructor even when unused,
  // and removed with it.
  CDiffTempFile thisCopy;
  std::string thisSide = m_pcEditDoc->m_szFilePath;
  if (m_pcEditDoc->m_bIsModified || thisSide.empty()) {
    if (!DiffWithBuffer(thisCopy, 0)) return;
    thisSide = thisCopy.Path();
  }
  CDiffTempFile otherCopy;
  std::string otherSide;
  // With a window chosen, otherPath is ignored and that window's current text is copied.
  if (choice.otherWindow != 0) {
    if (!DiffWithBuffer(otherCopy, choice.otherWindow)) return;
    otherSide = otherCopy.Path();
  } else if (!GetLongPath(choice.otherPath.c_str(), otherSide)) {
    otherSide = choice.otherPath;
  }
  RunDiffTool(thisSide.c_str(), otherSide.c_str(), choice.options);
}

void CEditView::Command_DIFFNEXT() { MoveToMarkedLine(true, kDiffWalk); }
void CEditView::Command_DIFFPREV() { MoveToMarkedLine(false, kDiffWalk); }

// Clears the marks without running anything, then repaints so they vanish.
void CEditView::Command_DIFFRESET() {
  if (!m_pcEditDoc) return;
  m_pcEditDoc->m_cDocLineMgr.ClearAllDiffMarks();
  RepaintDocumentPanes();
}

// ---------------------------------------------------------------- the family's registration table
namespace {

// The macro form: argument 0 is the other file and lparam[1] the option bits; it returns 1
// whatever happened.
LRESULT Diff(CEditView& view, const CommandCall& call) {
  view.Command_DIFF(call.Text(0), static_cast<int>(call.lparam[1]));
  return 1;
}

// Each entry covers a single command id, first and last equal; Diff unpacks its own arguments, and
// the rest go through PlainHandler to the parameterless commands.
constexpr CommandHandlerEntry kDiffCommands[] = {
    {30976, 30976, &PlainHandler<&CEditView::Command_DIFFDIALOG>},
    {30977, 30977, &Diff},
    {30978, 30978, &PlainHandler<&CEditView::Command_DIFFNEXT>},
    {30979, 30979, &PlainHandler<&CEditView::Command_DIFFPREV>},
    {30980, 30980, &PlainHandler<&CEditView::Command_DIFFRESET>},
};

}  // namespace

// The table has static storage, so the span stays valid for the program's whole run.
std::span<const CommandHandlerEntry> DiffCommandFamily() { return kDiffCommands; }
