/*
 * Runs the script's message, key-prompt and key-wait tokens. RunMessage splits a message into
 * speaker and spoken text, shows it in text box 0, picks and plays the speaker's next voice, and
 * records both in the backlog. It then sets the token to a key prompt. RunKeyPrompt waits for the
 * reveal and a key before reading on, while RunKeyWait waits for a key alone. The handlers return
 * kYield while still waiting and kNext once GetToken has moved on. Read-line marks decide whether
 * skipping may pass the text.
 */
#include "game/text/message_text.h"

#include <cstdio>

#include "game/text/backlog.h"
#include "game/app/config.h"
#include "game/script/engine_state.h"
#include "game/text/fixed_text.h"
#include "game/app/frame_input.h"
#include "game/text/message_window.h"
#include "game/script/read_flag_table.h"
#include "game/script/script_executor.h"
#include "game/script/script_lexer.h"
#include "game/script/script_loader.h"
#include "game/script/script_text.h"
#include "game/script/script_tokens.h"
#include "game/sound/sound_channels.h"
#include "game/text/text_box.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"

namespace {

constexpr std::string_view kVoicePrefixDir = "voice\\";
constexpr size_t kSpeakerSearchBytes = 16;


// The byte offset of a double-byte character whose two bytes both lie within the first bytes of the
// text, found character by character.
size_t FindCharacterWithin(std::string_view text, std::string_view character, size_t limit) {
  // The loop stops one byte short of the limit so that both bytes of a match lie inside it. With a
  // limit of 16, a bracket starting at byte 14 is found, but one starting at 15 is not.
  for (size_t i = 0; i + 1 < text.size() && i + 1 < limit;) {
    if (platform::IsSjisLead(static_cast<unsigned char>(text[i]))) {
      if (text.substr(i, 2) == character) return i;
      i += 2;
    } else {
      ++i;
    }
  }
  return std::string_view::npos;
}

ScriptFlow RunMessage() {
  // Taken first, while every saved value is as it was before this message: a save made now resumes
  // at the message's first line and plays the same voice again.
  TakeSaveSnapshot();
  // The line is marked read only at the end, after IsLineRead has decided whether it was already
  // seen.
  const int32_t readLine = LineOfPosition(ScriptLexer.readPos);
  HideTextBox(1);
  const std::string text(TokenText());
  // The auto-play wait scales with the whole message's byte count, speaker included.
  SetAutoCounters(static_cast<int64_t>(text.size()));

  MessageState& message = PresentedMessage();
  const SpeakerSplit split = SplitSpeaker(text);
  message.namePresent = split.hasSpeaker ? 1 : 0;
  if (split.hasSpeaker) CopyFixedText(message.speakerName, split.speaker);
  SetTextBoxText(0, split.spoken);
  // The snapshot taken above gets the spoken text too, so a save made during this message shows
  // it.
  CopyFixedText(EngineStateSnapshot.messageText, split.spoken);
  CopyFixedText(EngineState.messageText, split.spoken);

  std::string voice;
  if (split.hasSpeaker) {
    voice = NextVoicePath(split.speaker);
    // The voice is taken from the prefix counters even when skipping or when the actor's voice is
    // off, so the numbering keeps step with the script. In those cases it is only not played.
    if (!voice.empty() && !IsSkipping() && ActorVoiceOn(voice)) PlayVoice(voice.c_str(), 0);
  }
  BacklogAddText(BacklogTextOf(split), voice);

  // Setting this token makes RunKeyPrompt, registered for it below, handle the page next.
  ScriptLexer.token = kTokenKeyPrompt;
  if (IsLineRead(readLine)) {
    // A line already read may show dimmed and all at once, as the settings ask.
    if (Config.readTextAlpha) SetTextBoxAlpha(0, 192);
    if (Config.readTextFast) SetTextBoxProgress(0, 99999);
    CurrentTextRead = true;
  } else if (!Config.skipUnread) {
    CurrentTextRead = false;
    SkipMode = false;
  }
  MarkLineRead(readLine);
  return ScriptFlow::kNext;
}

ScriptFlow RunKeyPrompt() {
  MessageState& message = PresentedMessage();
  // Skipping shows the whole page, moves on and stops the voice without waiting for a key.
  if (IsSkipping()) {
    ShowTextBoxAll(0);
    GetToken();
    message.prompt = 0;
    StopVoice();
    return ScriptFlow::kYield;
  }
  // At speed 0 nothing reveals by itself, and the script's auto-play would never end the page.
  if (Config.messageSpeed <= 0) ShowTextBoxAll(0);
  // Once every glyph shows, the prompt flag lets DrawPrompt draw. A key then ends the page: the
  // name box is hidden and the next token is read.
  if (IsTextBoxDone(0)) {
    message.prompt = 1;
    if (!WaitKey()) return ScriptFlow::kYield;
    ResetInputEdges();
    StopVoice();
    HideTextBox(1);
    message.prompt = 0;
    GetToken();
    return ScriptFlow::kNext;
  }
  if (WaitKey()) {
    // The click completes the text; it does not end the page.
    ShowTextBoxAll(0);
    ResetInputEdges();
  }
  return ScriptFlow::kYield;
}

ScriptFlow RunKeyWait() {
  // The auto timer is set once per wait, to the length of 100 bytes, not on every frame. With
  // autoSpeed 9 that is 10000 / 10 = 1000.
  if (Config.autoOn && !KeyWaitStarted) {
    SetAutoCounters(100);
    KeyWaitStarted = true;
  }
  const bool ended = WaitKey();
  // A movie flag ends the wait without a key and is cleared for the next wait.
  if (!ended && !PresentedMessage().movie) return ScriptFlow::kYield;
  PresentedMessage().movie = 0;
  // Waiting on unread text ends skip mode.
  if (!CurrentTextRead) SkipMode = false;
  KeyWaitStarted = false;
  ResetInputEdges();
  GetToken();
  return ScriptFlow::kNext;
}

}  // namespace

// A leading ＠ names the speaker up to the first newline. Otherwise, a 「 or （ within the first 16
// bytes splits the speaker off before it, and the bracket stays with the spoken text. Text with
// neither has no speaker.
SpeakerSplit SplitSpeaker(std::string_view text) {
  const std::string_view at = "＠"_sj;
  if (text.substr(0, at.size()) == at) {
    const std::string_view rest = text.substr(at.size());
    const size_t lineEnd = rest.find('\n');
    if (lineEnd == std::string_view::npos) return {true, rest, {}};
    return {true, rest.substr(0, lineEnd), rest.substr(lineEnd + 1)};
  }
  for (std::string_view open : {std::string_view("「"_sj), std::string_view("（"_sj)}) {
    const size_t at_ = FindCharacterWithin(text, open, kSpeakerSearchBytes);
    if (at_ != std::string_view::npos) return {true, text.substr(0, at_), text.substr(at_)};
  }
  return {false, {}, text};
}

// The speaker and a newline come before the spoken text. When the spoken text opens with a
// bracket, the name runs straight into it with no newline.
std::string BacklogTextOf(const SpeakerSplit& split) {
  std::string text(split.hasSpeaker ? split.speaker : std::string_view());
  const bool opensWithBracket = split.spoken.starts_with(std::string_view("「"_sj)) ||
                                split.spoken.starts_with(std::string_view("（"_sj));
  if (!text.empty() && !opensWithBracket) text += '\n';
  text.append(split.spoken);
  return text;
}

// A single voice set for the next message wins and is used once. Otherwise the first prefix entry
// for this speaker gives its series letter and a four-digit counter, which then moves on: series
// 'A' with counter 12 gives voice\A0012.ogg. No entry means no voice.
std::string NextVoicePath(std::string_view speaker) {
  MessageState& message = PresentedMessage();
  std::string path(kVoicePrefixDir);
  if (message.singleVoicePending) {
    message.singleVoicePending = 0;
    path.append(FixedText(message.singleVoice)).append(".ogg");
    return path;
  }
  for (VoicePrefix& entry : message.voicePrefixes) {
    const std::string_view name = FixedText(entry.speaker);
    if (name.empty() || name != speaker) continue;
    char number[16];
    std::snprintf(number, sizeof number, "%04d", entry.counter);
    if (entry.series[0] != '\0') path += entry.series[0];
    path.append(number).append(".ogg");
    if (entry.counter < INT32_MAX) ++entry.counter;
    return path;
  }
  return {};
}

bool ActorVoiceOn(std::string_view voicePath) {
  // The first letter of the file name, from A to P, picks the actor's voice switch. Any other name
  // plays.
  const std::string_view name = voicePath.substr(std::min(voicePath.size(), kVoicePrefixDir.size()));
  if (name.empty() || name[0] < 'A' || name[0] > 'P') return true;
  return Config.actorVoiceOn[name[0] - 'A'];
}

void RegisterMessageText() {
  SetScriptHandler(kTokenMessage, RunMessage);
  SetScriptHandler(kTokenKeyPrompt, RunKeyPrompt);
  SetScriptHandler(kTokenKeyWait, RunKeyWait);
}
