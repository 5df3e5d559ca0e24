#include "platform/window/window_prop.h"

#include <string_view>

#include "platform/window/window_qt.h"

namespace platform {
namespace {

// Kept on the object behind the handle, so that they end with it and a later window that happens
// to get the same address starts without any.
WindowProperties* PropertiesOf(HWND hwnd) {
  if (ChildWindow* child = ChildFromHandle(hwnd)) return &child->properties();
  Window* window = WindowFromHandle(hwnd);
  return window ? &window->properties() : nullptr;
}

}  // namespace

BOOL SetProp(HWND hwnd, const char* name, HANDLE value) {
  WindowProperties* properties = PropertiesOf(hwnd);
  if (!properties || !name || !*name || !value) return 0;
  (*properties)[std::string(name)] = value;
  return 1;
}

HANDLE GetProp(HWND hwnd, const char* name) {
  WindowProperties* properties = PropertiesOf(hwnd);
  if (!properties || !name) return nullptr;
  const auto it = properties->find(std::string_view(name));
  return it == properties->end() ? nullptr : it->second;
}

HANDLE RemoveProp(HWND hwnd, const char* name) {
  WindowProperties* properties = PropertiesOf(hwnd);
  if (!properties || !name) return nullptr;
  const auto it = properties->find(std::string_view(name));
  if (it == properties->end()) return nullptr;
  HANDLE value = it->second;
  properties->erase(it);
  return value;
}

}  // namespace platform
