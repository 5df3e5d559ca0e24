#include "editor/view/macros/macro_manager_factory.h"

#include <array>
#include <string>

#include "editor/foundation/text/sjis_char.h"
#include "editor/view/macros/key_macro_mgr.h"

namespace {

MacroCreator KeyMacroCreator() { return &CreateKeyMacroManager; }

// The registrar of each kind, in the order the factory asks them (MacroEngineKind): PPA programs
// and scripts live above this library and are installed by the program's start; a PPA library has
// no counterpart here, so that kind finds no creator to register.
std::array<MacroEngineRegistrar, 3>& EngineRegistrars() {
  static std::array<MacroEngineRegistrar, 3> registrars = {nullptr, &KeyMacroCreator, nullptr};
  return registrars;
}

bool& EnginesRegistered() {
  static bool registered = false;
  return registered;
}

void RegisterKind(MacroEngineRegistrar registrar) {
  if (!registrar) return;
  if (const MacroCreator creator = registrar()) CMacroManagerFactory::GetInstance().RegisterCreator(creator);
}

}  // namespace

CMacroManagerFactory& CMacroManagerFactory::GetInstance() {
  static CMacroManagerFactory factory;
  return factory;
}

bool CMacroManagerFactory::RegisterCreator(MacroCreator creator) {
  if (!creator) return false;
  m_creators.push_back(creator);
  return true;
}

std::unique_ptr<CMacroManagerBase> CMacroManagerFactory::Create(const char* extension) const {
  std::string lower = extension ? extension : "";
  for (size_t i = 0; i < lower.size(); ++i) {
    const auto c = static_cast<unsigned char>(lower[i]);
    if (IsSjisLeadByte(c)) {
      ++i;  // the trail byte is part of a double-byte character, whatever letter it looks like
    } else if (c >= 'A' && c <= 'Z') {
      lower[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  for (const MacroCreator creator : m_creators) {
    if (std::unique_ptr<CMacroManagerBase> engine = creator(lower)) return engine;
  }
  return nullptr;
}

void InstallMacroEngine(MacroEngineKind kind, MacroEngineRegistrar registrar) {
  MacroEngineRegistrar& place = EngineRegistrars()[static_cast<size_t>(kind)];
  if (place == registrar) return;
  place = registrar;
  if (EnginesRegistered()) RegisterKind(registrar);
}

void RegisterMacroEngines() {
  // Once: every document makes a slot manager, and the list must not grow with each.
  if (EnginesRegistered()) return;
  EnginesRegistered() = true;
  for (const MacroEngineRegistrar registrar : EngineRegistrars()) RegisterKind(registrar);
}
