// Child windows: the widgets on a top-level window's canvas that have handles of their own (a
// dialog's controls, the size grip).
#include <QSizeGrip>
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/window/gui_app.h"
#include "platform/text/sjis.h"
#include "platform/window/window_qt.h"

namespace platform {
namespace {

// Owns every child window, looked up by its handle read as the object's address. A per-parent list
// lets children be found and retired by their top-level window. Both maps change only under the
// mutex.
struct Registry {
  std::mutex mutex;  // the set of handles is read from any thread (IsWindow)
  std::map<const ChildWindow*, std::unique_ptr<ChildWindow>> children;
  std::map<const Window*, std::vector<ChildWindow*>> byParent;  // in the order they were made
};

Registry& Children() {
  static Registry registry;
  return registry;
}

// Takes a child out of the registry; the caller deletes it.
std::unique_ptr<ChildWindow> Take(Registry& r, const ChildWindow* child) {
  // The caller holds the registry lock. A child not in the registry gives null. A parent whose
  // last child goes loses its entry, so ChildWindowsOf then returns an empty list.
  auto it = r.children.find(child);
  if (it == r.children.end()) return nullptr;
  std::unique_ptr<ChildWindow> owned = std::move(it->second);
  r.children.erase(it);
  auto siblings = r.byParent.find(&owned->parent());
  if (siblings != r.byParent.end()) {
    std::erase(siblings->second, owned.get());
    if (siblings->second.empty()) r.byParent.erase(siblings);
  }
  return owned;
}

// A size grip needs nothing beyond the base: it has no text, so WM_GETTEXT reads an empty string
// through the base's text().
class SizeGrip final : public ChildWindow {
 public:
  SizeGrip(Window& parent, QWidget* widget, int id) : ChildWindow(parent, widget, id) {}
};

}  // namespace

ChildWindow::ChildWindow(Window& parent, QWidget* widget, int id) : m_parent(parent), m_widget(widget), m_id(id) {}

ChildWindow::~ChildWindow() = default;

// The built-in handling of the three text messages, on top of the virtual setText and text. Any
// other message answers 0, and a null WM_SETTEXT text sets an empty one.
LRESULT ChildWindow::send(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      setText(lParam ? reinterpret_cast<const char*>(lParam) : "");
      return 1;
    case WM_GETTEXT: {
      // Cut on a whole character, as the caller's buffer of wParam bytes can hold with its NUL.
      auto* out = reinterpret_cast<char*>(lParam);
      if (!out || wParam == 0) return 0;
      const std::string t = text();
      const size_t n = SjisWholePrefix(t, wParam - 1);
      std::memcpy(out, t.data(), n);
      // The count returned leaves out the NUL, which is written just after the n bytes copied.
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      // Counts bytes of the stored text, not characters, so a double-byte character counts 2.
      return static_cast<LRESULT>(text().size());
    default:
      return 0;
  }
}

LRESULT ChildWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  // A procedure set on the child takes the message first; without one, the built-in handling
  // answers.
  return m_proc ? m_proc(handle(), message, wParam, lParam) : send(message, wParam, lParam);
}

LRESULT ChildOwnProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ChildWindow* child = ChildFromHandle(hwnd);
  // A procedure can pass messages on to this. A handle that is no longer registered, or one used
  // off the GUI thread, answers 0.
  return child ? child->send(message, wParam, lParam) : 0;
}

void SendChildDestroy(ChildWindow& child) {
  // Only a child with a procedure hears WM_DESTROY.
  if (WNDPROC proc = child.proc()) proc(child.handle(), WM_DESTROY, 0, 0);
}

void ChildWindow::setText(std::string_view) {}

std::string ChildWindow::text() const { return {}; }

HWND AddChildWindow(std::unique_ptr<ChildWindow> child) {
  // A null child gives a null handle. The per-parent list keeps creation order, which
  // ChildWindowsOf returns.
  if (!child) return nullptr;
  Registry& r = Children();
  std::lock_guard lock(r.mutex);
  ChildWindow* raw = child.get();
  r.byParent[&raw->parent()].push_back(raw);
  r.children.emplace(raw, std::move(child));
  return raw->handle();
}

ChildWindow* ChildFromHandle(HWND hwnd) {
  // Off the GUI thread every handle reads as no child, so a child's object is reached only from
  // that thread; IsChildHandle answers from any thread.
  if (!hwnd || !IsGuiThread()) return nullptr;
  Registry& r = Children();
  std::lock_guard lock(r.mutex);
  auto it = r.children.find(reinterpret_cast<const ChildWindow*>(hwnd));
  return it == r.children.end() ? nullptr : it->second.get();
}

bool IsChildHandle(HWND hwnd) {
  if (!hwnd) return false;
  Registry& r = Children();
  std::lock_guard lock(r.mutex);
  return r.children.count(reinterpret_cast<const ChildWindow*>(hwnd)) != 0;
}

std::vector<ChildWindow*> ChildWindowsOf(const Window& parent) {
  Registry& r = Children();
  std::lock_guard lock(r.mutex);
  auto it = r.byParent.find(&parent);
  // Returns a copy, so the caller can walk it while children are destroyed.
  return it == r.byParent.end() ? std::vector<ChildWindow*>{} : it->second;
}

void DestroyChildWindow(HWND hwnd) {
  ChildWindow* child = ChildFromHandle(hwnd);
  if (!child) return;
  // The procedure hears WM_DESTROY while the child is still registered, so it can still look the
  // child up by its handle.
  SendChildDestroy(*child);
  // The procedure may have destroyed the child's window meanwhile.
  child = ChildFromHandle(hwnd);
  if (!child) return;
  std::unique_ptr<ChildWindow> owned;
  {
    Registry& r = Children();
    std::lock_guard lock(r.mutex);
    owned = Take(r, child);
  }
  if (!owned) return;
  if (QWidget* widget = owned->widget()) {
    // A widget may be the one whose event is being delivered: then it waits, hidden, for its window.
    widget->hide();
    // busy() counts events being delivered to the parent's widgets; the widget is deleted at once
    // only when none is under way.
    if (owned->parent().busy() == 0) delete widget;
  }
  // The parent is read before owned is moved, and the parent then takes the child object itself.
  Window& parent = owned->parent();
  parent.retireChild(std::move(owned));
}

void ForgetChildWindowsOf(Window& parent) {
  // Children are taken out under the lock but handed to the parent only after it is released. None
  // of them hears WM_DESTROY here, and their widgets are not touched.
  std::vector<std::unique_ptr<ChildWindow>> gone;
  {
    Registry& r = Children();
    std::lock_guard lock(r.mutex);
    auto it = r.byParent.find(&parent);
    if (it == r.byParent.end()) return;
    // Copied because Take erases entries of the list being walked, and removes the whole entry
    // along with the last child.
    const std::vector<ChildWindow*> list = it->second;
    for (ChildWindow* child : list) gone.push_back(Take(r, child));
  }
  for (auto& child : gone) parent.retireChild(std::move(child));
}

// Picks the control by its class name. A null name, an unknown class or a parent that is not a
// window gives a null handle, and negative sizes become 0 where a rectangle is used.
HWND CreateChildWindow(const char* className, DWORD style, int x, int y, int width, int height, HWND parent, int id) {
  Window* top = TopWindowFromHandle(parent);
  if (!top || !className) return nullptr;
  const QRect rect(x, y, std::max(width, 0), std::max(height, 0));
  if (std::strcmp(className, "ToolbarWindow32") == 0) return CreateToolbarControl(style, parent, id);
  if (std::strcmp(className, "msctls_statusbar32") == 0) return CreateStatusBarControl(style, parent, id);
  if (std::strcmp(className, "msctls_progress32") == 0) return CreateProgressControl(style, rect, parent, id);
  if (std::strcmp(className, "SysTabControl32") == 0) return CreateTabControl(style, rect, parent, id);
  if (std::strcmp(className, "BUTTON") == 0) return CreatePushButton(style, rect, parent, id);
  if (std::strcmp(className, "COMBOBOX") == 0) {
    const HWND box = CreateToolbarCombo(style, parent, id);
    // The combo is made without a position, so it is moved to the asked rectangle afterwards; the
    // last argument, the repaint flag, is 0.
    if (box) MoveWindow(box, x, y, width, height, 0);
    return box;
  }
  if (std::strcmp(className, "SCROLLBAR") != 0) return nullptr;
  // Without the size-grip or size-box style this is a plain scroll bar, which needs a top-level
  // window as its parent. With either style it becomes a size grip on the canvas.
  if (!(style & (SBS_SIZEGRIP | SBS_SIZEBOX))) {
    Window* host = WindowFromHandle(parent);
    if (!host) return nullptr;
    return CreateScrollBarControl(*host, style, QRect(x, y, std::max(width, 0), std::max(height, 0)), id);
  }
  auto* grip = new QSizeGrip(top->canvas());
  grip->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  // The grip is shown only with WS_VISIBLE and is raised above the canvas's other widgets.
  grip->setVisible((style & WS_VISIBLE) != 0);
  grip->raise();
  return AddChildWindow(std::make_unique<SizeGrip>(*top, grip, id));
}

Window* TopWindowFromHandle(HWND hwnd) {
  // A top-level handle gives its own window, a child handle gives the window it sits on, and
  // anything else gives null.
  if (Window* window = WindowFromHandle(hwnd)) return window;
  ChildWindow* child = ChildFromHandle(hwnd);
  return child ? &child->parent() : nullptr;
}

}  // namespace platform
