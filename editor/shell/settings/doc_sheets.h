// The settings sheets of one edit window's document: what CEditDoc runs when the user asks for the
// type or the common settings. The type sheet lives as long as the window, so it opens again on the
// page shown last.
#pragma once

#include "editor/foundation/document/doc_interfaces.h"
#include "editor/shell/settings/prop_types.h"

class CDocSheets : public IDocSheets {
 public:
  explicit CDocSheets(SharedSettings* settings) : m_cPropTypes(settings) {}
  void Create(HINSTANCE hInstance, HWND hwndParent) { m_cPropTypes.Create(hInstance, hwndParent); }

  // The common settings sheet is not there yet: nothing changes.
  bool RunCommonSheet(int page, CommonSettings* settings) override;
  // The copy comes back only after OK; Cancel and a sheet that could not run leave the type alone.
  bool RunTypeSheet(int page, TypeSettings* type) override;

  CPropTypes& TypeSheet() { return m_cPropTypes; }

 private:
  CPropTypes m_cPropTypes;
};
