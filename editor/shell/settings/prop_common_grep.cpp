// "Grep": the grep window's closing question, live output and tag-jump keys.
#include "editor/shell/settings/prop_common_page.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

// Every setting on this page is a check box, so this table alone drives both filling and reading.
constexpr CommonCheck kPropCommonGrepChecks[] = {
    {1295, &CommonSettings::bGrepExitConfirm},
    {1479, &CommonSettings::bGrepRealTime},
    {1013, &CommonSettings::bGTJW_RETURN},
    {1023, &CommonSettings::bGTJW_LDBLCLK},
};

// Fill and Read are the same table walk, one in each direction.
void PropCommonGrepFill(HWND page, CPropCommon& sheet) { FillChecks(page, sheet.m_Common, kPropCommonGrepChecks); }
void PropCommonGrepRead(HWND page, CPropCommon& sheet) { ReadChecks(page, sheet.m_Common, kPropCommonGrepChecks); }

}  // namespace

void RegisterPropCommonGrepTemplate() {
  RegisterDialogTemplate(5111, [](DialogBuilder& b) {
    b.Caption("Grep");
    b.CheckBox(1295, "Grepウィンドウで保存確認をする(&C)"_sj);
    b.CheckBox(1479, "結果をリアルタイムで表示する(&R)"_sj);
    b.Group(-1, "タグジャンプ"_sj, [&] {
      b.CheckBox(1013, "Enterキー(&E)"_sj);
      b.CheckBox(1023, "ダブルクリック(&D)"_sj);
    });
  });
}

INT_PTR PropCommonGrepProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // No Command handler is given, because the check boxes need no reaction before Read.
  static constexpr OptionPage kOption{7, PropCommonGrepFill, PropCommonGrepRead, nullptr, {}, {}};
  return OptionPageProc(kOption, page, message, wParam, lParam);
}
