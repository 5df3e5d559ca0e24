// What another thread hands the GUI thread (a posted message, a call to run there) travels in the
// toolkit's event queue, whose locks the thread sanitizer cannot see: the toolkit is not built with
// it. Told nothing, it takes every such event for a race between the thread that made it and the
// GUI thread that reads and frees it, and buries the races it is run to find. These tell it what
// the queue guarantees for one event, and nothing more; in a build without it they are nothing.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define VREL_GUI_HANDOFF_WATCHED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VREL_GUI_HANDOFF_WATCHED 1
#endif
#endif

#if defined(VREL_GUI_HANDOFF_WATCHED)
extern "C" {
void __tsan_acquire(void* addr);
void __tsan_release(void* addr);
}
#endif

namespace platform::gui_handoff {

// On the posting thread, once the event and all it points to are made, just before it is posted.
inline void Release([[maybe_unused]] const void* event) {
#if defined(VREL_GUI_HANDOFF_WATCHED)
  __tsan_release(const_cast<void*>(event));
#endif
}

// On the GUI thread before the event is read: as it is delivered, and as it is destroyed (an
// event never delivered is destroyed with the application).
inline void Acquire([[maybe_unused]] const void* event) {
#if defined(VREL_GUI_HANDOFF_WATCHED)
  __tsan_acquire(const_cast<void*>(event));
#endif
}

}  // namespace platform::gui_handoff
