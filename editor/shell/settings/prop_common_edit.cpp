// "編集": dragging and dropping text, and copying.
#include "editor/shell/settings/prop_common_page.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

constexpr int kDragDrop = 1289, kDropSource = 1290;

// Each row ties a check box to a bool member of CommonSettings. FillChecks and ReadChecks walk the
// same table, so a row added here is both shown and saved.
constexpr CommonCheck kPropCommonEditChecks[] = {
    {kDragDrop, &CommonSettings::bUseOLE_DragDrop},
    {kDropSource, &CommonSettings::bUseOLE_DropSource},
    {1116, &CommonSettings::bAddCRLFWhenCopy},
    {1291, &CommonSettings::bCopyAndDisablSelection},
    {1300, &CommonSettings::bNotOverWriteCRLF},
};

void PropCommonEditFill(HWND page, CPropCommon& sheet) {
  FillChecks(page, sheet.m_Common, kPropCommonEditChecks);
  // The drop-source box is enabled only while drag-and-drop is checked. PropCommonEditCommand
  // applies the same rule on each click of that box.
  EnableControls(page, {kDropSource}, IsChecked(page, kDragDrop));
}
void PropCommonEditRead(HWND page, CPropCommon& sheet) { ReadChecks(page, sheet.m_Common, kPropCommonEditChecks); }
void PropCommonEditCommand(HWND page, CPropCommon&, int id, int code) {
  if (code == BN_CLICKED && id == kDragDrop) EnableControls(page, {kDropSource}, IsChecked(page, kDragDrop));
}

}  // namespace

void RegisterPropCommonEditTemplate() {
  RegisterDialogTemplate(5109, [](DialogBuilder& b) {
    b.Caption("編集"_sj);
    b.CheckBox(kDragDrop, "ドラッグ＆ドロップ編集(&D)"_sj);
    b.CheckBox(kDropSource, "ドロップ元にする(&S)"_sj);
    b.CheckBox(1116, "折り返し行に改行を付けてコピー(&C)"_sj);
    b.CheckBox(1291, "コピーしたら選択を解除(&U)"_sj);
    b.CheckBox(1300, "上書きモードで改行を上書きしない(&N)"_sj);
  });
}

INT_PTR PropCommonEditProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // This option page has no number fields and no up-down controls.
  static constexpr OptionPage kOption{2, PropCommonEditFill, PropCommonEditRead, PropCommonEditCommand, {}, {}};
  return OptionPageProc(kOption, page, message, wParam, lParam);
}
