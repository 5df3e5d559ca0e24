// The edit window's two settings sheets, reached by its document: each document keeps one of each,
// so a sheet reopens on the page it was left on.
#pragma once

#include <memory>

#include "editor/foundation/document/doc_interfaces.h"
#include "editor/shell/commands/command_catalog.h"
#include "editor/shell/settings/prop_common.h"
#include "editor/shell/settings/prop_types.h"

class CSettingsSheets : public IDocSheets {
 public:
  explicit CSettingsSheets(SharedSettings* settings = nullptr) : m_cPropTypes(settings) {}
  void Create(HINSTANCE instance, HWND parent, CIconBitmap* icons = nullptr, CMenuDrawer* menuDrawer = nullptr);

  bool RunCommonSheet(int page) override;
  // The copy comes back only after OK; Cancel and a sheet that could not run leave the type alone.
  bool RunTypeSheet(int page, TypeSettings* type) override;

  CPropCommon& Common() { return m_cPropCommon; }
  CPropTypes& TypeSheet() { return m_cPropTypes; }

 private:
  std::unique_ptr<CCommandCatalog> m_pcCatalog;
  CPropCommon m_cPropCommon;
  CPropTypes m_cPropTypes;
};
