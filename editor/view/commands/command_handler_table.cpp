/*
 * Maps each command id to its handler, filling the map once from every family's id ranges, and
 * lets callers look a handler up or swap it. Get hands out the one shared table, so a Replace is
 * seen by every later Find.
 */
#include "editor/view/commands/command_handler_table.h"

#include <span>

namespace {

using Family = std::span<const CommandHandlerEntry> (*)();

// Every family of handlers; each id belongs to one of them.
constexpr Family kFamilies[] = {
    &DispatchCommandFamily,
    &CursorCommandFamily,
    &UndoCommandFamily,
    &InputCommandFamily,
    &ClipboardCommandFamily,
    &FileCommandFamily,
    &FileOpenCommandFamily,
    &SettingCommandFamily,
    &WindowCommandFamily,
    &GrepCommandFamily,
    &SearchCommandFamily,
    &TagCommandFamily,
    &ConvertCommandFamily,
    &OutlineCommandFamily,
    &JumpCommandFamily,
    &CompletionCommandFamily,
    &KeyMacroCommandFamily,
    &DiffCommandFamily,
    &ToolCommandFamily,
    &HelpCommandFamily,
    &MenuCommandFamily,
};

}  // namespace

CCommandHandlerTable& CCommandHandlerTable::Get() {
  // Built on the first Get only; the language makes that first construction thread-safe.
  static CCommandHandlerTable table;
  return table;
}

CCommandHandlerTable::CCommandHandlerTable() {
  for (const Family family : kFamilies) {
    for (const CommandHandlerEntry& entry : family()) {
      for (int id = entry.nFirstId; id <= entry.nLastId; ++id) {
        // emplace leaves an id's first handler in place: a later claim on the same id, in
        // kFamilies order, is only listed in m_duplicates.
        if (!m_handlers.emplace(id, entry.pfnHandler).second) m_duplicates.push_back(id);
      }
    }
  }
}

const CCommandHandlerTable::Handler* CCommandHandlerTable::Find(int id) const {
  const auto it = m_handlers.find(id);
  return it == m_handlers.end() ? nullptr : &it->second;
}

CCommandHandlerTable::Handler CCommandHandlerTable::Replace(int id, Handler handler) {
  Handler previous;
  const auto it = m_handlers.find(id);
  if (it != m_handlers.end()) {
    previous = std::move(it->second);
    m_handlers.erase(it);
  }
  // An empty handler leaves the id out, so passing one removes the id; a pointer Find gave for
  // that id no longer points at a stored handler.
  if (handler) m_handlers.emplace(id, std::move(handler));
  return previous;
}
