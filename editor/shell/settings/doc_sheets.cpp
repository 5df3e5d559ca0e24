/*
 * Runs the type sheet on a copy of the caller's type settings and copies the result back only on a
 * positive return.
 */
#include "editor/shell/settings/doc_sheets.h"

bool CDocSheets::RunCommonSheet(int, CommonSettings*) { return false; }

bool CDocSheets::RunTypeSheet(int page, TypeSettings* type) {
  if (!type) return false;
  m_cPropTypes.m_Types = *type;
  if (m_cPropTypes.DoPropertySheet(page) <= 0) return false;
  *type = m_cPropTypes.m_Types;
  return true;
}
