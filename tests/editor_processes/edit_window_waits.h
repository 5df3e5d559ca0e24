// Waiting, from a test, for what the editor's processes show in the shared record.
#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "editor/foundation/settings/share_data.h"

// Whether the file is among the recent files.
inline bool InRecentFiles(const SharedSettings& record, const std::string& path) {
  for (int i = 0; i < std::min(record.nRecentFileCount, kRecentFileSlots); ++i)
    if (path == record.RecentFiles[i].szPath) return true;
  return false;
}

// Until the file is among the recent files (10 s at most); false when it did not come.
inline bool WaitUntilInRecentFiles(const SharedSettings& record, const std::string& path) {
  using namespace std::chrono_literals;
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!InRecentFiles(record, path)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The edit window that has the file open, once its load is through (10 s at most for each); 0 when
// none came. A window is listed, and answers with its file, while the file still loads, and it
// takes requests and commands meanwhile (the load lets messages through); the file joins the recent
// files as the load ends.
inline EditWindowId WaitForWindowOn(CShareData& share, const std::string& path) {
  using namespace std::chrono_literals;
  const auto end = std::chrono::steady_clock::now() + 10s;
  EditWindowId window = 0;
  while (!share.FindEditWindowByPath(path.c_str(), &window) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(50ms);
  if (window != 0 && !WaitUntilInRecentFiles(*share.GetShareData(), path)) return 0;
  return window;
}

// Until the resident's tray window is in the record (10 s at most): an edit window that started
// with no resident running shows before the resident it starts has come.
inline bool WaitForResidentTray(const SharedSettings& record) {
  using namespace std::chrono_literals;
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (record.hwndResident == 0) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}
