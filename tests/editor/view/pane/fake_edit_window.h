// An edit window that records what a pane or a bar tells it: command names are "cmd" and the
// id, every command is enabled unless listed in disabled.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editor/foundation/text/memory.h"
#include "editor/view/pane/edit_window.h"

// Its answers come from the public fields below, which a test sets before the pane asks and reads
// afterwards.
class FakeEditWindow : public IEditWindow {
 public:
  HWND Window() const override { return window; }
  bool IsActiveWindow() const override { return active; }
  void TakeFocus() override { ++focusTaken; }
  bool HasStatusBar() const override { return statusBar; }
  bool HasFuncKeyBarAtBottom() const override { return funcKeyBarAtBottom; }
  bool IsMaximized() const override { return maximized; }
  // A null text is kept as an empty string, keyed by part.
  void SetStatusText(int part, const char* text) override { status[part] = text ? text : ""; }
  void SetCaptionMessage(const char* text) override { captionMessage = text ? text : ""; }
  bool IsPrintPreview() const override { return printPreview; }
  bool GetCommandName(int command, char* buffer, int size) const override {
    const std::string name = "cmd" + std::to_string(command);
    // Returns false for no room; otherwise snprintf cuts the name to fit the buffer.
    if (size <= 0) return false;
    snprintf(buffer, static_cast<size_t>(size), "%s", name.c_str());
    return true;
  }
  // Any key present disables the command, even one mapped to false.
  bool IsCommandEnabled(int command) const override { return !disabled.count(command); }
  bool IsCommandChecked(int) const override { return false; }
  IMenuDrawer* MenuDrawer() override { return nullptr; }
  int CommandCategoryCount() const override { return static_cast<int>(categories.size()); }
  // at throws for a category outside the list.
  std::string CommandCategoryName(int category) const override { return categories.at(category).first; }
  std::vector<int> CommandCategoryIds(int category) const override { return categories.at(category).second; }
  uint32_t WindowId() const override { return id; }
  bool GetKeyBindList(CMemory* out) const override {
    // An empty list answers false and leaves out untouched.
    if (keyBindList.empty()) return false;
    out->Assign(keyBindList.data(), static_cast<int>(keyBindList.size()));
    return true;
  }

  HWND window = nullptr;
  uint32_t id = 0;
  bool active = true;
  bool statusBar = true;
  bool funcKeyBarAtBottom = false;
  bool maximized = false;
  bool printPreview = false;
  // Counts TakeFocus calls, so a test can check that the pane asked for the focus.
  int focusTaken = 0;
  std::map<int, std::string> status;
  std::string captionMessage;
  std::map<int, bool> disabled;
  std::string keyBindList;
  std::vector<std::pair<std::string, std::vector<int>>> categories;  // name, commands (0: no entry)
};

