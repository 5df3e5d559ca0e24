// The paper sizes by their codes (1 to 41): dimensions in 0.1 mm as in portrait, the names the
// print settings dialog lists (in this table's order) and the shorter names the preview's bar
// shows. Our own table, not the toolkit's: its codes name other papers (its 12 is another B4).
#pragma once

#include <span>

struct PaperInfo {
  int code;
  const char* dialogName;
  const char* previewName;
  int width;   // 0.1 mm
  int height;  // 0.1 mm
};

// The 41 papers in the order the dialog lists them.
std::span<const PaperInfo> PaperTable();
// The paper of a code; null for a code that is not in the table.
const PaperInfo* FindPaper(int code);
// The code of a paper of these dimensions (portrait, 0.1 mm); 0 when no paper has them.
int FindPaperCode(int width, int height);
