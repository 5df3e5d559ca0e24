// Edit windows of this process listed in the shared record, each answering the file-information
// request with the record the test gave it; a window can be closed (gone) before a request.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/sjis_char.h"
#include "platform/window/gui_app.h"
#include "platform/desktop/ipc.h"
#include "platform/window/window.h"

class AnsweringWindows {
 public:
  explicit AnsweringWindows(CShareData& share) : m_share(share) {
    platform::EnsureGuiApp();
    WNDCLASSEX wc;
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = "AnsweringEditWindow";
    platform::RegisterClassEx(&wc);
  }
  ~AnsweringWindows() {
    for (size_t i = 0; i < m_windows.size(); ++i) Close(i);
  }
  AnsweringWindows(const AnsweringWindows&) = delete;
  AnsweringWindows& operator=(const AnsweringWindows&) = delete;

  // A listed window with that path, modified flag and code; its id.
  EditWindowId Add(const std::string& path, bool modified, int code) {
    HWND window = platform::CreateWindowEx(0, "AnsweringEditWindow", "w", 0, 0, 0, 40, 40, nullptr, nullptr,
                                           nullptr, nullptr);
    RecentFileRecord info = kEmptyRecentFileRecord;
    CopyWholeChars(info.szPath, sizeof info.szPath, path.c_str());
    info.bModified = modified ? 1 : 0;
    info.nCharCode = code;
    Answers()[window] = Answer{info, m_share.GetShareData()};
    const EditWindowId id = platform::ipc::RegisterWindow(window, kEditWindowClass);
    m_share.RegisterEditWindow(id);
    m_windows.push_back(window);
    m_ids.push_back(id);
    return id;
  }
  // The window goes without leaving the shared list: as a process that died would.
  void Close(size_t i) {
    if (!m_windows[i]) return;
    platform::ipc::UnregisterWindow(m_ids[i]);
    Answers().erase(m_windows[i]);
    platform::DestroyWindow(m_windows[i]);
    m_windows[i] = nullptr;
  }
  EditWindowId id(size_t i) const { return m_ids[i]; }

 private:
  struct Answer {
    RecentFileRecord info;
    SharedSettings* record;
  };
  static std::map<HWND, Answer>& Answers() {
    static std::map<HWND, Answer> answers;
    return answers;
  }
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MYWM_GETFILEINFO) {
      auto it = Answers().find(hwnd);
      if (it != Answers().end()) it->second.record->ExchangeFileInfo = it->second.info;
      return 1;
    }
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
  }

  CShareData& m_share;
  std::vector<HWND> m_windows;
  std::vector<EditWindowId> m_ids;
};
