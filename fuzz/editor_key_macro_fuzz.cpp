// The keyboard macro's file: random bytes loaded as a ".mac" file. Whatever loaded (also the
// commands of the lines before a fault) is saved and loaded again: the second load must succeed
// and give the same commands with the arguments their lines state, and saving those gives the
// same file again.
// The same bytes are also what a recording captures: the texts (cut at NUL bytes, as the captured
// C strings are) of every command that records one. What recording keeps must save and load back
// as the same commands; a typed text's pieces must give the text again; and a command is refused
// only when one of its texts no line can carry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/view/commands/command_ids.h"
#include "editor/view/macros/key_macro_file.h"
#include "editor/view/macros/key_macro_mgr.h"
#include "fuzz_support.h"

namespace {

// Saved, the commands load back as the arguments their lines state, and save the same again.
void CheckLoadsBack(const std::vector<KeyMacroCommand>& before, const std::vector<KeyMacroCommand>& after) {
  if (before.size() != after.size()) std::abort();
  for (size_t i = 0; i < before.size(); ++i) {
    if (after[i].nFuncID != before[i].nFuncID || after[i].args != KeyMacroLineArguments(before[i])) std::abort();
  }
  if (WriteKeyMacroText(after) != WriteKeyMacroText(before)) std::abort();
}

void CheckRecording(std::string_view bytes) {
  std::vector<std::string> texts;
  for (size_t start = 0; texts.size() < 3;) {
    const size_t nul = bytes.find('\0', start);
    texts.emplace_back(bytes.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
    if (nul == std::string_view::npos) break;
    start = nul + 1;
  }
  texts.resize(3);
  const std::vector<KeyMacroCommand> captured = {
      {cmd::kInsText, {texts[0], "1"}},
      {cmd::kFileOpen, {texts[0], "0"}},
      {cmd::kExecCommand, {texts[0], "1"}},
      {cmd::kSearchNext, {texts[0], "37"}},
      {cmd::kReplace, {texts[0], texts[1], "833"}},
      {cmd::kGrep, {texts[0], texts[1], texts[2], "25377"}},
  };
  for (const KeyMacroCommand& command : captured) {
    std::vector<KeyMacroCommand> recorded;
    if (!RecordKeyMacroCommand(command, recorded)) {
      if (!recorded.empty()) std::abort();
      bool needed = false;
      for (size_t i = 0; i + 1 < command.args.size(); ++i) needed = needed || !KeyMacroTextFitsALine(command.args[i]);
      if (!needed || command.nFuncID == cmd::kInsText) std::abort();
      continue;
    }
    std::vector<KeyMacroCommand> loaded;
    if (!ReadKeyMacroText(WriteKeyMacroText(recorded), loaded, nullptr)) std::abort();
    CheckLoadsBack(recorded, loaded);
    if (command.nFuncID != cmd::kInsText) {
      if (recorded.size() != 1 || recorded[0] != command) std::abort();
      continue;
    }
    // Played, the pieces type the text: every line break as Enter.
    std::string typed, expected;
    for (const KeyMacroCommand& piece : recorded) {
      if (piece.nFuncID == cmd::kChar && piece.args == std::vector<std::string>{"13"}) {
        typed += '\r';
      } else if (piece.nFuncID == cmd::kInsText && piece.args.size() == 2 && piece.args[1] == "1") {
        typed += piece.args[0];
      } else {
        std::abort();
      }
    }
    for (size_t i = 0; i < texts[0].size(); ++i) {
      if (texts[0].compare(i, 2, "\r\n") == 0) ++i;
      expected += texts[0][i] == '\n' ? '\r' : texts[0][i];
    }
    if (typed != expected) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const ScopedTempDir& folder = fuzz::Environment();
  fuzz::WriteFile("in.mac", {data, size});
  const std::string base = folder.path().string() + "/";

  CKeyMacroMgr first;
  first.LoadFile(nullptr, (base + "in.mac").c_str());
  if (!first.SaveFile(nullptr, (base + "out.mac").c_str())) std::abort();
  CKeyMacroMgr second;
  if (!second.LoadFile(nullptr, (base + "out.mac").c_str()) || !second.IsReady()) std::abort();
  CheckLoadsBack(first.Commands(), second.Commands());

  CheckRecording({reinterpret_cast<const char*>(data), size});
  return 0;
}
