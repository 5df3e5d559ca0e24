/*
 * Lets the user pick, for each of the ten keyword colours, one of the shared record's keyword sets
 * or none. DoModal copies the caller's indexes into m_nSet and points m_pcKeywordSets at the
 * record's table only while the dialog runs. FillControls turns each index into a list entry. On
 * OK, ReadControls turns the entries back into indexes, which DoModal then copies out.
 */
#include "editor/shell/dialogs/keyword_set_dialog.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>

#include "editor/foundation/settings/keyword_set_table.h"
#include "editor/foundation/settings/shared_settings.h"
#include "platform/dialog/dialog.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

void CKeywordSetDialog::RegisterTemplate() {
  RegisterDialogTemplate(kTemplate, [](DialogBuilder& b) {
    b.Caption("強調キーワードのセット"_sj);
    b.Row([&] {
      // Two columns of five rows each: the first holds lists 0 to 4, the second lists 5 to 9,
      // labelled 1 to 10.
      for (int half = 0; half < 2; ++half) {
        b.Column([&] {
          for (int i = half * kSetCount / 2; i < (half + 1) * kSetCount / 2; ++i) {
            b.Row([&] {
              b.StaticText(-1, "強調キーワード"_sj + std::to_string(i + 1));
              b.Stretch();
              b.DropDownList(kFirstList + i).Width(24);
            });
          }
        });
      }
    });
    b.Row([&] {
      b.Stretch();
      b.PushButton(IDOK, "OK").Default();
      b.PushButton(IDCANCEL, "キャンセル"_sj);
    });
  });
}

int CKeywordSetDialog::DoModal(HINSTANCE hInstance, HWND hwndParent, int* pnSetIndexes) {
  static std::once_flag registered;
  std::call_once(registered, RegisterTemplate);
  // Without an array no dialog is shown, and 1 is still returned.
  if (!pnSetIndexes) return 1;
  std::copy(pnSetIndexes, pnSetIndexes + kSetCount, m_nSet);
  m_pcKeywordSets = m_pShareData ? &m_pShareData->KeywordSets : nullptr;
  const INT_PTR result = CDialogBase::DoModal(hInstance, hwndParent, kTemplate, 0);
  m_pcKeywordSets = nullptr;
  if (result == 1) std::copy(m_nSet, m_nSet + kSetCount, pnSetIndexes);
  return 1;
}

void CKeywordSetDialog::FillControls() {
  const int sets = m_pcKeywordSets ? m_pcKeywordSets->GetSetCount() : 0;
  for (int i = 0; i < kSetCount; ++i) {
    const int id = kFirstList + i;
    SendDlgItemMessage(m_hWnd, id, CB_RESETCONTENT, 0, 0);
    // Entry 0 is the blank that stands for no set, so set n sits at entry n+1.
    SendDlgItemMessage(m_hWnd, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(" "));
    for (int set = 0; set < sets; ++set) {
      const char* name = m_pcKeywordSets->GetSetName(set);
      SendDlgItemMessage(m_hWnd, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
    }
    // An index outside the table (the record's, which another process may write) selects nothing,
    // which reads back as none.
    const int entry = m_nSet[i] >= -1 && m_nSet[i] < sets ? m_nSet[i] + 1 : -1;
    // With no sets nothing is selected, and ReadControls then reads every list as none.
    if (sets > 0) SendDlgItemMessage(m_hWnd, id, CB_SETCURSEL, static_cast<WPARAM>(static_cast<intptr_t>(entry)), 0);
  }
}

INT_PTR CKeywordSetDialog::OnButtonClicked(int wID) {
  switch (wID) {
    case IDOK:
      Close(ReadControls());
      return 1;
    case IDCANCEL:
      Close(0);
      return 1;
    default:
      return CDialogBase::OnButtonClicked(wID);
  }
}

int CKeywordSetDialog::ReadControls() {
  for (int i = 0; i < kSetCount; ++i) {
    const LRESULT entry = SendDlgItemMessage(m_hWnd, kFirstList + i, CB_GETCURSEL, 0, 0);
    // Entry 0 (the blank) and CB_ERR (nothing selected) both give -1; entry 3 gives set 2.
    m_nSet[i] = entry <= 0 ? -1 : static_cast<int>(entry) - 1;
  }
  return 1;
}
