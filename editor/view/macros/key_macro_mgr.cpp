#include "editor/view/macros/key_macro_mgr.h"

void CKeyMacroMgr::Clear() { m_macros.clear(); }

void CKeyMacroMgr::Append(int nFuncID, LPARAM, CEditView*) { m_macros.push_back(CMacro{nFuncID, {}}); }

void CKeyMacroMgr::Execute(CEditView*) {}

bool CKeyMacroMgr::SaveFile(HINSTANCE, const char*) const { return false; }

bool CKeyMacroMgr::LoadFile(HINSTANCE, const char*) {
  m_nReady = false;
  return false;
}

std::unique_ptr<CMacroManagerBase> CreateKeyMacroManager(std::string_view extension) {
  if (extension != "mac") return nullptr;
  return std::make_unique<CKeyMacroMgr>();
}
