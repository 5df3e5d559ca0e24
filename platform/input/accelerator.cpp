/*
 * Accelerator tables live in a process-wide registry keyed by their own address, and every call
 * takes one mutex and checks the handle against that registry before touching it.
 * CreateAcceleratorTable copies the caller's entries into a new table that the registry owns;
 * copying, destroying and translating all look the handle up first. TranslateAccelerator works out
 * which modifier keys are held, finds the first entry that matches a key-down message, and sends
 * WM_COMMAND with that entry's command.
 */
#include "platform/input/accelerator.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/input/key_state.h"

namespace platform {

struct AcceleratorTable {
  std::vector<ACCEL> entries;
};

namespace {

// The live tables own their entries, so a stale or foreign handle is refused instead of freed twice.
std::mutex registryLock;
// A function-local static, so the map is built on first use.
std::map<AcceleratorTable*, std::unique_ptr<AcceleratorTable>>& LiveTables() {
  static std::map<AcceleratorTable*, std::unique_ptr<AcceleratorTable>> tables;
  return tables;
}

}  // namespace
}  // namespace platform

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  // A null array, or a count of 0 or less, makes no table and returns null.
  if (!entries || count < 1) return nullptr;
  auto table = std::make_unique<platform::AcceleratorTable>();
  table->entries.assign(entries, entries + count);
  std::lock_guard guard(platform::registryLock);
  // The handle is the table's address. It is taken before the move, and it stays valid because the
  // map now owns the same object.
  HACCEL handle = table.get();
  platform::LiveTables().emplace(handle, std::move(table));
  return handle;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* out, int count) {
  std::lock_guard guard(platform::registryLock);
  if (!table || !platform::LiveTables().contains(table)) return 0;
  const int n = static_cast<int>(table->entries.size());
  // At most min(n, count) entries are copied, but the full size is returned. With a null
  // destination, nothing is copied.
  if (out && count > 0) std::copy_n(table->entries.begin(), std::min(n, count), out);
  return n;
}

bool DestroyAcceleratorTable(HACCEL table) {
  std::lock_guard guard(platform::registryLock);
  // erase frees the table only if it is live. A second destroy of the same handle finds nothing
  // and returns false.
  return table && platform::LiveTables().erase(table) == 1;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) || !platform::IsWindow(hwnd)) return 0;
  uint8_t held = 0;
  if (platform::GetKeyState(VK_SHIFT) < 0) held |= FSHIFT;
  if (platform::GetKeyState(VK_CONTROL) < 0) held |= FCONTROL;
  // WM_SYSKEYDOWN counts as Alt held even when the key state says otherwise.
  if (platform::GetKeyState(VK_MENU) < 0 || msg->message == WM_SYSKEYDOWN) held |= FALT;
  UINT command = 0;
  {
    std::lock_guard guard(platform::registryLock);
    if (!table || !platform::LiveTables().contains(table)) return 0;
    const auto match = std::find_if(table->entries.begin(), table->entries.end(), [&](const ACCEL& a) {
      // Only virtual-key entries match, and their modifier set must equal the held set exactly. An
      // entry for Ctrl+S (FCONTROL) does not fire for Ctrl+Shift+S, because held is then
      // FSHIFT|FCONTROL. When entries repeat, the first one wins.
      return (a.fVirt & FVIRTKEY) && a.key == msg->wParam && (a.fVirt & (FSHIFT | FCONTROL | FALT)) == held;
    });
    if (match == table->entries.end()) return 0;
    command = match->cmd;
  }
  // Sent outside the lock: the command may build a new table.
  platform::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(command, 1), 0);
  return 1;
}
