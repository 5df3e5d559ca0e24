// The list views of the settings pages as rows of texts: columns, rows, the selected row.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/dialog/dialog.h"

// A column cx pixels wide, or cx percent of the list's width when percent is set.
void AddListColumn(HWND list, int column, const char* title, int cx, bool percent = false);
// Inserts a row at index (clamped to the rows there are) with its texts by column and its item data;
// gives the row's index, -1 on failure.
int InsertListRow(HWND list, int index, std::initializer_list<const char*> texts, LPARAM data = 0);
void SetListText(HWND list, int row, int column, const char* text);
std::string ListText(HWND list, int row, int column);
LPARAM ListRowData(HWND list, int row);
int ListRowCount(HWND list);
// The selected row, -1 when none.
int SelectedListRow(HWND list);
// Selects and focuses the row (none for -1) and scrolls it into view.
void SelectListRow(HWND list, int row);
