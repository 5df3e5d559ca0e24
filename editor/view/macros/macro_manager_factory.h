#pragma once
// The process's factory of macro engines: the creators of every engine kind, asked in the order
// they were registered, make the engine for a macro file's extension.

#include <memory>
#include <string_view>
#include <vector>

#include "editor/view/macros/macro_manager_base.h"

class CMacroManagerFactory {
 public:
  // The process's factory, made at its first use.
  static CMacroManagerFactory& GetInstance();

  CMacroManagerFactory() = default;
  CMacroManagerFactory(const CMacroManagerFactory&) = delete;
  CMacroManagerFactory& operator=(const CMacroManagerFactory&) = delete;

  // False for a null creator; otherwise it is asked after every creator registered before it.
  bool RegisterCreator(MacroCreator creator);
  // The first engine a creator makes for the extension (without its dot), with its ASCII letters
  // lower-cased (a Shift-JIS character's trail byte is never changed); null when none does. A null
  // extension is asked for as an empty one.
  std::unique_ptr<CMacroManagerBase> Create(const char* extension) const;

 private:
  std::vector<MacroCreator> m_creators;
};

// The kinds of engine, in the order the factory asks them: a file whose extension two kinds accept
// goes to the earlier one.
enum class MacroEngineKind { kPpa, kKeyMacro, kScript };

// Gives the creator a kind registers in this process, or null when the kind has no engine here
// (its library does not load).
using MacroEngineRegistrar = MacroCreator (*)();

// Puts the registrar of a kind whose engine lives in a library above this one (the program's start
// does it before any document exists). One installed after the process's engines were registered
// is registered at once, after them; installing the same one again changes nothing.
void InstallMacroEngine(MacroEngineKind kind, MacroEngineRegistrar registrar);

// Registers the engines the editor has with the process's factory, once per process, in the order
// PPA programs, key macros, scripts. Every slot manager calls it when it is made.
void RegisterMacroEngines();
