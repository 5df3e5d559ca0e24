/*
 * Declares the command chooser, fills it and reads from it. Categories are filled once, and
 * FillCommandNames lists the current category's commands. Because ChosenCommand pairs the current
 * category with the list's index, the list must be refilled after each category change, or the
 * index would be looked up in the wrong category.
 */
#include "editor/shell/settings/command_chooser.h"

#include <string>

#include "editor/shell/commands/command_catalog.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

void DeclareCommandChooser(DialogBuilder& b, int lines, bool ownerDraw) {
  b.Column([&] {
    b.StaticText(-1, "種別(&G):"_sj);
    b.DropDownList(kChooserCategories).Width(24);
    b.StaticText(-1, "機能(&F):"_sj);
    auto& list = b.ListBox(kChooserCommands).Width(24).Lines(lines);
    if (ownerDraw) list.OwnerDraw();
  });
}

void DeclareImportExport(DialogBuilder& b) {
  b.PushButton(kImportButton, "インポート(&I)..."_sj);
  b.PushButton(kExportButton, "エクスポート(&O)..."_sj);
}

void FillCategories(HWND page) {
  for (const std::string& text : CCommandCatalog::CategoryComboTexts())
    SendDlgItemMessage(page, kChooserCategories, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  // Selects index 0 so that ChosenCategory gives a valid category before the first
  // FillCommandNames.
  SendDlgItemMessage(page, kChooserCategories, CB_SETCURSEL, 0, 0);
}

int ChosenCategory(HWND page) {
  return static_cast<int>(SendDlgItemMessage(page, kChooserCategories, CB_GETCURSEL, 0, 0));
}

int ChosenCommandIndex(HWND page) {
  return static_cast<int>(SendDlgItemMessage(page, kChooserCommands, LB_GETCURSEL, 0, 0));
}

int ChosenCommand(HWND page, const CCommandCatalog* catalog) {
  const int category = ChosenCategory(page);
  const int index = ChosenCommandIndex(page);
  // CB_GETCURSEL and LB_GETCURSEL return -1 when nothing is selected, so either one missing yields
  // 0.
  return catalog && category >= 0 && index >= 0 ? catalog->GetCommandId(category, index) : 0;
}

void FillCommandNames(HWND page, const CCommandCatalog* catalog) {
  // Cleared first, so a missing catalogue or no selected category leaves the list empty.
  SendDlgItemMessage(page, kChooserCommands, LB_RESETCONTENT, 0, 0);
  const int category = ChosenCategory(page);
  if (!catalog || category < 0) return;
  for (const std::string& text : catalog->CommandListTexts(category))
    SendDlgItemMessage(page, kChooserCommands, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
