/*
 * Keeps one process-wide registry, under a single lock, of per-thread entries that each hold an
 * application, a draw pointer, a DirectDraw and a scoped object. Every lookup goes by the calling
 * thread's id, so each thread sees its own values. A running-application count and an optionally
 * owned application sit beside the entries. WaitAllApps uses both to stop the other applications
 * and then delete the owned one.
 */
#include "sdk/framework/app_manager.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/clock.h"
#include "platform/text/sjis_literal.h"
#include "platform/core/sync.h"
#include "sdk/framework/error_log.h"
#include "sdk/framework/lock_section.h"
#include "sdk/framework/window_application.h"

namespace {

struct Registry {
  CLockSection lock;
  std::vector<std::unique_ptr<CAppEntry>> entries;
  // Moved only by IncAppCount and DecAppCount, apart from the entries.
  int appCount = 0;
  CWindowApplication* ownedApp = nullptr;
  bool ownsApp = false;
};

Registry& TheRegistry() {
  // A function-local static, built on first use, so the lock exists before any call takes it.
  static Registry registry;
  return registry;
}

// The calling thread's entry; the registry lock must be held.
CAppEntry* CurrentEntry(Registry& r) {
  uint32_t id = platform::GetCurrentThreadId();
  for (auto& e : r.entries) {
    // The first entry with the thread's id wins.
    if (e->threadId == id) return e.get();
  }
  return nullptr;
}

// A field of the calling thread's entry, or null when the thread has none.
template <class T>
T* CurrentField(T* CAppEntry::*field) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.lock);
  CAppEntry* e = CurrentEntry(r);
  // The lock is released before the caller uses the returned pointer.
  return e ? e->*field : nullptr;
}

constexpr const char* kNoRoom = "CAppManager::Addするのに空きが無い"_sj;

}  // namespace

void CAppManager::IncAppCount() {
  auto& r = TheRegistry();
  std::lock_guard lock(r.lock);
  ++r.appCount;
}

void CAppManager::DecAppCount() {
  auto& r = TheRegistry();
  std::lock_guard lock(r.lock);
  --r.appCount;
}

int CAppManager::GetAppCount() {
  auto& r = TheRegistry();
  std::lock_guard lock(r.lock);
  return r.appCount;
}

void CAppManager::Add(CWindowApplication* app) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.lock);
  // An entry for this app with thread id 0 is claimed by the calling thread. An entry already
  // bound to a thread is only logged, and no second one is added.
  for (auto& e : r.entries) {
    if (e->app != app) continue;
    if (e->threadId == 0) {
      e->threadId = platform::GetCurrentThreadId();
    } else {
      ErrorLog::Out(kNoRoom);
    }
    return;
  }
  auto entry = std::make_unique<CAppEntry>();
  entry->app = app;
  entry->threadId = platform::GetCurrentThreadId();
  r.entries.push_back(std::move(entry));
}

void CAppManager::Remove(CWindowApplication* app) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.lock);
  // Every entry for the app goes, along with its draw, DirectDraw and scoped object.
  std::erase_if(r.entries, [app](const auto& e) { return e->app == app; });
}

CWindowApplication* CAppManager::GetCurrentApp() { return CurrentField(&CAppEntry::app); }

void CAppManager::SetDraw(void* draw) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.lock);
  // Unlike SetDirectDraw, this never creates an entry for a thread without one.
  if (CAppEntry* e = CurrentEntry(r)) {
    e->draw = draw;
  } else {
    ErrorLog::Out(kNoRoom);
  }
}

void CAppManager::ClearDraw(void* draw) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.lock);
  uint32_t id = platform::GetCurrentThreadId();
  for (auto& e : r.entries) {
    // The pointer is cleared only if it is still this one, so a later SetDraw with another pointer
    // is not undone.
    if (e->threadId == id && e->draw == draw) e->draw = nullptr;
  }
}

void* CAppManager::GetDraw() { return CurrentField(&CAppEntry::draw); }

platform::DirectDraw* CAppManager::GetDirectDraw() { return CurrentField(&CAppEntry::directDraw); }

void CAppManager::SetDirectDraw(platform::DirectDraw* directDraw) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.lock);
  CAppEntry* e = CurrentEntry(r);
  if (e == nullptr) {
    // Clearing on a thread that has no entry does nothing.
    if (directDraw == nullptr) return;
    auto entry = std::make_unique<CAppEntry>();
    entry->threadId = platform::GetCurrentThreadId();
    e = entry.get();
    r.entries.push_back(std::move(entry));
  }
  e->directDraw = directDraw;
  // Once all four pointers are null the entry is dropped, so entries made only for a DirectDraw do
  // not pile up.
  if (directDraw == nullptr && e->app == nullptr && e->draw == nullptr && e->scopedObject == nullptr)
    std::erase_if(r.entries, [e](const auto& p) { return p.get() == e; });
}

void CAppManager::SetScopedObject(CAppScopedObject* object) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.lock);
  if (CAppEntry* e = CurrentEntry(r)) e->scopedObject = object;
}

void CAppManager::ClearScopedObject(CAppScopedObject* object) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.lock);
  for (auto& e : r.entries) {
    // This searches every thread's entry, not only the caller's.
    if (e->scopedObject == object) e->scopedObject = nullptr;
  }
}

void CAppManager::SetOwnedApp(CWindowApplication* app, bool owns) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.lock);
  r.ownedApp = app;
  r.ownsApp = app && owns;
}

void CAppManager::WaitAllApps() {
  auto& r = TheRegistry();
  {
    std::lock_guard lock(r.lock);
    for (auto& e : r.entries) {
      // The lock is held across the calls so that no entry can be removed while the loop walks the
      // list.
      if (e->app) static_cast<CThread*>(e->app)->InvalidateThread();
    }
  }
  for (;;) {
    {
      std::lock_guard lock(r.lock);
      // The caller counts as one application and the owned application as one more. With an owned
      // app, a count of 3 keeps waiting and 2 ends the wait. The lock is dropped during each 100
      // ms sleep so that other threads can call DecAppCount.
      if (r.appCount <= (r.ownedApp ? 2 : 1)) break;
    }
    platform::SleepMs(100);
  }
  CWindowApplication* owned = nullptr;
  bool owns = false;
  {
    std::lock_guard lock(r.lock);
    // Taken under the lock but deleted after it is released, so the destructor never runs inside
    // the registry lock.
    owned = std::exchange(r.ownedApp, nullptr);
    owns = std::exchange(r.ownsApp, false);
  }
  if (owned && owns) delete owned;
}
