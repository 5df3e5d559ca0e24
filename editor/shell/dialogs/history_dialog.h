// The history and favourites dialog (template 227): the seven shared histories on tabs, the
// recent files and folders with a favourite box per row, and the deletion of a whole history.
// Every edit window changes these lists, so each activation compares what the tabs show with the
// shared record and reloads a list that changed. Favourite marks take effect with OK; deletions
// act on the record at once (under its lock) and Cancel does not bring them back.
#pragma once

#include <string>
#include <vector>

#include "editor/foundation/settings/recent_list.h"
#include "editor/foundation/ui/dialog_base.h"

class CHistoryDialog : public CDialogBase {
 public:
  static constexpr int kTemplate = 227;
  static constexpr int kTab = 1457;
  static constexpr int kFiles = 1458;
  static constexpr int kFolders = 1459;
  static constexpr int kGrepFiles = 1460;
  static constexpr int kGrepFolders = 1461;
  static constexpr int kReplaceKeys = 1462;
  static constexpr int kSearchKeys = 1463;
  static constexpr int kCommands = 1464;
  static constexpr int kDelete = 1465;
  static constexpr int kStatus = 1476;
  static constexpr int kHelp = 1099;
  static constexpr int kTabCount = 7;

  // Binds the seven lists to the shared record of the process.
  CHistoryDialog();
  ~CHistoryDialog() override;

  // Runs the dialog; 1 after OK, 0 after Cancel.
  int DoModal(HINSTANCE hInstance, HWND hwndParent, LPARAM lParam);

  INT_PTR OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnNotify(WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnButtonClicked(int wID) override;
  INT_PTR OnActivate(WPARAM wParam, LPARAM lParam) override;
  // Every favourite box back into its list, then the lists' visible maximums applied again; 1.
  int ReadControls() override;
  void FillControls() override;
  const DWORD* GetHelpIds() override;

  static void RegisterTemplate();

 private:
  struct TabInfo {
    CRecentList* pcRecent = nullptr;
    const char* pszTitle = nullptr;  // Shift-JIS
    int nListViewId = 0;
    bool bFavorites = false;
    int nKeyBytes = 0;
    int nVisibleMax = 0;  // the list's visible maximum when its rows were last filled
  };

  // Fills the tab's list view from its list and selects the row (-1: none; a row that is not
  // there: the first).
  void FillList(int nTab, int nSelect);
  // Fills again each tab whose list changed since, and says which in the status text.
  void RefreshChanged();
  bool RefreshListIfChanged(int nTab);
  // The delete button: the shown tab's history, after the question.
  void DeleteHistory();
  bool RowChecked(int nTab, int nRow) const;

  CRecentList m_cRecent[kTabCount];
  TabInfo m_tabs[kTabCount + 1];  // ended by an empty descriptor
  // The exact key bytes of each tab's rows as filled: what the rows stand for in the record.
  std::vector<std::string> m_rowKeys[kTabCount];
  int m_nCurrentTab = 0;
  std::string m_szStatus;
};

// Puts the dialog behind the favourites command of the panes.
void InstallHistoryDialog();
