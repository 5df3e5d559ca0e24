// The help commands: the program's help file, the external help file and the external HTML help
// file of the document's type (or the common one), with the word at the caret as the keyword.
#include <cstring>
#include <span>
#include <string>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/settings/html_help_dll.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/view/commands/command_handler.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/pane/edit_window.h"
#include "platform/window/beep.h"
#include "platform/desktop/ipc.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/win_help.h"
#include "platform/desktop/foreground_window.h"

namespace {

// The common settings sheet's support page, where the help files are set.
constexpr int kSupportPage = 12;
// The keyword taken from the selection or the word at the caret.
constexpr int kKeywordBytes = 1023;

HWND OwnerOf(const CEditView& view) {
  return view.EditWindow() && view.EditWindow()->Window() ? view.EditWindow()->Window() : view.m_hWnd;
}

// A help file as the settings name it: an exact path as it is, else one beside the executable.
std::string HelpFilePath(const char* setting) {
  const std::string name = setting ? setting : "";
  if (!name.empty() && name[0] == '/') return name;
  return CShareData::ExecutableFolder() + name;
}

// Asks, while isSet says no file is set, whether to set one now in the common settings; false when
// the user declines, leaves the settings with Cancel or no settings sheet is there (a beep).
template <class IsSet>
bool EnsureHelpFileSet(CEditView& view, const IsSet& isSet, const char* question) {
  while (!isSet()) {
    platform::MessageBeep(MB_ICONHAND);
    if (ShowMessageBox(OwnerOf(view), MB_YESNOCANCEL | MB_ICONQUESTION | MB_TOPMOST, kEditorCaption, "%s", question) != IDYES) {
      return false;
    }
    CEditDoc& doc = *view.m_pcEditDoc;
    if (!doc.Ports().sheets) {
      platform::MessageBeep(MB_ICONHAND);
      return false;
    }
    if (!doc.OpenCommonSettings(kSupportPage)) return false;
  }
  return true;
}

std::string KeywordAtCaret(const CEditView& view) {
  CMemory word;
  view.GetSelectedTextOrWord(&word, kKeywordBytes);
  return std::string(word.View());
}

}  // namespace

void CEditView::Command_HELPCONTENTS() {
  char helpFile[kMaxPath];
  GetHelpFilePath(helpFile, sizeof helpFile);
  OpenHelpContents(OwnerOf(*this), helpFile);
}

void CEditView::Command_HELPSEARCH() {
  char helpFile[kMaxPath];
  GetHelpFilePath(helpFile, sizeof helpFile);
  platform::WinHelp(OwnerOf(*this), helpFile, HELP_KEY, reinterpret_cast<uintptr_t>(""));
}

void CEditView::Command_EXTHELP1() {
  CShareData* share = CShareData::GetInstance();
  if (!m_pcEditDoc || !share) return;
  const int type = m_pcEditDoc->m_nSettingType;
  if (!EnsureHelpFileSet(*this, [&] { return share->IsExtHelpSet(type); },
                         "外部ヘルプ１が設定されていません。\n今すぐ設定しますか?"_sj)) {
    return;
  }
  const std::string file = HelpFilePath(share->GetExtHelpPath(type));
  const std::string keyword = KeywordAtCaret(*this);
  platform::WinHelp(m_hWnd, file.c_str(), HELP_KEY, reinterpret_cast<uintptr_t>(keyword.c_str()));
}

void CEditView::Command_EXTHTMLHELP(const char* pszHelpFile, const char* pszKeyword) {
  CShareData* share = CShareData::GetInstance();
  SharedSettings* record = share ? share->GetShareData() : nullptr;
  if (!m_pcEditDoc || !record) return;
  const int type = m_pcEditDoc->m_nSettingType;
  std::string file;
  if (pszHelpFile && *pszHelpFile) {
    file = HelpFilePath(pszHelpFile);
  } else {
    if (!EnsureHelpFileSet(*this, [&] { return share->IsExtHtmlHelpSet(type); },
                           "外部HTMLヘルプが設定されていません。\n今すぐ設定しますか?"_sj)) {
      return;
    }
    file = HelpFilePath(share->GetExtHtmlHelpPath(type));
  }
  std::string keyword = pszKeyword && *pszKeyword ? std::string(pszKeyword) : KeywordAtCaret(*this);

  if (share->IsHtmlHelpSingle(type)) {
    // The file, its NUL, the keyword and its NUL in the exchange area: a file that leaves no room
    // sends nothing, a keyword is cut on a whole character to fit.
    if (file.size() + 2 > static_cast<size_t>(kExchangeTextSize)) {
      platform::MessageBeep(MB_ICONHAND);
      return;
    }
    const int room = kExchangeTextSize - static_cast<int>(file.size()) - 2;
    keyword.resize(static_cast<size_t>(
        WholeCharsPrefixLength(keyword.data(), static_cast<int>(keyword.size()), room)));
    const EditWindowId self = m_pEditWnd ? m_pEditWnd->WindowId() : 0;
    const CShareData::ExchangeLock exchange(*share);
    if (!exchange.Held()) return;
    char* area = record->szExchangeText;
    std::memcpy(area, file.c_str(), file.size() + 1);
    std::memcpy(area + file.size() + 1, keyword.c_str(), keyword.size() + 1);
    platform::ipc::SendMessage(record->hwndResident, MYWM_HTMLHELP, self, 0);
    return;
  }
  HH_AKLINK link;
  link.pszKeywords = keyword.c_str();
  // Without the help control the box says why nothing opened.
  const HWND help = OpenHtmlHelp(OwnerOf(*this), file.c_str(), HH_KEYWORD_LOOKUP, reinterpret_cast<uintptr_t>(&link),
                                 true);
  if (help) platform::SetForegroundWindow(help);
}

// ---------------------------------------------------------------- the family's registration table
namespace {

LRESULT ExtHtmlHelp(CEditView& view, const CommandCall& call) {
  view.Command_EXTHTMLHELP(call.Text(0), call.Text(1));
  return 1;
}

constexpr CommandHandlerEntry kHelpCommands[] = {
    {31440, 31440, &PlainHandler<&CEditView::Command_HELPCONTENTS>},
    {31441, 31441, &PlainHandler<&CEditView::Command_HELPSEARCH>},
    {31450, 31450, &PlainHandler<&CEditView::Command_EXTHELP1>},
    {31451, 31451, &ExtHtmlHelp},
};

}  // namespace

std::span<const CommandHandlerEntry> HelpCommandFamily() { return kHelpCommands; }
