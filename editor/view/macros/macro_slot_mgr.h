#pragma once
// The macro slots of one document: fifty numbered slots, whose files the shared macro list names,
// and the temporary slot (-1) that holds the key macro being recorded or loaded. A slot holds the
// engine its file's extension asked the factory for, loaded at the slot's first run and kept
// (read again on every run when the slot is marked reload-when-execute).
//
// A macro's commands may pump messages (a long command's cancel dialog), which lets the user ask
// for another macro meanwhile. While a slot runs, no second slot runs, and the running slot is
// never loaded, cleared or recorded into: those requests are refused with a beep, so the engine
// whose Execute is on the stack stays whole.

#include <array>
#include <memory>

#include "editor/foundation/document/doc_interfaces.h"
#include "editor/view/macros/macro_manager_base.h"
#include "platform/core/win_types.h"

class CEditDoc;
class CEditView;

class CMacroSlotMgr : public IDocMacros {
 public:
  static constexpr int kSlotCount = 50;

  // The slots of that document, all empty; the process's engines are registered with the factory.
  explicit CMacroSlotMgr(const CEditDoc& doc);
  ~CMacroSlotMgr() override;
  CMacroSlotMgr(const CMacroSlotMgr&) = delete;
  CMacroSlotMgr& operator=(const CMacroSlotMgr&) = delete;

  // Appends a command to the temporary slot's key macro, which replaces an engine of another kind
  // there. Only slot -1 records; every answer is 1.
  int RecordCommand(int slot, int nFuncID, LPARAM lParam1, CEditView* pcEditView);
  // Runs a slot on the pane: -1 when it holds an engine; 0-49 with its engine, loaded from the
  // slot's file when it has none yet or reloads on every run (the pane repaints afterwards). False
  // when there was nothing to run, the file would not load, or another slot runs.
  bool ExecuteSlot(int slot, HINSTANCE hInstance, CEditView* pcEditView);
  // Puts the engine for the file's extension (after its last ".", unless a "/" follows that dot)
  // into the slot, loaded from the file. False, and the slot empty, when no engine takes the
  // extension or the file does not load.
  bool LoadSlot(int slot, HINSTANCE hInstance, const char* pszPath);
  // Writes the temporary slot's key macro to the file (the writer's answer); an empty slot writes
  // nothing and answers true; false for another engine or another slot.
  bool SaveKeyMacro(int slot, HINSTANCE hInstance, const char* pszPath);
  void ClearSlot(int slot);
  // The engine of a slot (-1..49); null for an empty slot or another index.
  CMacroManagerBase* SlotAt(int slot) const;
  // The temporary slot holds a key macro.
  bool HasKeyMacro() const;
  // A slot runs now (its index is RunningMacro()).
  bool IsRunning() const { return m_nRunning != kNone; }

  // What the document, its caption and the menus read.
  int RunningMacro() const override { return m_nRunning; }
  bool IsRecordingHere() const override;
  bool HasTemporaryKeyMacro() const override { return HasKeyMacro(); }

 private:
  // The slot's place: 0 for the temporary slot, 1-50 for slots 0-49; null outside.
  std::unique_ptr<CMacroManagerBase>* Slot(int slot);
  // Refuses (with a beep) a change to the slot that runs.
  bool RefuseIfRunning(int slot) const;
  // Runs the slot's engine, marked as running.
  void Run(int slot, CMacroManagerBase& engine, CEditView* pcEditView);

  const CEditDoc& m_doc;
  std::array<std::unique_ptr<CMacroManagerBase>, kSlotCount + 1> m_slots;
  int m_nRunning = kNone;
};

// The document's slot manager, made at its first use and owned by the document.
CMacroSlotMgr& DocMacroSlots(CEditDoc& doc);
