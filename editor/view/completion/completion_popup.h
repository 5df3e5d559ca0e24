// The completion popup: a small list of candidates under the word being typed, one per document,
// shown for one pane at a time. It is a frameless tool window that never takes the focus, so the
// pane keeps typing (and its input method keeps working); the pane hands it the keys the list
// answers (HandleKey) and types every other key itself.
#pragma once

#include <string>
#include <string_view>

#include "editor/foundation/ui/dialog_base.h"
#include "editor/view/completion/completion_candidates.h"

class CEditView;
class CMemory;

class CCompletionPopup : public CDialogBase {
 public:
  static constexpr int kTemplate = 186;
  static constexpr int kList = 1312;

  CCompletionPopup() = default;
  ~CCompletionPopup() override;

  // Registers the popup's template (once; Create does it too).
  static void RegisterTemplate();

  // Makes the popup hidden, owned by the owner window, for the pane. False when it cannot be made.
  bool Create(HINSTANCE instance, HWND owner, CEditView* pane);
  // The same, but the window is made when the popup is first shown: a window of its own costs the
  // edit window's start time, and most windows never offer a completion.
  void CreateOnFirstShow(HINSTANCE instance, HWND owner, CEditView* pane);
  // The pane the popup inserts into; a popup shown for another pane is hidden first.
  void SetPane(CEditView* pane);
  CEditView* Pane() const { return m_pcEditView; }

  // Gathers the candidates for the word (the word list's, then with documentWords the document's)
  // and gives their number. None: hidden. One with a single-candidate output: that candidate
  // (without its "\n") into single, no popup. Otherwise the list shows them, the first selected,
  // placed under the word at point (screen coordinates of the word's start and line top).
  int Show(POINT point, int charHeight, int charStep, std::string_view word, std::string_view wordListPath,
           bool ignoreCase, bool documentWords, CMemory* single);
  // Hides the popup (the pane's flag of a shown popup goes too).
  void Hide();
  bool IsShown() const { return m_nCurKouhoIdx != -1; }

  // A key pressed in the pane while the popup shows: true when the list took it (moving the
  // selection or inserting), false when it goes on to the pane as typing or a command. Escape and
  // Left end completion and go on.
  bool HandleKey(int virtualKey, bool shift, bool ctrl, bool alt);

  // The selected row, -1 when hidden; the gathered candidates.
  int Selection() const;
  const CCompletionCandidates& Candidates() const { return m_candidates; }

 protected:
  INT_PTR OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnSize(WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnButtonClicked(int wID) override;
  INT_PTR OnDoubleClick(int wID) override;
  INT_PTR OnSelChange(HWND hwndCtl, int wID) override;
  INT_PTR OnDestroy() override;

 private:
  // The selected candidate replaces the word before the pane's caret; completion ends.
  void InsertSelected();
  void Select(int index);
  // The keyword tip for the selected candidate, beside the popup at its row when that row shows.
  void ShowTipForSelection();
  std::string CandidateAt(int index) const;

  CEditView* m_pcEditView = nullptr;
  // Where CreateOnFirstShow makes the window; no owner: nothing to make.
  HINSTANCE m_instance = nullptr;
  HWND m_owner = nullptr;
  CCompletionCandidates m_candidates;
  int m_nCurKouhoIdx = -1;  // the selection while shown, -1 while hidden
  // The size the user gave the popup (or its first); placing it may shrink it for one offer.
  SIZE m_size{};
  bool m_bPlacing = false;
};
