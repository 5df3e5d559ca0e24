/*
 * Resolves a module name to a shared library and manages loading it. Load asks the subclass for a
 * name through GetDllName, and OpenModule opens the library by trying three sources in turn: a
 * per-name override, a name containing '/' taken as a path, and the fixed table below. The
 * subclass's InitDll then binds its entry points. When InitDll fails, the library is closed again.
 * Unload runs DeinitDll and closes the library only when that succeeds or when it is forced. The
 * override map is one per process and serves every loader.
 */
#include "editor/foundation/settings/dll_loader.h"

#include <cstring>
#include <map>
#include <string>

#include "platform/system/dynlib.h"
#include "platform/system/path.h"

namespace {

enum class Where {
  kBesideExecutable,
  kInstalled,  // on the system's library search path
};

struct ModuleFile {
  const char* moduleName;
  const char* file;  // null when nothing stands for it here
  Where where;
};

// Names are matched byte for byte with strcmp, so "migemo.dll" matches and "MIGEMO.DLL" does not.
// An entry with a null file makes its name open nothing, and Load then gives -2.
constexpr ModuleFile kModuleFiles[] = {
    {"BREGEXP.DLL", "tovara_regexp.so", Where::kBesideExecutable},
    {"HHCTRL.OCX", nullptr, Where::kBesideExecutable},
    {"PPA.DLL", nullptr, Where::kBesideExecutable},
    {"migemo.dll", "libmigemo.so.1", Where::kInstalled},
};

// A function-local static is built on first use, so SetModuleFile may be called before any loader
// exists.
std::map<std::string, std::string>& Overrides() {
  static std::map<std::string, std::string> overrides;
  return overrides;
}

// The library a module name stands for; null when there is none.
std::unique_ptr<platform::DynLib> OpenModule(const char* moduleName) {
  std::string file;
  // An override beats both the path rule and the table; an override set to an empty path leaves
  // file empty and opens nothing.
  if (auto it = Overrides().find(moduleName); it != Overrides().end()) {
    file = it->second;
  } else if (std::strchr(moduleName, '/')) {
    file = moduleName;
  } else {
    for (const ModuleFile& m : kModuleFiles) {
      if (std::strcmp(m.moduleName, moduleName) != 0) continue;
      if (!m.file) return nullptr;
      if (m.where == Where::kInstalled) return platform::DynLib::OpenInstalled(m.file);
      return platform::DynLib::OpenBesideExecutable(m.file);
    }
  }
  if (file.empty()) return nullptr;
  return platform::DynLib::Open(file, platform::PathMode::kExact);
}

}  // namespace

CDllLoader::CDllLoader() = default;

// Run from the base destructor, Unload reaches only the base's DeinitDll, so a subclass with its
// own DeinitDll must unload in its own destructor.
CDllLoader::~CDllLoader() { Unload(true); }

bool CDllLoader::IsAvailable() const { return m_hInstance != nullptr; }

void CDllLoader::SetModuleFile(const char* moduleName, const char* path) {
  if (!moduleName) return;
  if (path) {
    Overrides()[moduleName] = path;
  } else {
    Overrides().erase(moduleName);
  }
}

int CDllLoader::Load(const char* arg) {
  // An already loaded library gives 0 without asking for the name again. Otherwise -1 means no
  // name, -2 means nothing opened, and any other value is InitDll's.
  if (m_hInstance) return 0;
  const char* name = GetDllName(arg);
  if (!name) return -1;
  m_hInstance = OpenModule(name);
  if (!m_hInstance) return -2;
  const int result = InitDll();
  // InitDll must clear its own bound pointers on failure; only the library handle is dropped here.
  if (result != 0) m_hInstance.reset();
  return result;
}

int CDllLoader::Unload(bool force) {
  if (!m_hInstance) return 0;
  const int result = DeinitDll();
  // A failing DeinitDll without force keeps the library open and passes its code back.
  if (result == 0 || force) m_hInstance.reset();
  return result;
}

int CDllLoader::DeinitDll() { return 0; }

void* CDllLoader::GetProcAddress(const char* name) const { return m_hInstance ? m_hInstance->Symbol(name) : nullptr; }

bool CDllLoader::BindEntryPoints(const ImportEntry* table) {
  // The table ends at the first entry with a null member, and a null table binds nothing and gives
  // true. A missing symbol stops the loop with the earlier members already written, which is why
  // InitDll clears them on false.
  for (const ImportEntry* entry = table; entry && entry->member; ++entry) {
    void* address = GetProcAddress(entry->name);
    if (!address) return false;
    // Function and object pointers have one size and form here, as the dynamic loader relies on.
    std::memcpy(entry->member, &address, sizeof(address));
  }
  return true;
}
