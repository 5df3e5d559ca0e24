/*
 * Loads shared libraries with dlopen, always with RTLD_NOW | RTLD_LOCAL: Open takes a program path
 * (exact or looked up), OpenInstalled a bare name searched on the system's library path, and
 * OpenBesideExecutable a file name joined to the executable's folder and then passed to Open with
 * kExact. KeptSymbolBesideExecutable keeps every library it tried in one static map guarded by a
 * mutex, failures included, so symbols from it stay valid until the process ends.
 */
#include "platform/system/dynlib.h"

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>

#include "platform/system/path.h"

namespace platform {

std::unique_ptr<DynLib> DynLib::Open(std::string_view path, PathMode mode) {
  if (path.empty()) return nullptr;
  if (mode == PathMode::kExact) {
    std::string host;
    if (!ExactHostPath(path, host)) return nullptr;
    // A name without "/" would be searched for on the system's library path.
    if (host.find('/') == std::string::npos) host = "./" + host;
    void* handle = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle ? std::unique_ptr<DynLib>(new DynLib(handle)) : nullptr;
  }
  std::string program(path);
  // front() is safe here because an empty path was already refused above.
  if (program.front() != '/') {
    // dlopen would search the system's library path for a bare name; a plug-in comes from here.
    std::string current;
    if (!CurrentDirectory(current)) return nullptr;
    program = current + program;
  }
  void* handle = dlopen(ResolveHostPath(program).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  return std::unique_ptr<DynLib>(new DynLib(handle));
}

std::unique_ptr<DynLib> DynLib::OpenInstalled(std::string_view fileName) {
  // A NUL would end the name early and load some other library.
  if (fileName.empty() || fileName.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) return nullptr;
  const std::string name(fileName);
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle ? std::unique_ptr<DynLib>(new DynLib(handle)) : nullptr;
}

std::unique_ptr<DynLib> DynLib::OpenBesideExecutable(std::string_view fileName) {
  if (fileName.empty() || fileName.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) return nullptr;
  std::string exe;
  if (!ExactModuleFileName(exe)) return nullptr;
  // For "/opt/game/bin/run" the last "/" is at index 13, so substr gives "/opt/game/bin/" and the
  // file name is appended to it.
  const size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return nullptr;
  return Open(exe.substr(0, slash + 1).append(fileName), PathMode::kExact);
}

void* DynLib::KeptSymbolBesideExecutable(std::string_view fileName, const char* name) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<DynLib>, std::less<>> kept;
  std::lock_guard lock(mutex);
  auto it = kept.find(fileName);
  // A failed load is stored as a null entry, so later calls return null at once without trying
  // again; std::less<> lets find take the string_view without building a string.
  if (it == kept.end()) it = kept.emplace(std::string(fileName), OpenBesideExecutable(fileName)).first;
  return it->second ? it->second->Symbol(name) : nullptr;
}

// Closing the handle can invalidate symbols taken from it, which is why the kept map never lets
// its libraries go.
DynLib::~DynLib() { dlclose(m_handle); }

void* DynLib::Symbol(const char* name) const { return dlsym(m_handle, name); }

}  // namespace platform
