// The edit window's two settings sheets, reached by its document: each document keeps one of each,
// so a sheet reopens on the page it was left on.
#pragma once

#include <memory>

#include "editor/foundation/document/doc_interfaces.h"
#include "editor/shell/commands/command_catalog.h"
#include "editor/shell/settings/prop_common.h"

class CSettingsSheets : public IDocSheets {
 public:
  void Create(HINSTANCE instance, HWND parent, CIconBitmap* icons, CMenuDrawer* menuDrawer);

  bool RunCommonSheet(int page) override;
  bool RunTypeSheet(int page, TypeSettings* type) override;

  CPropCommon& Common() { return m_cPropCommon; }

 private:
  std::unique_ptr<CCommandCatalog> m_pcCatalog;
  CPropCommon m_cPropCommon;
};
