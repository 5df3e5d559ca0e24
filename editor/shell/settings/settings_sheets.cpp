#include "editor/shell/settings/settings_sheets.h"

#include "editor/foundation/settings/share_data.h"

void CSettingsSheets::Create(HINSTANCE instance, HWND parent, CIconBitmap* icons, CMenuDrawer* menuDrawer) {
  CShareData* share = CShareData::GetInstance();
  m_pcCatalog = std::make_unique<CCommandCatalog>(share ? share->GetShareData() : nullptr);
  m_cPropCommon.Create(instance, parent, icons, m_pcCatalog.get(), menuDrawer);
  m_cPropTypes.Create(instance, parent);
}

bool CSettingsSheets::RunCommonSheet(int page) {
  m_cPropCommon.CopyFromShareData();
  if (m_cPropCommon.DoPropertySheet(page) <= 0) return false;
  m_cPropCommon.CopyToShareData();
  return true;
}

bool CSettingsSheets::RunTypeSheet(int page, TypeSettings* type) {
  if (!type) return false;
  m_cPropTypes.m_Types = *type;
  if (m_cPropTypes.DoPropertySheet(page) <= 0) return false;
  *type = m_cPropTypes.m_Types;
  return true;
}
