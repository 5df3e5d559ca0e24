// The commands that start and stop music and sound effects.
#include "game/commands/sound_commands.h"

#include <array>
#include <string>

#include "game/script/script_args.h"
#include "game/script/script_commands.h"
#include "game/script/script_error.h"
#include "game/script/script_lexer.h"
#include "game/script/script_tokens.h"
#include "game/sound/sound_channels.h"
#include "game/system/file_utils.h"
#include "platform/text/sjis_literal.h"

namespace {

// BGM and BGMONCE report the same missing-name text.
constexpr const char* kBgmMissingFile = "bgm命令にファイル名の指定がありません"_sj;

// BGM and BGMONCE: a missing name stops the command with the offending token current.
ScriptFlow StartBgm(uint8_t loop, bool reportFailure) {
  bool isString = false;
  const std::string file = ArgString(kBgmMissingFile, &isString);
  if (!isString) return ScriptFlow::kNext;
  // BGM loops and reports a failed start. BGMONCE plays once and ignores a failure, but still
  // passes its file token.
  if (!PlayBgm(file.c_str(), 0, loop) && reportFailure) ScriptError(FileFailureText(file));
  GetToken();
  return ScriptFlow::kNext;
}

ScriptFlow RunBgm() { return StartBgm(1, true); }
ScriptFlow RunBgmOnce() { return StartBgm(0, false); }

ScriptFlow RunStopBgm() {
  FadeOutBgm();
  GetToken();
  return ScriptFlow::kNext;
}

// SE and LOOPSE take a channel number, then a file. The loop flag decides whether LoopSe or PlaySe
// starts it.
ScriptFlow StartSe(std::string_view missingFile, uint8_t loop) {
  const int32_t channel = ArgInteger();
  ArgComma();
  const std::string file = ArgString(missingFile);
  if (loop) {
    // The looping start takes no third argument, unlike PlaySe, which is passed 0.
    LoopSe(channel, file.c_str());
  } else {
    PlaySe(channel, file.c_str(), 0);
  }
  GetToken();
  return ScriptFlow::kNext;
}

ScriptFlow RunSe() { return StartSe("se命令にファイル名の指定がありません"_sj, 0); }
ScriptFlow RunLoopSe() { return StartSe("loopse命令にファイル名の指定がありません"_sj, 1); }

ScriptFlow RunStopSe() {
  StopSe(ArgInteger());
  return ScriptFlow::kNext;
}

// Maps each sound token to its handler for RegisterCommandTable.
constexpr std::array kSoundCommands = {
    ScriptCommand{kTokenBgm, RunBgm},         ScriptCommand{kTokenBgmOnce, RunBgmOnce},
    ScriptCommand{kTokenStopBgm, RunStopBgm}, ScriptCommand{kTokenSe, RunSe},
    ScriptCommand{kTokenLoopSe, RunLoopSe},   ScriptCommand{kTokenStopSe, RunStopSe},
};

}  // namespace

// Adds the sound table to the command registry, in the same way as the other command groups.
void RegisterSoundCommands() { RegisterCommandTable(kSoundCommands); }
