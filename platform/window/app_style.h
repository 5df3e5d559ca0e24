// The style of the program's widgets: the toolkit's own, but for the chevrons of a menu bar too
// narrow for its titles, which it draws instead of reading them from an image file, and for a
// window's client area, which takes its place without an animation.
#pragma once

class QStyle;

namespace platform {

// A new style for QApplication::setStyle, which takes it.
QStyle* MakeAppStyle();

}  // namespace platform
