/*
 * Turns the shared key-assignment records into an accelerator table and back, and into key texts
 * for menus and the key list. Every walk clamps the record count to the slots and covers all eight
 * modifier combinations. An accelerator id packs the combination and the key code, and
 * FindKeyCommand unpacks it to look the command up in the records again. ForEachBinding searches
 * by modifier first, then by record, so a command's "first" key is the one with the lowest
 * combination number.
 */
#include "editor/shell/commands/key_bindings.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/shell/commands/command_catalog.h"
#include "editor/view/commands/command_display_names.h"
#include "editor/view/commands/command_table.h"
#include "platform/text/sjis_literal.h"
#include "platform/core/string_resource.h"

namespace {

constexpr int kModifierCombinations = 8;

// Counts come from the shared record: never walk past its slots.
int ClampCount(int n) { return n < 0 ? 0 : (n > kKeyAssignSlots ? kKeyAssignSlots : n); }

std::string KeyText(const KeyAssignRecord& record, int m) {
  std::string text;
  // m = 5 gives "Shift+Alt+" and then the key name. The name is bounded by strnlen because the
  // field need not be terminated.
  if (m & 1) text += "Shift+";
  if (m & 2) text += "Ctrl+";
  if (m & 4) text += "Alt+";
  text.append(record.szKeyName, strnlen(record.szKeyName, sizeof record.szKeyName));
  return text;
}

template <typename Visit>
void ForEachBinding(int n, const KeyAssignRecord* records, int nFuncId, Visit visit) {
  if (!records) return;
  n = ClampCount(n);
  // The outer loop is the modifier, so every unmodified binding comes before any Shift one. A
  // visit returning false stops the whole walk.
  for (int m = 0; m < kModifierCombinations; ++m)
    for (int i = 0; i < n; ++i)
      if (records[i].nCommands[m] == nFuncId && !visit(records[i], m)) return;
}

}  // namespace

HACCEL CreateKeyAccelerators(int nKeyNameArrNum, const KeyAssignRecord* pKeyNameArr) {
  if (!pKeyNameArr) return nullptr;
  std::vector<ACCEL> accels;
  const int n = ClampCount(nKeyNameArrNum);
  for (int i = 0; i < n; ++i) {
    const KeyAssignRecord& r = pKeyNameArr[i];
    // A record with key code 0 adds no accelerator for any modifier.
    if (r.nKeyCode == 0) continue;
    for (int m = 0; m < kModifierCombinations; ++m) {
      if (r.nCommands[m] == 0) continue;
      ACCEL a{};
      a.fVirt = FVIRTKEY | FNOINVERT | ((m & 1) ? FSHIFT : 0) | ((m & 2) ? FCONTROL : 0) | ((m & 4) ? FALT : 0);
      a.key = r.nKeyCode;
      // Ctrl (m 2) with key code 65 gives 2 × 256 + 65 = 577. The id carries no command;
      // FindKeyCommand resolves it from the records each time.
      a.cmd = static_cast<uint16_t>(m * 256 + r.nKeyCode);
      accels.push_back(a);
    }
  }
  return CreateAcceleratorTable(accels.data(), static_cast<int>(accels.size()));
}

int FindKeyCommand(int nAccelCmd, int nKeyNameArrNum, const KeyAssignRecord* pKeyNameArr) {
  if (!pKeyNameArr) return 0;
  // Reverses the packing: 577 gives key 65 and m 2. The first record with that key code decides
  // the command.
  const int key = nAccelCmd & 0xFF;
  const int m = (nAccelCmd >> 8) & 0xFF;
  if (m >= kModifierCombinations) return 0;
  const int n = ClampCount(nKeyNameArrNum);
  for (int i = 0; i < n; ++i)
    if (pKeyNameArr[i].nKeyCode == key) return pKeyNameArr[i].nCommands[m];
  return 0;
}

int MakeKeyAssignList(HINSTANCE hInstance, int nKeyNameArrNum, const KeyAssignRecord* pKeyNameArr, CMemory& cMemList,
                      const CCommandCatalog* pcCatalog) {
  // The header and dash lines are written before the null check, so even without records the list
  // holds them and the count is 0.
  cMemList.AssignString("キー\t機能名\t関数名\t機能番号\tキーマクロ記録可/不可"_sj);
  cMemList.AppendString("\r\n-----\t-----\t-----\t-----\t-----\r\n");
  if (!pKeyNameArr) return 0;
  RegisterCommandDisplayNames();
  int lines = 0;
  const int n = ClampCount(nKeyNameArrNum);
  for (int m = 0; m < kModifierCombinations; ++m) {
    for (int i = 0; i < n; ++i) {
      const int id = pKeyNameArr[i].nCommands[m];
      if (id == 0) continue;
      std::string line = KeyText(pKeyNameArr[i], m);
      char display[256] = "";
      // The catalog, when given, also names macro and custom-menu ids; without it, the name comes
      // from the string resource of hInstance.
      const bool named = pcCatalog ? pcCatalog->GetCommandName(id, display, sizeof display)
                                   : LoadString(hInstance, static_cast<UINT>(id), display, sizeof display) > 0;
      line += '\t';
      line += named ? display : "---名前が定義されていない-----"_sj;
      char macroName[256] = "";
      GetMacroFuncName(id, macroName, sizeof macroName);
      line += '\t';
      line += macroName;
      char number[16];
      std::snprintf(number, sizeof number, "\t%d\t", id);
      line += number;
      // The last column marks whether the command can be recorded into a key macro.
      line += IsRecordableCommand(id) ? "○"_sj : "×"_sj;
      line += "\r\n";
      cMemList.AppendString(line.c_str());
      ++lines;
    }
  }
  return lines;
}

bool GetKeyNameForCommand(int nKeyNameArrNum, const KeyAssignRecord* pKeyNameArr, CMemory& cMemList, int nFuncId) {
  bool found = false;
  ForEachBinding(nKeyNameArrNum, pKeyNameArr, nFuncId, [&](const KeyAssignRecord& r, int m) {
    cMemList.AssignString(KeyText(r, m).c_str());
    found = true;
    // Returning false ends the walk at the first match, so cMemList holds the first key in search
    // order.
    return false;
  });
  return found;
}

int GetAllKeyNamesForCommand(int nKeyNameArrNum, const KeyAssignRecord* pKeyNameArr, std::vector<std::string>& names,
                             int nFuncId) {
  names.clear();
  ForEachBinding(nKeyNameArrNum, pKeyNameArr, nFuncId, [&](const KeyAssignRecord& r, int m) {
    names.push_back(KeyText(r, m));
    return true;
  });
  return static_cast<int>(names.size());
}

void GetMenuLabelWithKey(HINSTANCE hInstance, int nKeyNameArrNum, const KeyAssignRecord* pKeyNameArr, int nFuncId,
                         std::string& label, bool bGetKeyStr) {
  // A caller's non-empty label is kept; only an empty one gets the fallback text or the resource
  // name.
  if (label.empty()) {
    label = "-- undefined name --";
    RegisterCommandDisplayNames();
    char display[256];
    if (LoadString(hInstance, static_cast<UINT>(nFuncId), display, sizeof display) > 0) label = display;
  }
  if (!bGetKeyStr) return;
  // Ids from 10000 to 12999 get no tab before the key text. The tab is added before the search, so
  // it stays even when no key is bound.
  if (nFuncId < 10000 || nFuncId > 12999) label += '\t';
  CMemory key;
  if (GetKeyNameForCommand(nKeyNameArrNum, pKeyNameArr, key, nFuncId)) label.append(key.View());
}
