#include "platform/system/libsdl.h"

#include <dlfcn.h>
#include <functional>
#include <future>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/system/sdl_preload.h"

namespace platform {
namespace {

// The soname of the library the build was made against: a newer major version is another
// interface.
constexpr const char* kSdl = "libSDL2-2.0.so.0";

struct Library {
  Sdl functions;
  bool complete = false;
  bool audio = false;
};

// The handle stays open for the life of the process: the sound card and the joysticks may be in use
// until exit. A system library found by its soname on the library search path, which DynLib
// deliberately never searches. The audio subsystem starts here too and stays: it is what the sound
// card is opened from, and starting or stopping a subsystem is not safe beside another thread's.
// Its functions are bound as they are first called: the program calls a few dozen of the thousands
// the libraries hold, and binding them all would lengthen the load that the sound card waits for.
Library LoadLibrary() {
  Library loaded;
  void* const library = dlopen(kSdl, RTLD_LAZY | RTLD_LOCAL);
  bool complete = library != nullptr;
#define VREL_SDL_RESOLVE(name)                                                                            \
  loaded.functions.name = library ? reinterpret_cast<decltype(&::name)>(dlsym(library, #name)) : nullptr; \
  complete = complete && loaded.functions.name != nullptr;
  VREL_SDL_FUNCTIONS(VREL_SDL_RESOLVE)
#undef VREL_SDL_RESOLVE
  loaded.complete = complete;
  if (!complete) return loaded;
  const Sdl& sdl = loaded.functions;
  // The program handles its own signals; SDL must not turn them into events nobody reads.
  sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Without an SDL window there is no focus that SDL could follow.
  sdl.SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  loaded.audio = sdl.SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  return loaded;
}

// The opening in two steps, published as each is done: the library with its audio subsystem (what
// the sound card waits for), then the joystick subsystem, whose start (a search of the input
// devices) the sound card need not wait for. Both on one thread, one after the other: the helper
// once started, else the first caller's.
class Opening {
 public:
  static Opening& Get() {
    static Opening opening;
    return opening;
  }

  void PutOff() {
    std::lock_guard lock(m_mutex);
    if (!m_started) m_putOff = true;
  }

  void Start(bool helper) {
    {
      std::lock_guard lock(m_mutex);
      if (m_started) return;
      m_started = true;
      if (helper) {
        try {
          m_helper = std::async(std::launch::async, [this] { Run(); });
          return;
        } catch (const std::system_error&) {
          // No thread to spare: opened here instead.
        }
      }
    }
    Run();
  }

  const Library& Functions() {
    Start(false);
    return m_libraryDone.get();
  }

  bool Joysticks() {
    Start(false);
    return m_joysticksDone.get();
  }

  // Put off and not begun, or begun on the helper and not yet there. Never opened and not put off,
  // a use opens it there and then, as it always did.
  bool AudioWouldWait() {
    std::lock_guard lock(m_mutex);
    return m_started ? !m_libraryOpened : m_putOff;
  }

  bool JoysticksWouldWait() {
    std::lock_guard lock(m_mutex);
    return m_started ? !m_joysticksOpened : m_putOff;
  }

  void WhenOpened(std::function<void()> task) {
    {
      std::lock_guard lock(m_mutex);
      if (!m_libraryOpened) {
        m_whenOpened.push_back(std::move(task));
        return;
      }
    }
    task();
  }

 private:
  Opening() = default;

  void Run() {
    const Library library = LoadLibrary();
    m_library.set_value(library);
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard lock(m_mutex);
      m_libraryOpened = true;
      tasks.swap(m_whenOpened);
    }
    // Outside the lock: a task uses the library, and may ask about it.
    for (const std::function<void()>& task : tasks) task();
    m_joysticks.set_value(library.complete && library.functions.SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0);
    std::lock_guard lock(m_mutex);
    m_joysticksOpened = true;
  }

  std::mutex m_mutex;
  bool m_putOff = false;
  bool m_started = false;
  bool m_libraryOpened = false;
  bool m_joysticksOpened = false;
  std::vector<std::function<void()>> m_whenOpened;
  std::promise<Library> m_library;
  std::promise<bool> m_joysticks;
  std::shared_future<Library> m_libraryDone = m_library.get_future().share();
  std::shared_future<bool> m_joysticksDone = m_joysticks.get_future().share();
  // Last, so that it goes first: the process never ends in the middle of an opening.
  std::future<void> m_helper;
};

}  // namespace

void PutOffOpeningSdl() { Opening::Get().PutOff(); }

void StartOpeningSdl() { Opening::Get().Start(true); }

const Sdl* SdlLibrary() {
  const Library& library = Opening::Get().Functions();
  return library.complete ? &library.functions : nullptr;
}

bool SdlAudioReady() { return Opening::Get().Functions().audio; }

bool SdlJoysticksReady() { return Opening::Get().Joysticks(); }

bool SdlAudioWouldWait() { return Opening::Get().AudioWouldWait(); }

bool SdlJoysticksWouldWait() { return Opening::Get().JoysticksWouldWait(); }

void WhenSdlOpened(std::function<void()> task) { Opening::Get().WhenOpened(std::move(task)); }

}  // namespace platform
