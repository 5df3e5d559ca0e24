// Incremental search: the key grows as it is typed and the selection follows its match; the
// command again goes on to the next match (around the text once a repetition found nothing), and
// Backspace goes back through the steps. In Migemo mode the library turns the romaji key into an
// expression that matches kana and kanji too.
#include <algorithm>
#include <cstring>
#include <string>

#include "editor/foundation/settings/migemo_dll.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/text/wrap_line_mgr.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/pane/edit_view.h"
#include "platform/window/beep.h"
#include "platform/input/cursor.h"
#include "platform/desktop/desktop.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window_tree.h"

namespace {

constexpr int kModePlain = 1;
constexpr int kModeRegexp = 2;
constexpr int kModeMigemo = 3;

// The key lives in 260 bytes with its NUL.
constexpr size_t kKeyLimit = 259;

// The process's Migemo library; made on first use when the process has none yet.
CMigemoDll& ProcessMigemo() {
  if (CMigemoDll* instance = GetMigemoDll()) return *instance;
  static CMigemoDll made;
  return made;
}

ISearchStep StepOf(const SelectRange& range) {
  ISearchStep step;
  step.nLineFrom = range.nLineFrom;
  step.nColumnFrom = range.nColumnFrom;
  step.nLineTo = range.nLineTo;
  step.nColumnTo = range.nColumnTo;
  return step;
}

void SetRange(ISearchStep& step, const ISearchStep& range) {
  step.nLineFrom = range.nLineFrom;
  step.nColumnFrom = range.nColumnFrom;
  step.nLineTo = range.nLineTo;
  step.nColumnTo = range.nColumnTo;
}

// The end of the text's last display line as a search start: (line, byte offset); false when
// the text has no line.
bool EndOfText(CWrapLineMgr& layout, int* pnLine, int* pnOffset) {
  const int last = layout.GetLineCount() - 1;
  int bytes = 0;
  CWrapLine* piece = nullptr;
  if (last < 0 || !layout.GetLineTextAndNode(last, &bytes, &piece)) return false;
  *pnLine = last;
  *pnOffset = bytes;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- the dispatcher's two steps

void CEditView::FilterCommandForISearch(int* pnCommand, LPARAM* plparam1) {
  switch (*pnCommand) {
    case cmd::kChar:
    case cmd::kCharIme:
      *pnCommand = cmd::kISearchAddChar;
      return;
    case cmd::kDeleteBack:
      *pnCommand = cmd::kISearchBackStep;
      return;
    case cmd::kIndentTab:
    case cmd::kUnindentTab:
      *pnCommand = cmd::kISearchAddChar;
      *plparam1 = '\t';
      return;
    case cmd::kIndentSpace:
    case cmd::kUnindentSpace:
      *pnCommand = cmd::kISearchAddChar;
      *plparam1 = ' ';
      return;
    case cmd::kInsText:
      *pnCommand = cmd::kISearchAddText;
      return;
    default:
      break;
  }
  if ((*pnCommand >= cmd::kISearchFirst && *pnCommand <= cmd::kISearchLast) ||
      (*pnCommand >= cmd::kISearchAddChar && *pnCommand <= cmd::kISearchBackStep)) {
    return;
  }
  ISearchExit();
}

bool CEditView::HandleISearchCommand(int nCommand, LPARAM lparam1, LPARAM lparam2) {
  if (nCommand >= cmd::kISearchFirst && nCommand <= cmd::kISearchLast) {
    const int index = nCommand - cmd::kISearchFirst;
    ISearchEnter(index / 2 + 1, index % 2 == 0 ? 1 : 0);
    return true;
  }
  if (nCommand < cmd::kISearchAddChar || nCommand > cmd::kISearchBackStep) return false;
  // The internal commands mean nothing outside a search.
  if (m_nISearchMode == 0 || !m_pcEditDoc) return true;
  switch (nCommand) {
    case cmd::kISearchAddChar:
      ISearchAddChar(static_cast<int>(lparam1 & 0xFFFF));
      break;
    case cmd::kISearchAddText: {
      const char* text = reinterpret_cast<const char*>(lparam1);
      if (text) ISearchAddText(text, lparam2 < 0 ? static_cast<int>(strlen(text)) : static_cast<int>(lparam2));
      break;
    }
    default:
      ISearchBack();
      break;
  }
  return true;
}

// ---------------------------------------------------------------- starting and ending

bool CEditView::ISearchLibrariesReady(int nMode) {
  if (nMode == kModePlain) return true;
  const char* failure = nullptr;
  if (m_CurRegexp.Load() != 0) {
    failure = "BREGREP.DLLが使用できません。"_sj;
  } else if (nMode == kModeMigemo) {
    CMigemoDll& migemo = ProcessMigemo();
    if (migemo.Load() != 0) {
      failure = "MIGEMO.DLLが使用できません。"_sj;
    } else {
      migemo.LoadDictionaries();
      if (!migemo.IsEnabled()) failure = "MIGEMOは使用できません。 "_sj;
    }
  }
  if (!failure) return true;
  if (m_nISearchMode != 0) ISearchExit();
  platform::MessageBeep(MB_ICONEXCLAMATION);
  ShowStatusMessage(failure);
  return false;
}

void CEditView::ISearchEnter(int nMode, int nDirection) {
  if (!m_pcEditDoc) return;
  if (nMode == m_nISearchMode) {
    // The command again: on to the next match, of the last search's key right after a start.
    m_nISearchDirection = nDirection;
    m_cISearch.bFresh = false;
    ISearchSetCursor();
    ISearchExec(true, 0);
    return;
  }
  // A mode whose library is missing leaves the pane as it was.
  if (!ISearchLibrariesReady(nMode)) return;
  if (IsTextSelected()) ClearSelection(true);
  const bool regexp = nMode != kModePlain;
  m_bCurSrchRegularExp = regexp;
  Common().bSearchRegularExp = regexp ? 1 : 0;
  if (m_nISearchMode == 0) {
    m_nSrchStartPosX_PHY = m_nCaretPosX_PHY;
    m_nSrchStartPosY_PHY = m_nCaretPosY_PHY;
  }
  m_bCurSrchKeyMark = false;
  m_nISearchDirection = nDirection;
  m_nISearchMode = nMode;
  m_cISearch.steps.Reset(StepOf(SelectRange{m_nCaretPosY, m_nCaretPosX, m_nCaretPosY, m_nCaretPosX}));
  RepaintAll();
  ShowStatusMessage(ISearchPrompt().c_str());
  m_cISearch.bFailed = false;
  m_cISearch.bFresh = true;
  ISearchSetCursor();
}

void CEditView::ISearchExit() {
  if (!m_szCurSrchKey.empty()) {
    if (CShareData* share = CShareData::GetInstance()) share->AddSearchKey(m_szCurSrchKey.c_str());
  }
  m_nISearchMode = 0;
  m_nISearchDirection = 0;
  if (m_cISearch.steps.Count() == 0) m_szCurSrchKey.clear();
  // The pointer shows what lies under it again.
  POINT mouse{};
  if (IsMouseInPane() && platform::GetCursorPos(&mouse)) {
    platform::MapWindowPoints(nullptr, m_hWnd, &mouse, 1);
    HandleMouseMove(0, mouse.x, mouse.y);
  }
  ShowStatusMessage("");
}

void CEditView::ISearchSetCursor() {
  const int id = m_nISearchDirection == 1 ? platform::kCursorSearchForward : platform::kCursorSearchBackward;
  platform::SetCursor(platform::LoadCursor(m_hInstance, MAKEINTRESOURCE(id)));
}

std::string CEditView::ISearchPrompt() const {
  static constexpr const char* kNames[] = {"I-Search", "[RegExp] I-Search", "[Migemo] I-Search"};
  std::string prompt = m_nISearchMode >= kModePlain && m_nISearchMode <= kModeMigemo ? kNames[m_nISearchMode - 1] : "";
  prompt += m_nISearchDirection == 1 ? ": " : " Backward: ";
  if (m_cISearch.steps.Count() > 0) prompt += m_szCurSrchKey;
  return prompt;
}

// ---------------------------------------------------------------- searching

bool CEditView::ISearchPrepareMatcher() {
  bool& ready = m_cISearch.bMatcherReady;
  ready = !m_szCurSrchKey.empty();
  if (!ready || m_nISearchMode == kModePlain) return ready;
  const int options = m_bCurSrchLoHiCase ? CRegexpDll::kCaseSensitive : 0;
  if (m_nISearchMode == kModeRegexp) {
    ready = m_CurRegexp.Compile(m_szCurSrchKey.c_str(), nullptr, options);
    return ready;
  }
  // A key the library gives no expression for, or one it gives an expression that does not
  // compile (a key holding ")"), matches nothing.
  CMigemoDll& migemo = ProcessMigemo();
  char* expression = migemo.Query(m_szCurSrchKey.c_str());
  ready = expression && expression[0] && m_CurRegexp.Compile(expression, nullptr, options);
  migemo.ReleaseResult(expression);
  return ready;
}

void CEditView::ISearchShowRange(const ISearchStep& step) {
  if (IsTextSelected()) ClearSelection(true);
  // Another pane may have shortened the text since the step was recorded.
  ISearchStep range = step;
  ClampPositionToEnd(&range.nColumnFrom, &range.nLineFrom);
  ClampPositionToEnd(&range.nColumnTo, &range.nLineTo);
  const bool empty = range.nLineFrom == range.nLineTo && range.nColumnFrom == range.nColumnTo;
  if (!empty) {
    m_bBeginBoxSelect = false;
    m_bSelectingLock = false;
    m_sSelectBgn = SelectRange{range.nLineFrom, range.nColumnFrom, range.nLineFrom, range.nColumnFrom};
    m_sSelect = m_sSelectBgn;
    m_bDrawSelectArea = false;
    ChangeSelectionTo(range.nColumnTo, range.nLineTo);
  }
  PlaceCursor(range.nColumnFrom, range.nLineFrom, m_bDrawSWITCH != 0, 20);
  m_nCaretPosX_Prev = m_nCaretPosX;
}

void CEditView::ISearchExec(bool bRepetition, int nKeyBytes) {
  if (m_nISearchMode == 0 || m_szCurSrchKey.empty()) {
    ShowStatusMessage(ISearchPrompt().c_str());
    return;
  }
  const bool ready = ISearchPrepareMatcher();
  const bool forward = m_nISearchDirection == 1;

  // Where the search starts: a typed character looks at the match again from its start (forward)
  // or its end (backward), a repetition looks past it; after a repetition that found nothing the
  // next one starts over from the other end of the text.
  CWrapLineMgr& layout = Layout();
  int line = 0;
  int offset = 0;
  bool startable = true;
  if (bRepetition && m_cISearch.bFailed) {
    if (!forward) startable = EndOfText(layout, &line, &offset);
  } else {
    line = m_nCaretPosY;
    int column = m_nCaretPosX;
    if (IsTextSelected()) {
      const bool atStart = forward != bRepetition;
      line = atStart ? m_sSelect.nLineFrom : m_sSelect.nLineTo;
      column = atStart ? m_sSelect.nColumnFrom : m_sSelect.nColumnTo;
    }
    if (line < layout.GetLineCount()) {
      offset = LineColumnToOffset(line, column);
    } else {
      // Below the last line (an empty last line after a line end): backward from the text's end.
      startable = !forward && EndOfText(layout, &line, &offset);
    }
  }

  ISearchStep& step = m_cISearch.steps.Push(bRepetition);
  step.nKeyBytes = nKeyBytes;
  int xFrom = 0, yFrom = 0, xTo = 0, yTo = 0;
  const bool found = ready && startable &&
                     layout.FindText(line, offset, m_szCurSrchKey.c_str(), forward, m_nISearchMode != kModePlain, false,
                                     false, &xFrom, &yFrom, &xTo, &yTo, &m_CurRegexp);
  std::string status = ISearchPrompt();
  if (found) {
    const ISearchStep hit = StepOf(SelectRange{yFrom, xFrom, yTo, xTo});
    ISearchShowRange(hit);
    SetRange(step, hit);
    m_cISearch.bFailed = false;
  } else {
    status += " (見つかりません)"_sj;
    if (bRepetition) m_cISearch.bFailed = true;
    SetRange(step, StepOf(IsTextSelected() ? m_sSelect
                                           : SelectRange{m_nCaretPosY, m_nCaretPosX, m_nCaretPosY, m_nCaretPosX}));
  }
  // A key that does not compile has nothing to show.
  m_bCurSrchKeyMark = ready;
  RepaintAll();
  // After the repaint, which shows the selection's size there.
  ShowStatusMessage(status.c_str());
}

// ---------------------------------------------------------------- typing and stepping back

void CEditView::ISearchAddChar(int nCode) {
  if (nCode == '\r' || nCode == '\n') {
    ISearchExit();
    return;
  }
  if (m_cISearch.bFresh) {
    m_szCurSrchKey.clear();
    m_cISearch.bFresh = false;
  }
  int added = 0;
  if (nCode >= 0x100) {
    if (m_szCurSrchKey.size() + 2 <= kKeyLimit) {
      m_szCurSrchKey += static_cast<char>((nCode >> 8) & 0xFF);
      m_szCurSrchKey += static_cast<char>(nCode & 0xFF);
      added = 2;
    }
  } else if (m_szCurSrchKey.size() < kKeyLimit) {
    m_szCurSrchKey += static_cast<char>(nCode);
    added = 1;
  }
  ISearchExec(false, added);
}

void CEditView::ISearchAddText(const char* pszText, int nLength) {
  const auto* text = reinterpret_cast<const unsigned char*>(pszText);
  for (int at = 0; at < nLength && m_nISearchMode != 0;) {
    const int size = SjisCharSize(text, nLength, at);
    ISearchAddChar(size == 2 ? (text[at] << 8) | text[at + 1] : text[at]);
    at += size;
  }
}

void CEditView::ISearchBack() {
  CISearchSteps& steps = m_cISearch.steps;
  if (steps.Count() == 0) return;
  if (steps.Count() == 1) {
    m_bCurSrchKeyMark = false;
    m_cISearch.bFresh = true;
  } else if (!steps.Current().bRepetition) {
    if (m_szCurSrchKey.empty()) {
      platform::MessageBeep(MB_ICONEXCLAMATION);
    } else {
      // What this step's character added goes again: a character that no longer fit added nothing.
      const size_t drop = std::min(m_szCurSrchKey.size(), static_cast<size_t>(steps.Current().nKeyBytes));
      m_szCurSrchKey.resize(m_szCurSrchKey.size() - drop);
      if (m_szCurSrchKey.empty()) {
        m_bCurSrchKeyMark = false;
      } else {
        m_bCurSrchKeyMark = ISearchPrepareMatcher();
      }
    }
  }
  steps.Pop();
  ISearchShowRange(steps.Current());
  RepaintAll();
  ShowStatusMessage(ISearchPrompt().c_str());
}
