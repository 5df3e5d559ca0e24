/*
 * Works out the completion popup's screen rectangle from the word's position and the work area:
 * vertical placement tries below, then above, then shrinks, and horizontal placement is settled on
 * its own.
 */
#include "editor/view/completion/completion_placement.h"

#include <algorithm>

RECT PlaceCompletionPopup(POINT point, int charHeight, int charStep, SIZE size, const RECT& work) {
  int width = size.cx;
  int height = size.cy;
  int y = point.y + charHeight + 4;
  if (y + height >= work.bottom) {
    if (point.y - height - 4 >= work.top) {
      y = point.y - height - 4;
    } else {
      // Neither side fits, so the popup is cut to the room below, unless the room above is larger.
      height = work.bottom - y;
      if (point.y - work.top > height) {
        height = point.y - work.top - 4;
        y = work.top;
      }
    }
  }
  int x = point.x - charStep;
  if (x + width >= work.right) {
    if (x - width + 8 >= work.left) {
      x = x - width + 8;
    } else {
      width = std::max(work.right - x, kCompletionPopupMinWidth);
    }
  }
  return RECT{x, y, x + width, y + height};
}
