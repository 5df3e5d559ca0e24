// Stands in for the desktop's opener while a test runs: keeps every address it is asked to open and
// answers as the test says (false: the desktop has nothing to open it with).
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/url_opener.h"

class UrlOpenerCapture {
 public:
  explicit UrlOpenerCapture(bool answer = true) {
    m_previous = platform::SetUrlOpenerHook([this, answer](const std::string& url) {
      urls.push_back(url);
      return answer;
    });
  }
  ~UrlOpenerCapture() { platform::SetUrlOpenerHook(m_previous); }
  UrlOpenerCapture(const UrlOpenerCapture&) = delete;
  UrlOpenerCapture& operator=(const UrlOpenerCapture&) = delete;

  std::vector<std::string> urls;

 private:
  platform::UrlOpenerHook m_previous;
};
