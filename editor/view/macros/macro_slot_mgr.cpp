/*
 * Keeps one document's macro engines in 51 owned places, where index 0 is the temporary slot and
 * indexes 1 to 50 hold slots 0 to 49. ExecuteSlot loads a numbered slot from the file path in the
 * shared data, through the factory, the first time it runs or on every run when marked to reload.
 * It then runs the engine under a guard that records the running slot. While that guard is set, a
 * second run of any slot is refused, and loading, clearing or recording into the running slot
 * beeps and is refused. DocMacroSlots makes the manager on first use and gives its ownership to
 * the document.
 */
#include "editor/view/macros/macro_slot_mgr.h"

#include <cstring>
#include <string>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/view/macros/key_macro_mgr.h"
#include "editor/view/macros/macro_manager_factory.h"
#include "editor/view/pane/edit_view.h"
#include "platform/window/beep.h"

namespace {

// The extension of a macro file: what follows the last "." unless a "/" comes after that dot (the
// dot then belongs to a folder's name). Both are ASCII below every trail byte, so a plain scan finds
// only real ones.
const char* ExtensionOf(const char* path) {
  // For "dir/m.MAC" the answer is "MAC", which the factory lower-cases. For "a.b/run" the dot is
  // followed by a "/", so the answer is "".
  const char* dot = std::strrchr(path, '.');
  if (!dot || std::strchr(dot, '/')) return "";
  return dot + 1;
}

}  // namespace

// Each manager asks for registration; RegisterMacroEngines does the work only once per process.
CMacroSlotMgr::CMacroSlotMgr(const CEditDoc& doc) : m_doc(doc) { RegisterMacroEngines(); }

CMacroSlotMgr::~CMacroSlotMgr() = default;

std::unique_ptr<CMacroManagerBase>* CMacroSlotMgr::Slot(int slot) {
  if (slot < -1 || slot >= kSlotCount) return nullptr;
  // Slot -1 maps to index 0 and slot 49 to index 50.
  return &m_slots[static_cast<size_t>(slot + 1)];
}

bool CMacroSlotMgr::RefuseIfRunning(int slot) const {
  // Only the running slot is refused; other slots may change while it runs.
  if (m_nRunning == kNone || m_nRunning != slot) return false;
  platform::MessageBeep(MB_ICONHAND);
  return true;
}

CMacroManagerBase* CMacroSlotMgr::SlotAt(int slot) const {
  if (slot < -1 || slot >= kSlotCount) return nullptr;
  return m_slots[static_cast<size_t>(slot + 1)].get();
}

bool CMacroSlotMgr::HasKeyMacro() const { return dynamic_cast<CKeyMacroMgr*>(SlotAt(kTemporary)) != nullptr; }

bool CMacroSlotMgr::IsRecordingHere() const {
  const CShareData* share = CShareData::GetInstance();
  const SharedSettings* record = share ? share->GetShareData() : nullptr;
  const IDocFrame* frame = m_doc.Ports().frame;
  // A frame without a window id never counts as the recorder.
  return record && record->bKeyMacroRecording && frame && frame->WindowId() != 0 &&
         frame->WindowId() == record->hwndKeyMacroRecorder;
}

int CMacroSlotMgr::RecordCommand(int slot, int nFuncID, LPARAM lParam1, CEditView* pcEditView) {
  // Any other slot is ignored, yet still answers 1.
  if (slot != kTemporary) return 1;
  if (RefuseIfRunning(slot)) return 1;
  std::unique_ptr<CMacroManagerBase>& engine = *Slot(slot);
  auto* keys = dynamic_cast<CKeyMacroMgr*>(engine.get());
  // An empty slot, or one holding another kind of engine, gets a fresh key macro, and the old
  // engine is destroyed by the assignment.
  if (!keys) {
    auto fresh = std::make_unique<CKeyMacroMgr>();
    keys = fresh.get();
    engine = std::move(fresh);
  }
  keys->Append(nFuncID, lParam1, pcEditView);
  return 1;
}

void CMacroSlotMgr::Run(int slot, CMacroManagerBase& engine, CEditView* pcEditView) {
  // The guard clears the mark when Run leaves, even if Execute exits by an exception.
  struct Running {
    int& index;
    Running(int& i, int slot) : index(i) { index = slot; }
    ~Running() { index = kNone; }
  } running(m_nRunning, slot);
  engine.Execute(pcEditView);
}

bool CMacroSlotMgr::ExecuteSlot(int slot, HINSTANCE hInstance, CEditView* pcEditView) {
  if (slot < -1 || slot >= kSlotCount) return false;
  // Only one run at a time, whichever slot asks.
  if (IsRunning()) {
    platform::MessageBeep(MB_ICONHAND);
    return false;
  }
  // The temporary slot never loads from a file and does not repaint.
  if (slot == kTemporary) {
    CMacroManagerBase* engine = SlotAt(slot);
    if (!engine) return false;
    Run(slot, *engine, pcEditView);
    return true;
  }
  CShareData* share = CShareData::GetInstance();
  if (!SlotAt(slot) || (share && share->IsMacroReloadOnExecute(slot))) {
    if (!share) return false;
    const int needed = share->GetMacroFilePath(slot, nullptr, 0);
    if (needed == 0) return false;
    // Either sign's magnitude sizes the buffer, plus one byte for the terminator: -12 or 12 gives
    // 13 bytes.
    std::string path(static_cast<size_t>(needed < 0 ? -needed : needed) + 1, '\0');
    if (share->GetMacroFilePath(slot, path.data(), static_cast<int>(path.size())) <= 0) return false;
    // A failed load leaves the slot empty.
    if (!LoadSlot(slot, hInstance, path.c_str())) return false;
  }
  Run(slot, *SlotAt(slot), pcEditView);
  if (pcEditView) pcEditView->RepaintAll();
  return true;
}

bool CMacroSlotMgr::LoadSlot(int slot, HINSTANCE hInstance, const char* pszPath) {
  std::unique_ptr<CMacroManagerBase>* place = Slot(slot);
  if (!place || RefuseIfRunning(slot)) return false;
  // Emptied first, so a null path or a failed load leaves the slot empty.
  place->reset();
  if (!pszPath) return false;
  std::unique_ptr<CMacroManagerBase> engine = CMacroManagerFactory::GetInstance().Create(ExtensionOf(pszPath));
  if (!engine || !engine->LoadFile(hInstance, pszPath)) return false;
  *place = std::move(engine);
  return true;
}

bool CMacroSlotMgr::SaveKeyMacro(int slot, HINSTANCE hInstance, const char* pszPath) {
  if (slot != kTemporary) return false;
  const CMacroManagerBase* engine = SlotAt(slot);
  if (!engine) return true;
  const auto* keys = dynamic_cast<const CKeyMacroMgr*>(engine);
  return keys && pszPath && keys->SaveFile(hInstance, pszPath);
}

void CMacroSlotMgr::ClearSlot(int slot) {
  std::unique_ptr<CMacroManagerBase>* place = Slot(slot);
  if (!place || RefuseIfRunning(slot)) return;
  place->reset();
}

CMacroSlotMgr& DocMacroSlots(CEditDoc& doc) {
  // When the document holds no manager, or one of another type, a new one replaces it.
  if (auto* slots = dynamic_cast<CMacroSlotMgr*>(doc.MacroSlots())) return *slots;
  auto made = std::make_unique<CMacroSlotMgr>(doc);
  CMacroSlotMgr& slots = *made;
  doc.SetMacroSlots(std::move(made));
  return slots;
}
