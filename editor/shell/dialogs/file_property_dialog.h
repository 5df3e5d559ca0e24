// The file properties (template 152): what the editor knows of the document and what the file
// system records of its file, read-only.
#pragma once

#include <string>

#include "editor/shell/dialogs/command_dialog.h"

class CEditDoc;

// The properties' text, lines ending in CR LF: the document's part, then, when its file exists,
// the lock, the attributes, the times and the size.
std::string FilePropertyText(const CEditDoc& doc);

class CFilePropertyDialog : public CCommandDialog {
 public:
  CFilePropertyDialog();

  static constexpr int kTemplate = 152;
  static constexpr int kText = 1086;

  INT_PTR DoModal(HINSTANCE hInstance, HWND hwndParent, CEditDoc* pcEditDoc);

  const DWORD* GetHelpIds() override;
  void FillControls() override;
  // Nothing is taken from the dialog: OK ends it with 0 as Cancel does.
  int ReadControls() override;

  static void RegisterTemplate();
};
