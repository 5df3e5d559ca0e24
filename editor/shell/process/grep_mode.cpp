/*
 * Runs grep for edit windows and for the tray. Both grep runners act through the window's active
 * pane, either showing its grep dialog seeded from the request or grepping at once. The tray keeps
 * its own grep dialog, with no owner window, and hands its request back to the caller.
 */
#include "editor/shell/process/grep_mode.h"

#include "editor/foundation/document/edit_doc.h"
#include "editor/shell/process/process_edit_window.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/search/grep_dialog.h"
#include "platform/desktop/foreground_window.h"
#include "platform/window/window.h"

namespace {

constexpr int kGrepCommand = 30911;

}  // namespace

// Returns null, so the callers do nothing, when the window is not a CProcessEditWindow, when the
// active index is outside the pane list, or when that pane is not a CEditView.
CEditView* CGrepModeRunner::ActivePane(IProcessEditWindow& window) {
  auto* process = dynamic_cast<CProcessEditWindow*>(&window);
  if (!process) return nullptr;
  CEditDoc& doc = process->Window().Document();
  const int active = doc.GetActivePane();
  if (active < 0 || active >= static_cast<int>(doc.Ports().panes.size())) return nullptr;
  return dynamic_cast<CEditView*>(doc.Ports().panes[static_cast<size_t>(active)]);
}

void CGrepModeRunner::RunGrepDialog(IProcessEditWindow& window, const GrepLaunchRequest& request) {
  CEditView* pane = ActivePane(window);
  if (!pane) return;
  CGrepDialog& dialog = pane->GrepDialog();
  dialog.m_szText = request.key;
  dialog.m_szFile = request.files;
  dialog.m_szFolder = request.folder;
  // Any result other than 1 ends without running. Otherwise the pane runs kGrepCommand with the
  // values the dialog now holds.
  if (dialog.DoModal(pane->m_hInstance, pane->m_hWnd, pane->m_pcEditDoc->m_szFilePath) != 1) return;
  pane->RunCommand(kGrepCommand, true, 0, 0, 0, 0);
}

void CGrepModeRunner::RunGrep(IProcessEditWindow& window, const GrepLaunchRequest& request) {
  CEditView* pane = ActivePane(window);
  if (!pane) return;
  // No dialog here: every request field, code and output style included, goes to the pane
  // unchanged.
  pane->RunGrep(request.key.c_str(), request.files.c_str(), request.folder.c_str(), request.subFolder, request.loHiCase,
                request.regularExp, request.code, request.outputLine, request.wordOnly, request.outputStyle);
}

CTrayGrepDialog::CTrayGrepDialog() : m_dialog(std::make_unique<CGrepDialog>()) {}
CTrayGrepDialog::~CTrayGrepDialog() = default;

// Has a window only while the dialog is shown, so Raise does nothing otherwise.
bool CTrayGrepDialog::IsOpen() const { return m_dialog->GetHwnd() != nullptr; }

void CTrayGrepDialog::Raise() {
  HWND window = m_dialog->GetHwnd();
  if (!window) return;
  platform::ShowWindow(window, SW_RESTORE);
  platform::SetForegroundWindow(window);
}

bool CTrayGrepDialog::Run(const std::string& seedKey, GrepLaunchRequest* request) {
  m_dialog->m_szText = seedKey;
  // The folder is cleared on each run, so a folder from an earlier run never carries over. Only
  // the seed key is given.
  m_dialog->m_szFolder.clear();
  if (m_dialog->DoModal(nullptr, nullptr, "") != 1) return false;
  // A null request only reports whether the dialog was accepted.
  if (request) *request = m_dialog->Request();
  return true;
}
