// The edit window's bars, the editor font and the wrap width; the type settings sheet, the type
// list, the file's properties and the history and favourites dialog through the shell's dialogs;
// and the commands whose dialogs the editor does not have yet, which only beep.
#include <span>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/wrap_line_mgr.h"
#include "editor/view/commands/command_handler.h"
#include "editor/view/commands/history_dialog_port.h"
#include "editor/view/commands/shell_dialog_port.h"
#include "editor/view/commands/wrap_toggle.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/pane/edit_window.h"
#include "platform/window/beep.h"
#include "platform/dialog/font_dialog.h"

void CEditView::Command_SHOWBAR(IEditWindow::Bar bar) {
  if (m_pEditWnd) m_pEditWnd->ToggleBar(bar);
}

void CEditView::Command_FONT() {
  if (!m_pcEditDoc) return;
  CommonSettings& common = Common();
  LOGFONT font = common.lf;
  if (!m_pcEditDoc->ChooseFontDialog(&font)) return;
  common.lf = font;
  // Our own measure decides: the Japanese fixed faces call themselves proportional.
  common.bFontIs_FIXED_PITCH = platform::IsFixedPitchLogFont(font) ? 1 : 0;
  // Every window's panes rebuild their fonts; this one last, once the others have the news.
  if (CShareData* share = CShareData::GetInstance()) {
    share->PostToAllEditWindows(MYWM_CHANGESETTING, 0, 0, m_pEditWnd ? m_pEditWnd->WindowId() : 0);
  }
}

void CEditView::Command_OPTIONTYPE() {
  // The sheet opens on the page the user left it at.
  if (m_pcEditDoc) m_pcEditDoc->OpenTypeSettings(-1, m_pcEditDoc->m_nSettingType);
}

void CEditView::Command_OPTIONFAVORITE() {
  const HistoryDialogRunner& dialog = GetHistoryDialogRunner();
  if (!dialog) {
    platform::MessageBeep(MB_ICONHAND);
    return;
  }
  dialog(m_pEditWnd && m_pEditWnd->Window() ? m_pEditWnd->Window() : m_hWnd);
}

// The sheet opens on the page it was left on.
void CEditView::Command_OPTION() {
  if (m_pcEditDoc) m_pcEditDoc->OpenCommonSettings(-1);
}

void CEditView::Command_WRAPWINDOWWIDTH() {
  if (!m_pcEditDoc) return;
  CWrapLineMgr& layout = Layout();
  const WrapToggleStep step = NextWrapToggleStep(m_nViewColNum, layout.GetWrapWidth(), Type().nWrapColumn);
  if (step.toggle == kWrapToggleNone) return;
  m_pcEditDoc->ChangeWrapWidth(true, layout.GetTabWidth(), step.width);
  ScrollToLeftColumn(0);
  RepaintAll();
}

// ---------------------------------------------------------------- registration

namespace {

template <IEditWindow::Bar kBar>
LRESULT ShowBar(CEditView& v, const CommandCall&) {
  v.Command_SHOWBAR(kBar);
  return 1;
}

// A command whose dialog the editor does not have (the common settings sheet, or a dialog no shell
// installed): the command is there but cannot run.
LRESULT NotYetAvailable(CEditView&, const CommandCall&) {
  platform::MessageBeep(MB_ICONHAND);
  return 1;
}

// The page setup: the print settings dialog of the edit window.
LRESULT PageSetup(CEditView& v, const CommandCall&) {
  if (!v.EditWindow() || !v.EditWindow()->RunPrintPageSetup()) platform::MessageBeep(MB_ICONHAND);
  return 1;
}

HWND DialogOwner(const CEditView& view) {
  return view.EditWindow() && view.EditWindow()->Window() ? view.EditWindow()->Window() : view.m_hWnd;
}

// A chosen type is either opened in the type settings or, applied, becomes the document's type
// until the settings change it by the path again.
LRESULT TypeList(CEditView& view, const CommandCall& call) {
  const auto& dialog = GetShellDialogRunners().typeList;
  if (!dialog || !view.m_pcEditDoc) return NotYetAvailable(view, call);
  CEditDoc& doc = *view.m_pcEditDoc;
  int type = doc.m_nSettingType;
  if (!dialog(DialogOwner(view), &type)) return 1;
  const int index = type & ~kTypeListApplyBit;
  if (index < 0 || index >= kTypeSlots) return 1;
  if (type & kTypeListApplyBit) {
    doc.m_nSettingType = index;
    if (doc.m_pShareData) ++doc.m_pShareData->TypeList[index].nChangeCounter;
    doc.UpdateFileIcon();
    doc.m_bTypeFixed = true;
    doc.OnSettingsChanged();
    view.RepaintAll();
  } else {
    doc.OpenTypeSettings(0, index);
  }
  return 1;
}

LRESULT PropertyFile(CEditView& view, const CommandCall& call) {
  const auto& dialog = GetShellDialogRunners().fileProperties;
  if (!dialog || !view.m_pcEditDoc) return NotYetAvailable(view, call);
  dialog(DialogOwner(view), *view.m_pcEditDoc);
  return 1;
}

constexpr CommandHandlerEntry kSettingCommands[] = {
    {30152, 30152, &PageSetup},
    {30190, 30190, &PropertyFile},
    {31100, 31100, &ShowBar<IEditWindow::Bar::kToolBar>},
    {31101, 31101, &ShowBar<IEditWindow::Bar::kFuncKeyBar>},
    {31102, 31102, &ShowBar<IEditWindow::Bar::kStatusBar>},
    {31103, 31103, &ShowBar<IEditWindow::Bar::kTabBar>},
    {31110, 31110, &TypeList},
    {31111, 31111, &PlainHandler<&CEditView::Command_OPTIONTYPE>},
    {31112, 31112, &PlainHandler<&CEditView::Command_OPTION>},
    {31113, 31113, &PlainHandler<&CEditView::Command_OPTIONFAVORITE>},
    {31120, 31120, &PlainHandler<&CEditView::Command_FONT>},
    {31140, 31140, &PlainHandler<&CEditView::Command_WRAPWINDOWWIDTH>},
};

}  // namespace

std::span<const CommandHandlerEntry> SettingCommandFamily() { return kSettingCommands; }
