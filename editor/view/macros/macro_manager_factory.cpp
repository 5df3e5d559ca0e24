#include "editor/view/macros/macro_manager_factory.h"

#include <string>

#include "editor/foundation/text/sjis_char.h"
#include "editor/view/macros/key_macro_mgr.h"

namespace {

// The engine kinds in the order the factory asks them: a file whose extension two kinds accept
// goes to the earlier one. PPA programs come first, but their library has no counterpart here, so
// that kind never registers a creator. Script engines take their place after key macros when they
// come.
constexpr MacroCreator kEngineCreators[] = {
    &CreateKeyMacroManager,  // "mac"
};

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

void RegisterMacroEngines() {
  // Once: every document makes a slot manager, and the list must not grow with each.
  static const bool registered = [] {
    CMacroManagerFactory& factory = CMacroManagerFactory::GetInstance();
    for (const MacroCreator creator : kEngineCreators) factory.RegisterCreator(creator);
    return true;
  }();
  (void)registered;
}
