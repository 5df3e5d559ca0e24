// "クリッカブルURL".
#include "editor/shell/settings/prop_common_page.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

// The page's one check box, 1293, paired with the flag it shows; Fill and PropCommonUrlRead both
// walk this table, so the control and the field cannot drift apart.
constexpr CommonCheck kChecks[] = {{1293, &CommonSettings::bSelectClickedURL}};

void Fill(HWND page, CPropCommon& sheet) { FillChecks(page, sheet.m_Common, kChecks); }
void PropCommonUrlRead(HWND page, CPropCommon& sheet) { ReadChecks(page, sheet.m_Common, kChecks); }

}  // namespace

void RegisterPropCommonUrlTemplate() {
  RegisterDialogTemplate(5110, [](DialogBuilder& b) {
    b.Caption("クリッカブルURL"_sj);
    b.CheckBox(1293, "URLをクリックしたら選択する(&S)"_sj);
  });
}

INT_PTR PropCommonUrlProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Page 6 of the common sheet: it has no command handler, numbers or spins, so the shared
  // procedure only fills and reads.
  static constexpr OptionPage kOption{6, Fill, PropCommonUrlRead, nullptr, {}, {}};
  return OptionPageProc(kOption, page, message, wParam, lParam);
}
