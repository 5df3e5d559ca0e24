// The key-macro commands of the pane: recording switched on and off, the recorded macro saved to a
// file of the user's choice, the file to play chosen, and played. Recording itself is the
// dispatcher's: it hands each recordable command of the recording window to the temporary slot.
// The recording flag and the recording window are in the shared record, one for every edit window.
#include <cstring>
#include <span>
#include <string>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/fixed_text.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/open_file_dialog.h"
#include "editor/view/commands/command_handler.h"
#include "editor/view/macros/macro_slot_mgr.h"
#include "editor/view/pane/edit_view.h"
#include "platform/window/beep.h"
#include "platform/text/sjis_literal.h"

namespace {

constexpr int kTemporarySlot = -1;

// Ends the recording, whichever window records; nothing is written.
void StopRecording(CShareData& share, SharedSettings& record) {
  CShareData::RecordLock lock(share);
  record.bKeyMacroRecording = 0;
  record.hwndKeyMacroRecorder = 0;
}

// The macro folder as a path the file dialogs start in: the folder of the temporary macro's file,
// which is where every relative macro name lies. Empty (the current folder) without one.
std::string MacroFolder(CShareData& share) {
  char path[kMaxPath] = {};
  if (share.GetMacroFilePath(kTemporarySlot, path, kMaxPath) <= 0) return {};
  const char* slash = std::strrchr(path, '/');
  return slash ? std::string(path, static_cast<size_t>(slash - path + 1)) : std::string();
}

// A path chosen in the open (save false) or save dialog in the macro folder with that filter.
bool ChooseMacroFile(CEditView& view, CShareData& share, bool save, const char* filter, char (&path)[kMaxPath]) {
  COpenFileDialog dialog;
  const std::string folder = MacroFolder(share);
  const HWND owner = view.EditWindow() && view.EditWindow()->Window() ? view.EditWindow()->Window() : view.m_hWnd;
  dialog.Setup(view.m_hInstance, owner, filter, folder.c_str());
  CopyText(path, folder.c_str());
  return save ? dialog.SelectSavePath(path) : dialog.SelectOpenPath(path);
}

}  // namespace

void CEditView::Command_KEYMACRO_RECORD() {
  CShareData* share = CShareData::GetInstance();
  if (!share || !m_pShareData || !m_pcEditDoc) return;
  SharedSettings& record = *m_pShareData;
  CMacroSlotMgr& slots = DocMacroSlots(*m_pcEditDoc);
  if (record.bKeyMacroRecording) {
    StopRecording(*share, record);
    char path[kMaxPath] = {};
    const int length = share->GetMacroFilePath(kTemporarySlot, path, kMaxPath);
    if (length < 1) {
      ShowMessageBox(m_hWnd, MB_ICONERROR, kEditorCaption, "マクロファイルを作成できませんでした。\nファイル名の取得エラー nRet=%d"_sj,
                     length);
      return;
    }
    CopyText(record.szKeyMacroFile, path);
    if (!slots.SaveKeyMacro(kTemporarySlot, m_hInstance, path)) {
      ShowMessageBox(m_hWnd, MB_ICONERROR, kEditorCaption, "マクロファイルを作成できませんでした。\n\n%s"_sj, path);
    }
  } else {
    // The temporary macro plays now (a command of it let this one through): it is not emptied.
    if (slots.RunningMacro() == kTemporarySlot) {
      platform::MessageBeep(MB_ICONHAND);
      return;
    }
    const IDocFrame* frame = m_pcEditDoc->Ports().frame;
    {
      CShareData::RecordLock lock(*share);
      record.bKeyMacroRecording = 1;
      record.hwndKeyMacroRecorder = frame ? frame->WindowId() : 0;
    }
    slots.ClearSlot(kTemporarySlot);
  }
  m_bRedrawRuler = true;
  RepaintRulerNow();
  ShowCaretPosition();
  m_pcEditDoc->UpdateCaption(m_pEditWnd && !m_pEditWnd->IsActiveWindow());
}

void CEditView::Command_KEYMACRO_SAVEAS() {
  CShareData* share = CShareData::GetInstance();
  if (!share || !m_pShareData || !m_pcEditDoc) return;
  StopRecording(*share, *m_pShareData);
  CMacroSlotMgr& slots = DocMacroSlots(*m_pcEditDoc);
  if (!slots.HasKeyMacro()) {
    ShowMessageBox(m_hWnd, MB_ICONERROR, kEditorCaption, "%s",
                   "保存可能なマクロがありません．キーボードマクロ以外は保存できません．"_sj);
    return;
  }
  char path[kMaxPath] = {};
  if (!ChooseMacroFile(*this, *share, true, "*.mac", path)) return;
  if (!slots.SaveKeyMacro(kTemporarySlot, m_hInstance, path)) {
    ShowMessageBox(m_hWnd, MB_ICONERROR, kEditorCaption, "マクロファイルを作成できませんでした。\n\n%s"_sj, path);
  }
}

void CEditView::Command_KEYMACRO_LOAD() {
  CShareData* share = CShareData::GetInstance();
  if (!share || !m_pShareData) return;
  StopRecording(*share, *m_pShareData);
  char path[kMaxPath] = {};
  if (!ChooseMacroFile(*this, *share, false, "*.*", path)) return;
  CopyText(m_pShareData->szKeyMacroFile, path);
}

void CEditView::Command_KEYMACRO_RUN() {
  if (!m_pShareData || !m_pcEditDoc) return;
  CMacroSlotMgr& slots = DocMacroSlots(*m_pcEditDoc);
  // A macro plays already: the temporary slot is neither reloaded nor run a second time.
  if (slots.IsRunning()) {
    platform::MessageBeep(MB_ICONHAND);
    return;
  }
  if (m_pShareData->bKeyMacroRecording) Command_KEYMACRO_RECORD();
  if (CShareData* share = CShareData::GetInstance()) StopRecording(*share, *m_pShareData);
  m_bExecutingKeyMacro = true;
  char path[kMaxPath] = {};
  CopyText(path, m_pShareData->szKeyMacroFile);
  if (path[0] != '\0') {
    if (slots.LoadSlot(kTemporarySlot, m_hInstance, path)) {
      slots.ExecuteSlot(kTemporarySlot, m_hInstance, this);
    } else {
      ShowMessageBox(m_hWnd, MB_ICONERROR, kEditorCaption, "ファイルを開けませんでした。\n\n%s"_sj, path);
    }
  }
  m_bExecutingKeyMacro = false;
  RepaintAll();
}

// ---------------------------------------------------------------- registration

namespace {

constexpr CommandHandlerEntry kKeyMacroCommands[] = {
    {31250, 31250, &PlainHandler<&CEditView::Command_KEYMACRO_RECORD>},
    {31251, 31251, &PlainHandler<&CEditView::Command_KEYMACRO_SAVEAS>},
    {31252, 31252, &PlainHandler<&CEditView::Command_KEYMACRO_LOAD>},
    {31253, 31253, &PlainHandler<&CEditView::Command_KEYMACRO_RUN>},
};

}  // namespace

std::span<const CommandHandlerEntry> KeyMacroCommandFamily() { return kKeyMacroCommands; }
