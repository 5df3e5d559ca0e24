#include "editor/shell/dialogs/about_dialog.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/ui/system_utils.h"
#include "platform/system/file.h"
#include "platform/core/local_time.h"
#include "platform/system/path.h"
#include "platform/text/sjis_literal.h"
#include "platform/core/string_resource.h"
#include "platform/desktop/url_opener.h"
#include "platform/desktop/win_help.h"

using namespace platform;

namespace {

// Pairs of a control id and its help topic, closed by a zero pair; GetHelpIds hands this array
// out.
constexpr DWORD kAboutHelpIds[] = {1207, 12900, IDOK, 12901, 1398, 12902, 0, 0};
// The help file's page about the editor.
constexpr uintptr_t kAboutHelpContext = 8;
// The number the version line ends with.
constexpr int kVersionTail = 1200;
// Link text is cut to kLinkTextLimit - 1, that is 511 characters, before it is opened.
constexpr int kLinkTextLimit = 512;

std::string FileAddress(const std::string& path) { return "file://" + path; }

}  // namespace

std::string CAboutDialog::HelpFileAddress() {
  char help[kMaxPath] = {};
  // The buffer starts zeroed, so if nothing is written into it the address is the bare prefix.
  GetHelpFilePath(help, sizeof help);
  return FileAddress(help);
}

std::string CAboutDialog::ProgramFolderAddress() { return FileAddress(CShareData::ExecutableFolder()); }

void CAboutDialog::RegisterTemplate() {
  RegisterDialogTemplate(kTemplate, [](DialogBuilder& b) {
    b.Caption("バージョン情報"_sj);
    b.Row([&] {
      // The dialogs have no picture control: the icon's place stays blank.
      b.StaticText(kIcon, "");
      b.Column([&] {
        b.StaticText(-1, "tovara");
        b.StaticText(kVersion, "").NoPrefix().Width(40);
        b.StaticText(kLastModified, "").NoPrefix().Width(40);
      });
    });
    b.StaticText(kInfo, "").NoPrefix().Width(50);
    b.StaticText(kLink, "").NoPrefix().Width(64);
    b.StaticText(kSecondLink, "").NoPrefix().Width(64);
    b.Row([&] {
      b.Stretch();
      b.PushButton(IDOK, "OK"_sj).Default();
      b.PushButton(kHelp, "ヘルプ(&H)"_sj);
    });
  });
}

INT_PTR CAboutDialog::DoModal(HINSTANCE hInstance, HWND hwndParent) {
  static std::once_flag registered;
  // call_once runs the registration on the first open only, even when two threads open the box at
  // once; later calls go straight to the base's DoModal.
  std::call_once(registered, RegisterTemplate);
  return CDialogBase::DoModal(hInstance, hwndParent, kTemplate, 0);
}

INT_PTR CAboutDialog::OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) {
  m_hWnd = hwndDlg;
  DWORD ms = 0;
  DWORD ls = 0;
  ReadVersionResource(nullptr, 0, &ms, &ls);
  char line[128];
  std::snprintf(line, sizeof line, "Ver. %d.%d.%d.%d (V %d)", HIWORD(ms), LOWORD(ms), HIWORD(ls), LOWORD(ls),
                kVersionTail);
  SetDlgItemText(hwndDlg, kVersion, line);

  // The executable's last change; the epoch's when it cannot be read.
  int64_t modified = 0;
  std::string exe;
  FileInfo info;
  if (ExactModuleFileName(exe) && QueryFileInfo(exe, info)) modified = info.modifiedNs;
  // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1 in the line below.
  std::tm t{};
  LocalTimeOf(modified, &t);
  std::snprintf(line, sizeof line, "Last Modified: %d/%d/%d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  SetDlgItemText(hwndDlg, kLastModified, line);

  // When the string is empty, kInfo keeps the template's empty text.
  const std::string_view infoText = FindString(kInfoString);
  if (!infoText.empty()) SetDlgItemText(hwndDlg, kInfo, std::string(infoText).c_str());
  SetDlgItemText(hwndDlg, kLink, HelpFileAddress().c_str());
  SetDlgItemText(hwndDlg, kSecondLink, ProgramFolderAddress().c_str());
  const INT_PTR result = CDialogBase::OnInitDialog(hwndDlg, wParam, lParam);
  // Only kLink gets the hyperlink helper; kSecondLink stays a plain static even though clicks on
  // it open its address too.
  m_cUrlWnd.Attach(GetDlgItem(hwndDlg, kLink));
  return result;
}

INT_PTR CAboutDialog::OnButtonClicked(int wID) {
  switch (wID) {
    case kHelp:
      WinHelp(m_hWnd, m_szHelpFile, HELP_CONTEXT, kAboutHelpContext);
      return 1;
    case kLink:
    case kSecondLink: {
      // The address is read back from the control rather than rebuilt, so what opens is exactly
      // the text the link shows, cut to 511 characters.
      const std::string address = GetWindowText(GetDlgItem(m_hWnd, wID)).substr(0, kLinkTextLimit - 1);
      OpenUrl(address);
      return 1;
    }
    default:
      return CDialogBase::OnButtonClicked(wID);
  }
}

INT_PTR CAboutDialog::OnSize(WPARAM wParam, LPARAM lParam) {
  // Moves the hyperlink helper back over kLink on each resize, before the base handles the size.
  m_cUrlWnd.PlaceOverControl();
  return CDialogBase::OnSize(wParam, lParam);
}

const DWORD* CAboutDialog::GetHelpIds() { return kAboutHelpIds; }
