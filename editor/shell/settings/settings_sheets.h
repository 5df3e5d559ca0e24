// The edit window's two settings sheets, reached by its document: each document keeps one of each,
// so a sheet reopens on the page it was left on. Each sheet is made when it is first used: the
// common sheet's private copy of the settings is large, and zeroing it delayed every window's
// first paint for sheets that most windows never open.
#pragma once

#include <memory>

#include "editor/foundation/document/doc_interfaces.h"
#include "editor/shell/commands/command_catalog.h"
#include "editor/shell/settings/prop_common.h"
#include "editor/shell/settings/prop_types.h"

class CSettingsSheets : public IDocSheets {
 public:
  explicit CSettingsSheets(SharedSettings* settings = nullptr) : m_settings(settings) {}
  // Keeps what the sheets are made with (and gives it to those already made).
  void Create(HINSTANCE instance, HWND parent, CIconBitmap* icons = nullptr, CMenuDrawer* menuDrawer = nullptr);

  bool RunCommonSheet(int page) override;
  // The copy comes back only after OK; Cancel and a sheet that could not run leave the type alone.
  bool RunTypeSheet(int page, TypeSettings* type) override;

  CPropCommon& Common();
  CPropTypes& TypeSheet();

 private:
  void CreateCommon();

  SharedSettings* m_settings;
  HINSTANCE m_instance = nullptr;
  HWND m_parent = nullptr;
  CIconBitmap* m_icons = nullptr;
  CMenuDrawer* m_menuDrawer = nullptr;
  std::unique_ptr<CCommandCatalog> m_pcCatalog;
  std::unique_ptr<CPropCommon> m_pcPropCommon;
  std::unique_ptr<CPropTypes> m_pcPropTypes;
};
