// A property sheet as a person goes through it: every page shown in turn at the sheet's first size.
// What is wrong is gathered, one line each: a page's layout faults (platform/dialog/dialog_test.h)
// and a sheet that changed its size on the way.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog/dialog_test.h"
#include "platform/window/window.h"

inline std::vector<std::string> SheetLayoutFaults(HWND sheet, int pages) {
  namespace dt = platform::dialog_test;
  std::vector<std::string> faults;
  RECT first{};
  platform::GetClientRect(sheet, &first);
  for (int page = 0; page < pages; ++page) {
    const std::string name = "page " + std::to_string(page) + ": ";
    if (!dt::SelectPage(sheet, page)) {
      faults.push_back(name + "cannot be chosen");
      continue;
    }
    for (const std::string& fault : dt::LayoutFaults(dt::SheetPage(sheet, page))) faults.push_back(name + fault);
    RECT now{};
    platform::GetClientRect(sheet, &now);
    if (now.right - now.left != first.right - first.left || now.bottom - now.top != first.bottom - first.top) {
      faults.push_back(name + "the sheet went from " + std::to_string(first.right - first.left) + " x " +
                       std::to_string(first.bottom - first.top) + " to " + std::to_string(now.right - now.left) +
                       " x " + std::to_string(now.bottom - now.top));
    }
  }
  for (const std::string& fault : dt::LayoutFaults(sheet)) faults.push_back("the sheet: " + fault);
  return faults;
}
