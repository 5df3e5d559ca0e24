/*
 * Shows the shared histories on a tab control, with one list view per tab, all overlaid in the
 * same place. The constructor binds each CRecentList to the shared record and builds m_tabs from
 * kTabDecls. FillList copies each list's keys into m_rowKeys and shows them; later actions match
 * against those saved keys, because other edit windows can change the record while the dialog is
 * open. Each activation runs RefreshChanged, which refills any tab whose count, visible maximum or
 * key order moved. ReadControls and DeleteHistory look items up by key under ListsLock before they
 * write favourites or delete.
 */
#include "editor/shell/dialogs/history_dialog.h"

#include <cstring>
#include <mutex>
#include <optional>

#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/view/commands/history_dialog_port.h"
#include "platform/dialog/dialog.h"
#include "platform/window/message_box.h"
#include "platform/text/sjis_literal.h"
#include "platform/dialog/tab_control.h"
#include "platform/desktop/win_help.h"

using namespace platform;

namespace {

constexpr int kOptionFavoriteCommand = 31113;

// One tab's fixed description; kTabDecls gives the seven tabs in tab order.
struct TabDecl {
  int nListType;
  const char* pszTitle;
  int nListViewId;
  bool bFavorites;
  int nKeyBytes;  // the key's slot in the record
};

// Only the recent files and folders carry favourite boxes; the command keys sit in a slot of
// kCommandTextSize bytes rather than kMaxPath, so KeyText reads at most that many bytes.
constexpr TabDecl kTabDecls[CHistoryDialog::kTabCount] = {
    {CRecentList::kRecentFiles, "ファイル"_sj, CHistoryDialog::kFiles, true, kMaxPath},
    {CRecentList::kRecentFolders, "フォルダ"_sj, CHistoryDialog::kFolders, true, kMaxPath},
    {CRecentList::kSearchKeys, "検索"_sj, CHistoryDialog::kSearchKeys, false, kMaxPath},
    {CRecentList::kReplaceKeys, "置換"_sj, CHistoryDialog::kReplaceKeys, false, kMaxPath},
    {CRecentList::kGrepFiles, "GREPファイル"_sj, CHistoryDialog::kGrepFiles, false, kMaxPath},
    {CRecentList::kGrepFolders, "GREPフォルダ"_sj, CHistoryDialog::kGrepFolders, false, kMaxPath},
    {CRecentList::kCommands, "コマンド"_sj, CHistoryDialog::kCommands, false, kCommandTextSize},
};

// Pairs of control id and help id, ended by a zero pair.
constexpr DWORD kHistoryHelpIds[] = {CHistoryDialog::kTab,         13510, CHistoryDialog::kFiles,       13511,
                              CHistoryDialog::kFolders,     13512, CHistoryDialog::kSearchKeys,  13513,
                              CHistoryDialog::kReplaceKeys, 13514, CHistoryDialog::kGrepFiles,   13515,
                              CHistoryDialog::kGrepFolders, 13516, CHistoryDialog::kCommands,    13517,
                              IDOK,                         13501, IDCANCEL,                     13502,
                              CHistoryDialog::kHelp,        13503, 0,                            0};

// The record's lock, when the process has a record; another process may change the lists.
class ListsLock {
 public:
  ListsLock() {
    // Without an instance or a record nothing is locked; otherwise the optional holds the lock
    // object for as long as this ListsLock exists.
    if (CShareData* share = CShareData::GetInstance(); share && share->GetShareData()) m_lock.emplace(*share);
  }

 private:
  std::optional<CShareData::RecordLock> m_lock;
};

LRESULT SendList(HWND dialog, int id, UINT message, WPARAM wParam, const void* lParam) {
  return SendDlgItemMessage(dialog, id, message, wParam, reinterpret_cast<LPARAM>(lParam));
}

// The item's key as the list holds it: within its slot, terminated or not.
std::string KeyText(CRecentList& list, int i, int slotBytes) {
  const char* key = list.GetItemKey(i);
  // strnlen stops at the slot size, so an unterminated key filling its slot is copied whole and
  // nothing past the slot is read; a null key gives an empty string.
  return key ? std::string(key, strnlen(key, static_cast<size_t>(slotBytes))) : std::string();
}

}  // namespace

CHistoryDialog::CHistoryDialog() {
  ListsLock lock;
  for (int i = 0; i < kTabCount; ++i) {
    m_cRecent[i].BindToShareData(m_pShareData, kTabDecls[i].nListType);
    // nVisibleMax starts at 0 and is set by FillList.
    m_tabs[i] = TabInfo{&m_cRecent[i], kTabDecls[i].pszTitle, kTabDecls[i].nListViewId, kTabDecls[i].bFavorites,
                        kTabDecls[i].nKeyBytes, 0};
  }
}

CHistoryDialog::~CHistoryDialog() {
  for (CRecentList& list : m_cRecent) list.Reset();
}

void CHistoryDialog::RegisterTemplate() {
  RegisterDialogTemplate(kTemplate, [](DialogBuilder& b) {
    b.Caption("履歴とお気に入りの管理"_sj);
    b.TabControl(kTab);
    b.Overlay([&] {
      for (const TabDecl& tab : kTabDecls) b.ListView(tab.nListViewId).Width(96).Lines(14);
    });
    b.StaticText(kStatus, "").NoPrefix().Width(96);
    b.Row([&] {
      b.PushButton(kDelete, "履歴の削除(&D)"_sj);
      b.Stretch();
      b.PushButton(IDOK, "OK").Default();
      b.PushButton(IDCANCEL, "キャンセル"_sj);
      b.PushButton(kHelp, "ヘルプ(&H)"_sj);
    });
  });
}

int CHistoryDialog::DoModal(HINSTANCE hInstance, HWND hwndParent, LPARAM lParam) {
  static std::once_flag registered;
  std::call_once(registered, RegisterTemplate);
  return CDialogBase::DoModal(hInstance, hwndParent, kTemplate, lParam) == 1 ? 1 : 0;
}

INT_PTR CHistoryDialog::OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) {
  m_hWnd = hwndDlg;
  // Any existing tabs are removed first, and the dialog opens on the first tab.
  SendList(hwndDlg, kTab, TCM_DELETEALLITEMS, 0, nullptr);
  m_nCurrentTab = 0;
  // The loop stops at the empty descriptor after the seventh tab.
  for (int i = 0; m_tabs[i].pcRecent; ++i) {
    const TabInfo& tab = m_tabs[i];
    // The lists lie in one place (the template overlays them); only the current one shows.
    ShowWindow(GetDlgItem(hwndDlg, tab.nListViewId), SW_HIDE);
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_PERCENT;
    column.pszText = const_cast<char*>("お気に入り"_sj);
    column.cx = 16;
    SendList(hwndDlg, tab.nListViewId, LVM_INSERTCOLUMN, 0, &column);
    column.pszText = const_cast<char*>(tab.pszTitle);
    column.cx = 79;
    SendList(hwndDlg, tab.nListViewId, LVM_INSERTCOLUMN, 1, &column);
    // Every tab selects full rows; only tabs with favourites get check boxes.
    const DWORD style = LVS_EX_FULLROWSELECT | (tab.bFavorites ? LVS_EX_CHECKBOXES : 0);
    SendDlgItemMessage(hwndDlg, tab.nListViewId, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style));
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(tab.pszTitle);
    // Tab index i matches m_tabs[i], which OnNotify relies on when it turns the selected tab into
    // a list view.
    SendList(hwndDlg, kTab, TCM_INSERTITEM, static_cast<WPARAM>(i), &item);
  }
  ShowWindow(GetDlgItem(hwndDlg, m_tabs[m_nCurrentTab].nListViewId), SW_SHOW);
  SendDlgItemMessage(hwndDlg, kTab, TCM_SETCURSEL, static_cast<WPARAM>(m_nCurrentTab), 0);
  return CDialogBase::OnInitDialog(hwndDlg, wParam, lParam);
}

void CHistoryDialog::FillList(int nTab, int nSelect) {
  TabInfo& tab = m_tabs[nTab];
  const int id = tab.nListViewId;
  CRecentList& list = *tab.pcRecent;
  // The keys are kept in m_rowKeys so that each row's text pointer stays valid during the inserts,
  // and so that later lookups use the exact bytes the row stood for.
  std::vector<std::string>& keys = m_rowKeys[nTab];
  SendList(m_hWnd, id, LVM_DELETEALLITEMS, 0, nullptr);
  keys.clear();
  {
    ListsLock lock;
    // Rows from nVisibleMax on are marked hidden; e.g. with a visible maximum of 5 and 8 items,
    // rows 5 to 7 show "(非表示)" in the first column.
    tab.nVisibleMax = list.GetVisibleMax();
    const int count = list.GetCount();
    for (int i = 0; i < count; ++i) keys.push_back(KeyText(list, i, tab.nKeyBytes));
    for (int i = 0; i < count; ++i) {
      LVITEM row;
      row.mask = LVIF_TEXT;
      row.iItem = i;
      row.pszText = const_cast<char*>(i < tab.nVisibleMax ? " " : "(非表示)"_sj);
      SendList(m_hWnd, id, LVM_INSERTITEM, 0, &row);
      row.iSubItem = 1;
      row.pszText = keys[static_cast<size_t>(i)].data();
      SendList(m_hWnd, id, LVM_SETITEMTEXT, static_cast<WPARAM>(i), &row);
      if (tab.bFavorites) {
        // State image 2 is the checked box and image 1 the empty one.
        row.state = INDEXTOSTATEIMAGEMASK(list.IsFavorite(i) ? 2 : 1);
        row.stateMask = LVIS_STATEIMAGEMASK;
        SendList(m_hWnd, id, LVM_SETITEMSTATE, static_cast<WPARAM>(i), &row);
      }
    }
  }
  LVITEM none;
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Index -1 applies the state to every row: selection and focus are cleared before a single row
  // is chosen.
  SendList(m_hWnd, id, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), &none);
  const int rows = static_cast<int>(keys.size());
  if (rows == 0 || nSelect < 0) return;
  // A requested row past the end falls back to row 0; e.g. keeping row 6 after the list shrank to
  // 4 rows selects row 0.
  const int row = nSelect < rows ? nSelect : 0;
  LVITEM chosen;
  chosen.state = LVIS_SELECTED | LVIS_FOCUSED;
  chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendList(m_hWnd, id, LVM_SETITEMSTATE, static_cast<WPARAM>(row), &chosen);
  SendList(m_hWnd, id, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), nullptr);
}

void CHistoryDialog::FillControls() {
  // Every tab is filled with its first row selected, and the status line is emptied.
  for (int i = 0; m_tabs[i].pcRecent; ++i) FillList(i, 0);
  m_szStatus.clear();
  SetDlgItemText(m_hWnd, kStatus, "");
}

bool CHistoryDialog::RefreshListIfChanged(int nTab) {
  TabInfo& tab = m_tabs[nTab];
  CRecentList& list = *tab.pcRecent;
  const std::vector<std::string>& keys = m_rowKeys[nTab];
  bool same = true;
  {
    ListsLock lock;
    // Unchanged means the same count, the same visible maximum and every saved key still at its
    // own index; e.g. a new file pushed to the front moves each key down one, and the check fails
    // at row 0.
    same = static_cast<int>(keys.size()) == list.GetCount() && list.GetVisibleMax() == tab.nVisibleMax;
    for (size_t i = 0; same && i < keys.size(); ++i) same = list.FindItem(keys[i].c_str()) == static_cast<int>(i);
  }
  if (same) return false;
  const WPARAM from = static_cast<WPARAM>(-1);
  // The selected row, or failing that the focused row, is kept by index; when both are -1 the
  // refill leaves no row selected.
  LRESULT keep = SendDlgItemMessage(m_hWnd, tab.nListViewId, LVM_GETNEXTITEM, from, LVNI_SELECTED);
  if (keep < 0) keep = SendDlgItemMessage(m_hWnd, tab.nListViewId, LVM_GETNEXTITEM, from, LVNI_FOCUSED);
  FillList(nTab, static_cast<int>(keep));
  return true;
}

void CHistoryDialog::RefreshChanged() {
  m_szStatus.clear();
  std::string titles;
  for (int i = 0; m_tabs[i].pcRecent; ++i) {
    if (!RefreshListIfChanged(i)) continue;
    // The titles of the refilled tabs are joined for one status message.
    if (!titles.empty()) titles += "、"_sj;
    titles += m_tabs[i].pszTitle;
  }
  if (titles.empty()) return;
  m_szStatus = "履歴("_sj + titles + ")が更新されたため編集中情報を破棄し再表示しました。"_sj;
}

INT_PTR CHistoryDialog::OnActivate(WPARAM wParam, LPARAM lParam) {
  const WORD state = LOWORD(wParam);
  // Only activation triggers the check, so coming back from another window or from DeleteHistory's
  // message boxes reloads the changed lists.
  if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
    RefreshChanged();
    SetDlgItemText(m_hWnd, kStatus, m_szStatus.c_str());
  }
  return CDialogBase::OnActivate(wParam, lParam);
}

INT_PTR CHistoryDialog::OnNotify(WPARAM wParam, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Anything but a selection change on the tab control goes to the base class.
  if (static_cast<int>(wParam) != kTab || !header || header->code != TCN_SELCHANGE) {
    return CDialogBase::OnNotify(wParam, lParam);
  }
  const int next = static_cast<int>(SendDlgItemMessage(m_hWnd, kTab, TCM_GETCURSEL, 0, 0));
  // An index outside the seven tabs is ignored.
  if (next < 0 || next >= kTabCount) return 1;
  SetDlgItemText(m_hWnd, kStatus, "");
  // The old list is hidden before the new one is shown, since they all occupy the same place.
  ShowWindow(GetDlgItem(m_hWnd, m_tabs[m_nCurrentTab].nListViewId), SW_HIDE);
  const HWND shown = GetDlgItem(m_hWnd, m_tabs[next].nListViewId);
  ShowWindow(shown, SW_SHOW);
  SetFocus(shown);
  m_nCurrentTab = next;
  return 1;
}

bool CHistoryDialog::RowChecked(int nTab, int nRow) const {
  const LRESULT state = SendDlgItemMessage(m_hWnd, m_tabs[nTab].nListViewId, LVM_GETITEMSTATE,
                                           static_cast<WPARAM>(nRow), LVIS_STATEIMAGEMASK);
  // Only the state-image bits are asked for; they equal the mask of image 2 only when the box is
  // checked.
  return static_cast<UINT>(state) == INDEXTOSTATEIMAGEMASK(2);
}

int CHistoryDialog::ReadControls() {
  ListsLock lock;
  for (int i = 0; m_tabs[i].pcRecent; ++i) {
    // Tabs without favourites have no boxes to read.
    if (!m_tabs[i].bFavorites) continue;
    CRecentList& list = *m_tabs[i].pcRecent;
    // By key, not by place: a list another window changed since the fill never takes a mark meant
    // for another item.
    const std::vector<std::string>& keys = m_rowKeys[i];
    for (size_t row = 0; row < keys.size(); ++row) {
      const int item = list.FindItem(keys[row].c_str());
      // A key that is no longer in the list is skipped.
      if (item >= 0) list.SetFavorite(item, RowChecked(i, static_cast<int>(row)));
    }
    // Called once per tab, after every mark of that tab has been set.
    list.ApplyVisibleMax();
  }
  return 1;
}

void CHistoryDialog::DeleteHistory() {
  m_szStatus.clear();
  SetDlgItemText(m_hWnd, kStatus, "");
  const TabInfo& tab = m_tabs[m_nCurrentTab];
  CRecentList& list = *tab.pcRecent;
  // Tabs with favourites ask Yes/No/Cancel, where Yes deletes all and No keeps only the checked
  // rows; the other tabs ask OK/Cancel, where OK deletes all.
  const int answer =
      tab.bFavorites
          ? ShowMessageBox(m_hWnd, MB_YESNOCANCEL | MB_ICONQUESTION | MB_TOPMOST, kEditorCaption,
                           "最近使った%sの履歴を削除します。\n\nよろしいですか？\n\n「はい」\tすべて削除します。\n"
                           "「いいえ」\tお気に入り以外を削除します。\n"_sj,
                           tab.pszTitle)
          : ShowMessageBox(m_hWnd, MB_OKCANCEL | MB_ICONQUESTION | MB_TOPMOST, kEditorCaption,
                           "最近使った%sの履歴を削除します。\n\nよろしいですか？\n"_sj, tab.pszTitle);
  // Cancel matches neither branch, so nothing changes.
  if (answer == IDYES || answer == IDOK) {
    {
      ListsLock lock;
      list.DeleteAll();
    }
    ShowMessageBox(m_hWnd, MB_OK | MB_ICONINFORMATION, kEditorCaption, "最近使った%sの履歴を削除しました。"_sj, tab.pszTitle);
  } else if (answer == IDNO) {
    {
      ListsLock lock;
      // By key, from the last row up: a row whose item another window moved or removed meanwhile
      // never deletes the item that now stands in its place.
      const std::vector<std::string>& keys = m_rowKeys[m_nCurrentTab];
      for (int row = static_cast<int>(keys.size()) - 1; row >= 0; --row) {
        const int item = list.FindItem(keys[static_cast<size_t>(row)].c_str());
        if (item < 0) continue;
        // A checked row is stored as a favourite at once, even if OK is never pressed, because it
        // is what survives the deletion.
        if (RowChecked(m_nCurrentTab, row)) {
          list.SetFavorite(item, true);
        } else {
          list.DeleteItem(item);
        }
      }
    }
    ShowMessageBox(m_hWnd, MB_OK | MB_ICONINFORMATION, kEditorCaption, "最近使った%sの履歴(お気に入り以外)を削除しました。"_sj,
                   tab.pszTitle);
  }
  // The rows are filled again when the dialog is active again, after the box.
}

INT_PTR CHistoryDialog::OnButtonClicked(int wID) {
  switch (wID) {
    case IDOK:
      // OK stores the favourites before closing and passes ReadControls' 1 as the result.
      Close(ReadControls());
      return 1;
    case IDCANCEL:
      Close(0);
      return 1;
    case kHelp:
      // Help for the dialog as a whole opens the topic of the favourites command.
      WinHelp(m_hWnd, m_szHelpFile, HELP_CONTEXT, static_cast<uintptr_t>(CommandToHelpId(kOptionFavoriteCommand)));
      return 1;
    case kDelete:
      DeleteHistory();
      return 1;
    default:
      return CDialogBase::OnButtonClicked(wID);
  }
}

const DWORD* CHistoryDialog::GetHelpIds() { return kHistoryHelpIds; }

void InstallHistoryDialog() {
  // Each call builds a fresh dialog, so every run binds and fills the lists anew; the dialog's
  // result is not used.
  SetHistoryDialogRunner([](HWND owner) {
    CHistoryDialog dialog;
    dialog.DoModal(nullptr, owner, 0);
  });
}
