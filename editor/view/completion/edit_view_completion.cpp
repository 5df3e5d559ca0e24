// Word completion in the pane: the Complete command, the new offer after each keystroke while the
// pane's completion is on, and the keys the popup's list answers before the pane types them.
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/view/commands/command_handler.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/completion/completion_popup.h"
#include "editor/view/pane/edit_view.h"
#include "platform/window/beep.h"
#include "platform/input/key_state.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window_tree.h"

namespace {

// ReplaceWordBeforeCaret runs this command to delete the word being typed before it inserts.
constexpr int kWordDeleteToStart = 30230;
// The type settings page of the completion word file.
constexpr int kCompletionPage = 2;

}  // namespace

// Turns off this pane's completion mode and clears bUseHokan in Common(); hiding the popup is left
// to the callers.
void CEditView::EndCompletion() {
  m_bCompletionMode = false;
  Common().bUseHokan = 0;
}

void CEditView::HideCompletion() {
  // The popup is hidden only when it shows for this pane, so another pane's offer stays; this
  // pane's flag clears either way.
  if (m_bHokan && m_pCompletionPopup && m_pCompletionPopup->Pane() == this) m_pCompletionPopup->Hide();
  m_bHokan = false;
}

void CEditView::Command_COMPLETE() {
  if (!m_pcEditDoc) return;
  m_bCompletionMode = true;
  Common().bUseHokan = 1;
  // Yes opens the type settings on their completion page; after OK the type is looked at again.
  while (Type().szHokanFile[0] == '\0' && !Type().bUseHokanByFile) {
    platform::MessageBeep(MB_ICONHAND);
    const int answer = ShowMessageBox(nullptr, MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_TOPMOST, "tovara",
                                      "補完候補一覧ファイルが設定されていません。\n今すぐ設定しますか?"_sj);
    // No or Cancel lets completion go on without a word file, and a settings dialog that fails to
    // open ends the command.
    if (answer != IDYES) break;
    if (!m_pcEditDoc->OpenTypeSettings(kCompletionPage, m_pcEditDoc->m_nSettingType)) return;
  }
  CMemory word;
  // With no word before the caret there is nothing to offer: a beep, and completion mode ends.
  if (GetWordBeforeCaret(&word) <= 0) {
    platform::MessageBeep(MB_ICONHAND);
    EndCompletion();
    return;
  }
  ShowCompletion(std::string(word.View()).c_str(), true);
}

void CEditView::RefreshCompletion() {
  // Only this pane's own completion: another window's (or a former session's) never pops up here.
  if (!m_bCompletionMode || m_bExecutingKeyMacro) return;
  CMemory word;
  // When there is a word, a fresh offer is made that is not explicit, so even one match shows as a
  // list; with no word the popup goes.
  if (GetWordBeforeCaret(&word) > 0) {
    ShowCompletion(std::string(word.View()).c_str(), false);
  } else {
    HideCompletion();
  }
}

void CEditView::CloseCompletionForCommand(int nCommand) {
  // Typing, plain or through the input method, and the Complete command keep the popup; any other
  // command closes it.
  if (!m_bHokan || nCommand == cmd::kChar || nCommand == cmd::kCharIme || nCommand == cmd::kComplete) return;
  HideCompletion();
}

void CEditView::ShowCompletion(const char* pszWord, bool bExplicit) {
  if (!m_pCompletionPopup || !pszWord) {
    EndCompletion();
    return;
  }
  m_pCompletionPopup->SetPane(this);
  const bool wasShown = m_bHokan;
  POINT point{ColumnX(m_nCaretPosX), LineY(m_nCaretPosY)};
  if (m_hWnd) platform::MapWindowPoints(m_hWnd, nullptr, &point, 1);
  const auto length = static_cast<int>(strlen(pszWord));
  // The point moves from the caret to the word's start: its byte length times the column width to
  // the left. For example, "abc" with 8-pixel columns starts 24 pixels left.
  point.x -= length * ColumnWidth();
  const TypeSettings& type = Type();
  CMemory single;
  const int count = m_pCompletionPopup->Show(point, m_nCharHeight, ColumnWidth(), pszWord, type.szHokanFile,
                                             type.bHokanLoHiCase != 0, type.bUseHokanByFile != 0,
                                             bExplicit ? &single : nullptr);
  if (count == 0) {
    // When nothing matches, a beep sounds only if a list was showing before.
    if (wasShown) platform::MessageBeep(MB_ICONHAND);
  } else if (bExplicit && count == 1) {
    // An explicit request with one match inserts that match at once, and no list appears.
    HideCompletion();
    ReplaceWordBeforeCaret(single.View());
  }
  // Whenever no popup shows afterwards (no match, an insert, or no window), completion mode ends,
  // and RefreshCompletion offers nothing until Complete runs again.
  if (!m_bHokan) EndCompletion();
}

void CEditView::ReplaceWordBeforeCaret(std::string_view text) {
  // The word before the caret is deleted first, then the text is inserted. The std::string copy
  // gives the insert command a NUL-terminated pointer and its length.
  RunCommand(kWordDeleteToStart, true, 0, 0, 0, 0);
  const std::string inserted(text);
  RunCommand(cmd::kInsText, true, reinterpret_cast<LPARAM>(inserted.c_str()), static_cast<LPARAM>(inserted.size()),
             1, 0);
}

bool CEditView::OfferKeyToCompletion(const MSG& msg) {
  // Only key-downs addressed to this pane's own window are offered, and only while its popup
  // shows; the modifiers are read with GetKeyState.
  if (msg.message != WM_KEYDOWN || !m_hWnd || msg.hwnd != m_hWnd || !m_bHokan || !m_pCompletionPopup) return false;
  return m_pCompletionPopup->HandleKey(static_cast<int>(msg.wParam), platform::GetKeyState(VK_SHIFT) < 0,
                                       platform::GetKeyState(VK_CONTROL) < 0, platform::GetKeyState(VK_MENU) < 0);
}

namespace {

constexpr CommandHandlerEntry kCompletionCommands[] = {
    {cmd::kComplete, cmd::kComplete, &PlainHandler<&CEditView::Command_COMPLETE>},
};

}  // namespace

std::span<const CommandHandlerEntry> CompletionCommandFamily() { return kCompletionCommands; }
