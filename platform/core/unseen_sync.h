// Orderings between threads that the thread sanitizer cannot see for itself, told to it. What
// another thread hands the GUI thread travels in the toolkit's event queue, whose locks it cannot
// see (the toolkit is not built with it); a named lock is a file lock, taken in the kernel. Told
// nothing, it takes every event for a race between the thread that made it and the GUI thread that
// reads and frees it, and everything done under a named lock for a race between its holders, and
// buries the races it is run to find. Each call names one object (the event, the lock) and orders
// only what goes through it; in a build without the sanitizer they are nothing.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define VREL_UNSEEN_SYNC_TOLD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VREL_UNSEEN_SYNC_TOLD 1
#endif
#endif

#if defined(VREL_UNSEEN_SYNC_TOLD)
extern "C" {
void __tsan_acquire(void* addr);
void __tsan_release(void* addr);
}
#endif

namespace platform::unseen_sync {

// On the handing thread, once all it hands over is written: before an event is posted, before a
// lock is let go of.
inline void Release([[maybe_unused]] const void* key) {
#if defined(VREL_UNSEEN_SYNC_TOLD)
  __tsan_release(const_cast<void*>(key));
#endif
}

// On the taking thread before it reads: as an event is delivered and as it is destroyed (an event
// never delivered is destroyed with the application), once a lock is had.
inline void Acquire([[maybe_unused]] const void* key) {
#if defined(VREL_UNSEEN_SYNC_TOLD)
  __tsan_acquire(const_cast<void*>(key));
#endif
}

}  // namespace platform::unseen_sync
