// The style of the program's widgets: the toolkit's own, but for the chevrons of a menu bar too
// narrow for its titles, which it draws instead of reading them from an image file, and for a
// window's client area, which takes its place without an animation.
#pragma once

class QFont;
class QStyle;

namespace platform {

// A new style for QApplication::setStyle, which takes it.
QStyle* MakeAppStyle();

// The proportional Gothic face (as on the system the program comes from) of the program's own
// Japanese texts in toolkit controls, the menus and the status bar: one face holds every character
// they use, where the desktop's Latin face would have each first text look for a fallback face,
// which costs the first frame a font search and a second font file.
QFont JapaneseUiFont();

}  // namespace platform
