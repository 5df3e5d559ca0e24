/*
 * Counts nested initialisation calls per thread. Only a thread's first call runs the runtime
 * initialisation, and only the call that brings its count back to zero runs the uninitialisation
 * and forgets the thread. Here both runtime steps do nothing, and initialisation always reports
 * success.
 */
#include "sdk/framework/com_init.h"

#include <map>
#include <mutex>

#include "platform/text/sjis_literal.h"
#include "platform/core/sync.h"
#include "platform/core/win_types.h"
#include "sdk/framework/error_log.h"
#include "sdk/framework/lock_section.h"

namespace {

struct ComThreads {
  CLockSection lock;
  std::map<uint32_t, uint32_t> uses;  // thread id -> use count
};

ComThreads& Threads() {
  static ComThreads threads;
  return threads;
}

HRESULT InitializeRuntime() { return S_OK; }
void UninitializeRuntime() {}

}  // namespace

int ComInitThread() {
  uint32_t id = platform::GetCurrentThreadId();
  bool first = false;
  {
    std::lock_guard lock(Threads().lock);
    // try_emplace adds a zero only for a new thread, so the first call leaves the count at 1.
    auto [it, added] = Threads().uses.try_emplace(id, 0);
    ++it->second;
    first = added;
  }
  // Nested calls only raise the count and return 0.
  if (!first) return 0;
  // The count stays at one after a failure, so that the matching uninitialisation still runs.
  if (InitializeRuntime() != S_OK) {
    ErrorLog::Out("CoInitializeに失敗..."_sj);
    return 1;
  }
  return 0;
}

void ComUninitThread() {
  uint32_t id = platform::GetCurrentThreadId();
  std::lock_guard lock(Threads().lock);
  auto it = Threads().uses.find(id);
  // A thread with no count is ignored.
  if (it == Threads().uses.end()) return;
  if (--it->second == 0) {
    UninitializeRuntime();
    Threads().uses.erase(it);
  }
}

uint32_t ComThreadUseCount() {
  uint32_t id = platform::GetCurrentThreadId();
  std::lock_guard lock(Threads().lock);
  auto it = Threads().uses.find(id);
  // Gives 0 for a thread never initialised or already fully uninitialised.
  return it == Threads().uses.end() ? 0 : it->second;
}
