// Compare: this document from its caret against another edit window's text from that window's
// caret, line by line and byte by byte, the other's lines fetched one at a time through the
// exchange area. A fetch that got no answer is a failure, never the end of the other text.
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/text/wrap_line_mgr.h"
#include "editor/foundation/ui/hourglass_cursor.h"
#include "editor/view/commands/window_arrangement.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/pane/edit_window.h"
#include "editor/view/tools/compare_dialog_port.h"
#include "platform/window/beep.h"
#include "platform/desktop/ipc.h"
#include "platform/text/sjis_literal.h"

namespace {

// The longest line of the other window that is compared.
constexpr LRESULT kMostLineBytes = 32000;

struct DocPlace {
  int column = 0;  // byte offset in the document line
  int line = 0;    // document line
};

enum class CompareOutcome { kSame, kDifferent, kNoAnswer, kLineTooLong };

// Walks both texts from here and there (moved to the first difference). The caller holds the
// exchange lock.
CompareOutcome CompareWith(SharedSettings& record, EditWindowId other, CDocLineMgr& lines, DocPlace* here,
                           DocPlace* there) {
  namespace ipc = platform::ipc;
  if (ipc::SendMessageChecked(other, MYWM_GETCARETPOS, 0, 0).status != ipc::SendStatus::kAnswered) {
    return CompareOutcome::kNoAnswer;
  }
  int32_t column = 0, line = 0;
  ReadExchangePosition(record, &column, &line);
  *there = DocPlace{std::max(column, 0), std::max(line, 0)};
  for (;;) {
    const ipc::SendOutcome fetched =
        ipc::SendMessageChecked(other, MYWM_GETLINEDATA, static_cast<WPARAM>(there->line), 0);
    if (fetched.status != ipc::SendStatus::kAnswered || fetched.result < 0) return CompareOutcome::kNoAnswer;
    if (fetched.result > kMostLineBytes) return CompareOutcome::kLineTooLong;
    const std::string_view theirs(record.szExchangeText, static_cast<size_t>(fetched.result));
    int length = 0;
    const char* text = lines.GetLineText(here->line, &length);
    const std::string_view ours = text ? std::string_view(text, static_cast<size_t>(length)) : std::string_view();
    // A text that has ended has no more lines; the other's ending too is no difference.
    if (ours.empty() && theirs.empty()) return CompareOutcome::kSame;
    size_t a = std::min(static_cast<size_t>(std::max(here->column, 0)), ours.size());
    size_t b = std::min(static_cast<size_t>(there->column), theirs.size());
    while (a < ours.size() && b < theirs.size() && ours[a] == theirs[b]) {
      ++a;
      ++b;
    }
    if (a < ours.size() || b < theirs.size() || ours.empty() || theirs.empty()) {
      here->column = static_cast<int>(a);
      there->column = static_cast<int>(b);
      return CompareOutcome::kDifferent;
    }
    ++here->line;
    ++there->line;
    here->column = 0;
    there->column = 0;
  }
}

// The other window's file as the window list has it; "(無題)" for none.
std::string PathOf(CShareData& share, EditWindowId window) {
  for (const EditWindowEntry& entry : share.GetEditWindowList(false)) {
    if (entry.hwnd == window && entry.szFilePath[0] != '\0') {
      return std::string(entry.szFilePath, strnlen(entry.szFilePath, sizeof entry.szFilePath));
    }
  }
  return "(無題)"_sj;
}

// This window on the left half of the work area, the other on the right, each restored first
// when maximised. Each window's own process places its frame.
void TileSideBySide(EditWindowId self, EditWindowId other, const RECT& work) {
  namespace ipc = platform::ipc;
  const std::vector<RECT> rects = TileRects(work, 2, true);
  const EditWindowId windows[] = {self, other};
  for (size_t i = 0; i < rects.size(); ++i) {
    if (windows[i] == 0) continue;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (ipc::GetWindowPlacement(windows[i], &placement) && placement.showCmd == SW_SHOWMAXIMIZED) {
      ipc::ShowWindow(windows[i], SW_RESTORE);
    }
    const RECT& r = rects[i];
    ipc::SetWindowPos(windows[i], 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                      SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace

void CEditView::Command_COMPARE() {
  if (!m_pcEditDoc) return;
  const CompareDialogRunner& dialog = GetCompareDialogRunner();
  if (!dialog) {
    platform::MessageBeep(MB_ICONHAND);
    return;
  }
  CShareData* share = CShareData::GetInstance();
  SharedSettings* record = share ? share->GetShareData() : nullptr;
  if (!record) return;
  const HWND owner = m_pEditWnd && m_pEditWnd->Window() ? m_pEditWnd->Window() : m_hWnd;
  CompareDialogChoice choice;
  choice.tileSideBySide = record->Common.bCompareAndTileHorz != 0;
  if (!dialog(owner, *m_pcEditDoc, &choice) || choice.otherWindow == 0) return;
  record->Common.bCompareAndTileHorz = choice.tileSideBySide ? 1 : 0;
  const EditWindowId other = choice.otherWindow;

  DocPlace here{m_nCaretPosX_PHY, m_nCaretPosY_PHY};
  DocPlace there;
  CompareOutcome outcome = CompareOutcome::kNoAnswer;
  {
    const CHourglassCursor hourglass(m_hWnd);
    const CShareData::ExchangeLock exchange(*share);
    if (exchange.Held()) outcome = CompareWith(*record, other, m_pcEditDoc->m_cDocLineMgr, &here, &there);
  }
  // The boxes are owned by this window: the other window is another process's.
  if (outcome == CompareOutcome::kNoAnswer) {
    ShowMessageBox(owner, MB_ICONHAND | MB_TOPMOST, kEditorCaption, "%s",
                   "比較先のウィンドウから内容を受け取れませんでした。\n比較できません。"_sj);
    return;
  }
  if (outcome == CompareOutcome::kLineTooLong) {
    ShowMessageBox(owner, MB_ICONHAND | MB_TOPMOST, kEditorCaption,
                   "比較先のファイル\n%s\n%dバイトを超える行があります。\n比較できません。"_sj,
                   PathOf(*share, other).c_str(), static_cast<int>(kMostLineBytes));
    return;
  }
  const EditWindowId self = m_pEditWnd ? m_pEditWnd->WindowId() : 0;
  if (choice.tileSideBySide) TileSideBySide(self, other, WorkArea());
  if (outcome == CompareOutcome::kDifferent) {
    ShowMessageBox(owner, MB_ICONINFORMATION | MB_TOPMOST, kEditorCaption, "%s", "異なる箇所が見つかりました。"_sj);
    {
      const CShareData::ExchangeLock exchange(*share);
      WriteExchangePosition(*record, there.column, there.line);
      platform::ipc::SendMessage(other, MYWM_SETCARETPOS, 0, 0);
    }
    // This caret directly: a request posted to this window would read the exchange area later,
    // when another window may have written it.
    MoveCaretToDocPlace(here.column, here.line);
  } else {
    ShowMessageBox(owner, MB_ICONINFORMATION | MB_TOPMOST, kEditorCaption, "%s", "異なる箇所は見つかりませんでした。"_sj);
  }
  if (self != 0) ActivateEditWindow(self);
}

void CEditView::MoveCaretToDocPlace(int column, int line) {
  if (IsTextSelected()) ClearSelection(true);
  int x = 0, y = 0;
  Layout().DocToWrapPos(column, line, &x, &y);
  if (y >= Layout().GetLineCount()) {
    Command_GOFILEEND(false);
    return;
  }
  // A sixth of the rows around the caret: the line shows with some of its context.
  PlaceCursor(x, y, true, 6);
  m_nCaretPosX_Prev = m_nCaretPosX;
}
