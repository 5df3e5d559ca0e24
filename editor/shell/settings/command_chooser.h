// The command chooser of the key, custom-menu and toolbar pages: the catalogue's categories in a
// combo (1113) and the chosen category's commands in a list (1112), with the import and export
// buttons (1171, 1173) those pages share.
#pragma once

#include "platform/dialog/dialog.h"

class CCommandCatalog;

constexpr int kChooserCategories = 1113;
constexpr int kChooserCommands = 1112;
constexpr int kImportButton = 1171;
constexpr int kExportButton = 1173;

// Declares the chooser as a column; ownerDraw for a list the page draws.
void DeclareCommandChooser(platform::DialogBuilder& b, int lines, bool ownerDraw = false);
void DeclareImportExport(platform::DialogBuilder& b);
// Fills the categories and chooses the first.
void FillCategories(HWND page);
int ChosenCategory(HWND page);
// The index chosen in the command list, -1 when none.
int ChosenCommandIndex(HWND page);
// The chosen command's id; 0 when none is chosen (or the catalogue is missing).
int ChosenCommand(HWND page, const CCommandCatalog* catalog);
// The chosen category's command names into the list.
void FillCommandNames(HWND page, const CCommandCatalog* catalog);
