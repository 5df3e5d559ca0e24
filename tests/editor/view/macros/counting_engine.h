// A macro engine for the extension "cnt" that counts its loads and runs. What its run does is the
// test's (onExecute); a load fails while failLoad is set. The counts are the process's: a test
// resets them with CountingEngine::Reset.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/view/macros/macro_manager_factory.h"

class CountingEngine : public CMacroManagerBase {
 public:
  struct Log {
    int loads = 0;
    int runs = 0;
    int engines = 0;  // engines made
    std::vector<std::string> paths;
    bool failLoad = false;
    std::function<void(CEditView*)> onExecute;
  };
  static Log& log() {
    static Log l;
    return l;
  }
  // Registers the engine with the process's factory (once) and clears the log.
  static void Reset() {
    static const bool registered = CMacroManagerFactory::GetInstance().RegisterCreator(
        [](std::string_view extension) -> std::unique_ptr<CMacroManagerBase> {
          if (extension != "cnt") return nullptr;
          ++log().engines;
          return std::make_unique<CountingEngine>();
        });
    (void)registered;
    log() = Log{};
  }

  void Execute(CEditView* view) override {
    ++log().runs;
    if (log().onExecute) log().onExecute(view);
  }
  bool LoadFile(HINSTANCE, const char* path) override {
    ++log().loads;
    log().paths.emplace_back(path ? path : "");
    m_nReady = !log().failLoad;
    return m_nReady;
  }
};
