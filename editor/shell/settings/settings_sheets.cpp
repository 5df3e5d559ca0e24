/*
 * Holds a document's common sheet and type sheet. Each is made on first use from what Create
 * stored. Each runs over a copy of the settings, and the copy goes back only when the sheet
 * returns a positive result.
 */
#include "editor/shell/settings/settings_sheets.h"

#include "editor/foundation/settings/share_data.h"

void CSettingsSheets::Create(HINSTANCE instance, HWND parent, CIconBitmap* icons, CMenuDrawer* menuDrawer) {
  m_instance = instance;
  m_parent = parent;
  m_icons = icons;
  m_menuDrawer = menuDrawer;
  // A sheet already made is created again with the new instance and parent, and CreateCommon also
  // builds a fresh command catalog for it.
  if (m_pcPropCommon) CreateCommon();
  if (m_pcPropTypes) m_pcPropTypes->Create(m_instance, m_parent);
}

void CSettingsSheets::CreateCommon() {
  CShareData* share = CShareData::GetInstance();
  // Without a CShareData instance, the catalog is built from nullptr.
  m_pcCatalog = std::make_unique<CCommandCatalog>(share ? share->GetShareData() : nullptr);
  m_pcPropCommon->Create(m_instance, m_parent, m_icons, m_pcCatalog.get(), m_menuDrawer);
}

CPropCommon& CSettingsSheets::Common() {
  if (!m_pcPropCommon) {
    m_pcPropCommon = std::make_unique<CPropCommon>();
    CreateCommon();
  }
  return *m_pcPropCommon;
}

CPropTypes& CSettingsSheets::TypeSheet() {
  if (!m_pcPropTypes) {
    m_pcPropTypes = std::make_unique<CPropTypes>(m_settings);
    m_pcPropTypes->Create(m_instance, m_parent);
  }
  return *m_pcPropTypes;
}

bool CSettingsSheets::RunCommonSheet(int page) {
  CPropCommon& sheet = Common();
  sheet.CopyFromShareData();
  // Zero or a negative result leaves the shared data as it was. CopyToShareData runs only after a
  // positive result.
  if (sheet.DoPropertySheet(page) <= 0) return false;
  sheet.CopyToShareData();
  return true;
}

bool CSettingsSheets::RunTypeSheet(int page, TypeSettings* type) {
  if (!type) return false;
  CPropTypes& sheet = TypeSheet();
  sheet.m_Types = *type;
  if (sheet.DoPropertySheet(page) <= 0) return false;
  *type = sheet.m_Types;
  return true;
}
