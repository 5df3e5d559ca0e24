// "キー割り当て": the commands of each key for the eight combinations of Shift, Ctrl and Alt, in
// the sheet's copy of the key records, and the key settings file. The page edits the copy as the
// user acts, so leaving it reads nothing.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "editor/foundation/text/show_message_box.h"
#include "editor/shell/commands/command_catalog.h"
#include "editor/shell/commands/key_bindings.h"
#include "editor/shell/settings/command_chooser.h"
#include "editor/shell/settings/key_file.h"
#include "editor/shell/settings/prop_common_files.h"
#include "editor/shell/settings/prop_common_page.h"
#include "editor/shell/settings/settings_file_export.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

constexpr int kPropCommonKeybindPage = 8;
// Ids of the modifier boxes, the key list, the assigned-command text, the list of keys bound to
// the chosen command, and the assign and release buttons.
constexpr int kKeys = 1114, kShift = 1076, kCtrl = 1115, kAlt = 1080, kAssigned = 1273;
constexpr int kBoundKeys = 1129, kAssign = 1274, kRelease = 1016;

// The modifier prefixes in the order they are written, with their combination bits.
struct Modifier {
  std::string_view prefix;
  int check;
  int bit;
};
// The bits 1, 2 and 4 form a combination index from 0 to 7 into a record's nCommands. This array
// order is also the order in which prefixes are written and parsed.
constexpr Modifier kModifiers[] = {{"Shift+", kShift, 1}, {"Ctrl+", kCtrl, 2}, {"Alt+", kAlt, 4}};

// For example, Ctrl and Alt checked give 2 | 4 = 6.
int Combination(HWND page) {
  int combination = 0;
  for (const Modifier& m : kModifiers)
    if (IsChecked(page, m.check)) combination |= m.bit;
  return combination;
}

// Sends a selection query to a control. A list box answers -1 (LB_ERR) when nothing is selected.
int SelectedIndex(HWND page, int id, UINT message) { return static_cast<int>(SendDlgItemMessage(page, id, message, 0, 0)); }

// The selected key's record, or null.
KeyAssignRecord* SelectedKey(HWND page, CPropCommon& sheet) {
  const int key = SelectedIndex(page, kKeys, LB_GETCURSEL);
  // Any index outside 0 to m_nKeyNameArrNum - 1, including -1 for no selection, gives null.
  return key >= 0 && key < sheet.m_nKeyNameArrNum ? &sheet.m_pKeyNameArr[static_cast<size_t>(key)] : nullptr;
}

// Rebuilds the key list with the checked modifiers before each name, so Shift and Alt put
// "Shift+Alt+" ahead of every key. It then selects the same index again, so the chosen key
// survives a click on a modifier.
void FillKeys(HWND page, CPropCommon& sheet) {
  const int selected = SelectedIndex(page, kKeys, LB_GETCURSEL);
  std::string prefix;
  for (const Modifier& m : kModifiers)
    if (IsChecked(page, m.check)) prefix += m.prefix;
  SendDlgItemMessage(page, kKeys, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < sheet.m_nKeyNameArrNum; ++i) {
    const KeyAssignRecord& key = sheet.m_pKeyNameArr[static_cast<size_t>(i)];
    // strnlen stops at the end of the array, so a name that fills szKeyName with no terminator is
    // read only up to that end.
    const std::string text = prefix + std::string(key.szKeyName, strnlen(key.szKeyName, sizeof key.szKeyName));
    SendDlgItemMessage(page, kKeys, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  if (selected >= 0) SendDlgItemMessage(page, kKeys, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void ShowAssigned(HWND page, CPropCommon& sheet) {
  const KeyAssignRecord* key = SelectedKey(page, sheet);
  char name[256] = {};
  // With no key selected, the command is 0, which is looked up like any other command.
  const int command = key ? key->nCommands[Combination(page)] : 0;
  // With no lookup, or when the lookup knows no name for the command, the fixed fallback text is
  // shown instead.
  if (!sheet.m_pcLookup || !sheet.m_pcLookup->GetCommandName(command, name, sizeof name))
    std::strcpy(name, "--不明--"_sj);
  SetDlgItemText(page, kAssigned, name);
}

void FillBoundKeys(HWND page, CPropCommon& sheet) {
  SendDlgItemMessage(page, kBoundKeys, LB_RESETCONTENT, 0, 0);
  // A result of 0 means no command is chosen, and the list stays empty.
  const int command = ChosenCommand(page, sheet.m_pcLookup);
  if (command == 0) return;
  std::vector<std::string> names;
  // Searches the sheet's copy of the records, so assignments made on this page show up here at
  // once.
  GetAllKeyNamesForCommand(sheet.m_nKeyNameArrNum, sheet.m_pKeyNameArr.data(), names, command);
  for (const std::string& name : names)
    SendDlgItemMessage(page, kBoundKeys, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void FillCommands(HWND page, CPropCommon& sheet) {
  // The bound-key list is filled after the command names, because it depends on which command is
  // chosen.
  FillCommandNames(page, sheet.m_pcLookup);
  FillBoundKeys(page, sheet);
}

// An entry of 1129 ("Ctrl+" and a key name) chooses that key and combination.
void GoToBoundKey(HWND page, CPropCommon& sheet) {
  const int entry = SelectedIndex(page, kBoundKeys, LB_GETCURSEL);
  if (entry < 0) return;
  char buffer[256] = {};
  SendDlgItemMessage(page, kBoundKeys, LB_GETTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(buffer));
  std::string_view text = buffer;
  int combination = 0;
  // Prefixes are removed in kModifiers order, each at most once. For example, "Shift+Ctrl+F5"
  // gives bits 1 | 2 = 3 and leaves the name "F5". Prefixes are recognised only in that order,
  // which is the order FillKeys writes them.
  for (const Modifier& m : kModifiers) {
    if (text.substr(0, m.prefix.size()) != m.prefix) continue;
    combination |= m.bit;
    text.remove_prefix(m.prefix.size());
  }
  // The first record whose name equals the remaining text is selected together with its
  // combination. If no record matches, nothing changes.
  for (int i = 0; i < sheet.m_nKeyNameArrNum; ++i) {
    const KeyAssignRecord& key = sheet.m_pKeyNameArr[static_cast<size_t>(i)];
    if (std::string_view(key.szKeyName, strnlen(key.szKeyName, sizeof key.szKeyName)) != text) continue;
    SendDlgItemMessage(page, kKeys, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    for (const Modifier& m : kModifiers) SetChecked(page, m.check, (combination & m.bit) != 0);
    // FillKeys reads the selection and the boxes set just above, so it must run after them. It
    // then redraws the prefixes for the new combination.
    FillKeys(page, sheet);
    ShowAssigned(page, sheet);
    return;
  }
}

// Writes into the copy at the combination now checked. It then refreshes both the assigned text
// and the bound-key list, since this key may have joined or left the chosen command's keys.
void SetCommand(HWND page, CPropCommon& sheet, int command) {
  KeyAssignRecord* key = SelectedKey(page, sheet);
  if (!key) return;
  key->nCommands[Combination(page)] = command;
  ShowAssigned(page, sheet);
  FillBoundKeys(page, sheet);
}

void Import(HWND page, CPropCommon& sheet) {
  const auto file = ImportFile(page, sheet, "*.key");
  if (!file) return;
  // A file that does not parse leaves the copy untouched, and the error names the file.
  const std::optional<KeyFileData> data = ReadKeyFile(file->bytes);
  if (!data) {
    ShowMessageBox(page, MB_ICONERROR, "tovara", "キー設定ファイルの形式が違います。\n\n%s"_sj, file->path.c_str());
    return;
  }
  // On success, the count and the records are replaced, and all three views are redrawn.
  sheet.m_nKeyNameArrNum = data->nKeyAssignCount;
  std::copy(std::begin(data->KeyAssigns), std::end(data->KeyAssigns), sheet.m_pKeyNameArr.begin());
  FillKeys(page, sheet);
  FillBoundKeys(page, sheet);
  ShowAssigned(page, sheet);
}

void Export(HWND page, CPropCommon& sheet) {
  const auto path = ChooseExportFile(page, sheet, "*.key");
  if (!path) return;
  KeyFileData data;
  // Writes the count and the whole record array, the same parts that Import reads back.
  data.nKeyAssignCount = sheet.m_nKeyNameArrNum;
  std::copy(sheet.m_pKeyNameArr.begin(), sheet.m_pKeyNameArr.end(), std::begin(data.KeyAssigns));
  ExportSettingsFile(page, path->c_str(), WriteKeyFile(data));
}

// Fills the command chooser first, then the keys and the assigned text for the initial state of
// the modifier boxes.
void PropCommonKeybindInit(HWND page, CPropCommon& sheet) {
  FillCategories(page);
  FillCommands(page, sheet);
  FillKeys(page, sheet);
  ShowAssigned(page, sheet);
}

void PropCommonKeybindCommand(HWND page, CPropCommon& sheet, int id, int code) {
  switch (id) {
    // A modifier box changes every key's prefix and the combination, so both the key list and the
    // assigned text are redone.
    case kShift:
    case kCtrl:
    case kAlt:
      if (code != BN_CLICKED) return;
      FillKeys(page, sheet);
      ShowAssigned(page, sheet);
      return;
    case kKeys:
      if (code == LBN_SELCHANGE) ShowAssigned(page, sheet);
      return;
    case kChooserCategories:
      if (code == CBN_SELCHANGE) FillCommands(page, sheet);
      return;
    case kChooserCommands:
      if (code == LBN_SELCHANGE) FillBoundKeys(page, sheet);
      return;
    case kBoundKeys:
      if (code == LBN_SELCHANGE) GoToBoundKey(page, sheet);
      return;
    default:
      break;
  }
  // The remaining ids are buttons: assign, release, import and export.
  if (code != BN_CLICKED) return;
  if (id == kAssign) {
    // With no command chosen there is nothing to assign; taking that as 0 would silently release
    // the key.
    const int command = ChosenCommand(page, sheet.m_pcLookup);
    if (command != 0) SetCommand(page, sheet, command);
  }
  // Release stores 0 for the selected key at the current combination.
  if (id == kRelease) SetCommand(page, sheet, 0);
  if (id == kImportButton) Import(page, sheet);
  if (id == kExportButton) Export(page, sheet);
}

}  // namespace

void RegisterPropCommonKeybindTemplate() {
  RegisterDialogTemplate(5107, [](DialogBuilder& b) {
    b.Caption("キー割り当て"_sj);
    b.Row([&] {
      b.Column([&] {
        b.Row([&] {
          b.CheckBox(kShift, "Shift(&S)");
          b.CheckBox(kCtrl, "Ctrl(&C)");
          b.CheckBox(kAlt, "Alt(&A)");
        });
        b.StaticText(-1, "キー(&K):"_sj);
        b.ListBox(kKeys).Width(24).Lines(12);
        b.StaticText(-1, "割り当てられている機能:"_sj);
        b.StaticText(kAssigned, "").NoPrefix();
      });
      b.Column([&] {
        b.PushButton(kAssign, "割付(&B) <-"_sj);
        b.PushButton(kRelease, "解除(&R)"_sj);
      });
      b.Column([&] {
        DeclareCommandChooser(b, 9);
        b.StaticText(-1, "この機能が割り当てられているキー:"_sj);
        b.ListBox(kBoundKeys).Width(24).Lines(3);
      });
    });
    b.Row([&] { DeclareImportExport(b); });
  });
}

INT_PTR PropCommonKeybindProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the init and command slots are set; every other slot is null.
  static constexpr ListPage kList{kPropCommonKeybindPage, PropCommonKeybindInit, nullptr, PropCommonKeybindCommand, nullptr, nullptr, nullptr};
  return ListPageProc(kList, page, message, wParam, lParam);
}
