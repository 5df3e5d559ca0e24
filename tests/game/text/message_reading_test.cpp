// Reading a scene: speakers, voices, the key wait, the automatic and skip modes, the window's fade,
// the two questions and the resume point of a save.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/text/fixed_text.h"
#include "game/text/message_text.h"
#include "game/script/script_loader.h"
#include "game/script/script_tokens.h"
#include "game/sound/sound_channels.h"
#include "tests/game/fixtures/message_fixture.h"
#include "platform/text/sjis_literal.h"

namespace {

// Copies a C string into a std::string so Shift JIS literals and raw byte strings can be joined
// with + and compared as strings.
std::string MessageReadingSj(const char* text) { return text; }

// Every TEST_F below gets a fresh fixture object, so the MessageFixture state starts anew for each
// test.
class Reading : public testing::Test, public MessageFixture {};

TEST(SplitSpeaker, NamesAndSpokenText) {
  struct Case {
    const char* name;
    std::string text;
    bool hasSpeaker;
    std::string speaker;
    std::string spoken;
  };
  // The byte cases set the limit on a name: seven double-byte characters put the bracket at byte
  // 14 and still split, while one extra ASCII byte (15) or ten characters (20) make the line
  // narration. The "bracket first" case counts as a speaker with an empty name.
  const Case cases[] = {
      {"at-sign line", MessageReadingSj("＠太郎\nこんにちは"_sj), true, MessageReadingSj("太郎"_sj), MessageReadingSj("こんにちは"_sj)},
      {"at-sign alone", MessageReadingSj("＠太郎"_sj), true, MessageReadingSj("太郎"_sj), ""},
      {"bracket", MessageReadingSj("太郎「やあ」"_sj), true, MessageReadingSj("太郎"_sj), MessageReadingSj("「やあ」"_sj)},
      {"bracket first", MessageReadingSj("「やあ」"_sj), true, "", MessageReadingSj("「やあ」"_sj)},
      {"parenthesis", MessageReadingSj("花子（ふむ）"_sj), true, MessageReadingSj("花子"_sj), MessageReadingSj("（ふむ）"_sj)},
      {"bracket at byte 14", MessageReadingSj("あいうえおかき「"_sj), true, MessageReadingSj("あいうえおかき"_sj), MessageReadingSj("「"_sj)},
      {"bracket at byte 15", "a" + MessageReadingSj("あいうえおかき「"_sj), false, "", "a" + MessageReadingSj("あいうえおかき「"_sj)},
      {"bracket at byte 20", MessageReadingSj("あいうえおかきくけこ「"_sj), false, "", MessageReadingSj("あいうえおかきくけこ「"_sj)},
      {"narration", MessageReadingSj("ナレーション"_sj), false, "", MessageReadingSj("ナレーション"_sj)},
      // The trail byte of one character and the lead of the next spell the bracket: no match.
      {"bracket across characters", MessageReadingSj("\x88\x81\x75"), false, "", MessageReadingSj("\x88\x81\x75")},
  };
  for (const Case& c : cases) {
    const SpeakerSplit split = SplitSpeaker(c.text);
    EXPECT_EQ(split.hasSpeaker, c.hasSpeaker) << c.name;
    EXPECT_EQ(std::string(split.speaker), c.speaker) << c.name;
    EXPECT_EQ(std::string(split.spoken), c.spoken) << c.name;
  }
}

TEST(BacklogTextOf, TheNameStandsApartFromTheWords) {
  struct Case {
    const char* name;
    std::string message;
    std::string kept;
  };
  // An at-sign name with plain words keeps its line feed in the backlog, but one followed by a
  // bracket is joined straight to it. An at-sign name with no words keeps the trailing line feed
  // alone.
  const Case cases[] = {
      {"at-sign line", MessageReadingSj("＠レン\nおはよう。"_sj), MessageReadingSj("レン\nおはよう。"_sj)},
      {"at-sign line with a bracket", MessageReadingSj("＠レン\n「おはよう。」"_sj), MessageReadingSj("レン「おはよう。」"_sj)},
      {"bracket", MessageReadingSj("ミオ「おはよう。」"_sj), MessageReadingSj("ミオ「おはよう。」"_sj)},
      {"parenthesis", MessageReadingSj("ミオ（ねむい）"_sj), MessageReadingSj("ミオ（ねむい）"_sj)},
      {"bracket first", MessageReadingSj("「おはよう。」"_sj), MessageReadingSj("「おはよう。」"_sj)},
      {"narration", MessageReadingSj("朝の丘。"_sj), MessageReadingSj("朝の丘。"_sj)},
      {"at-sign alone", MessageReadingSj("＠レン"_sj), MessageReadingSj("レン\n"_sj)},
  };
  for (const Case& c : cases) EXPECT_EQ(BacklogTextOf(SplitSpeaker(c.message)), c.kept) << c.name;
}

TEST_F(Reading, AClickCompletesTheTextAndTheNextEndsThePage) {
  Load("太郎「あいうえおかきくけこ」\n\nA=1\n"_sj);
  run.Frame();
  EXPECT_EQ(Speaker(), MessageReadingSj("太郎"_sj));
  EXPECT_EQ(Spoken(), MessageReadingSj("「あいうえおかきくけこ」"_sj));
  EXPECT_FALSE(IsTextBoxDone(0));
  // The first click only finishes the reveal: A stays 0, and the prompt is not up yet in that
  // frame.
  run.Frame(1, Click());
  EXPECT_TRUE(IsTextBoxDone(0));
  EXPECT_EQ(Var("A"), 0);
  EXPECT_EQ(EngineState.presentation.message.prompt, 0);
  // The prompt shows one frame after the text becomes whole.
  run.Frame();
  EXPECT_EQ(EngineState.presentation.message.prompt, 1);
  // The second click ends the page, so A=1 runs and the prompt goes.
  run.Frame(1, Click());
  EXPECT_EQ(Var("A"), 1);
  EXPECT_EQ(EngineState.presentation.message.prompt, 0);
}

TEST_F(Reading, TheWheelEndsThePageOrOpensTheBacklog) {
  Config.effectsOn = false;
  Load("OPENWINDOW\nあ\n\nA=1\n"_sj);
  // With effects off, three frames are enough for the window to open and the text to be whole.
  run.Frame(3);
  ASSERT_TRUE(IsTextBoxDone(0));
  // Wheel up on a finished page opens the backlog instead of ending the page.
  run.Frame(1, Wheel(true));
  EXPECT_TRUE(BacklogOpen);
  EXPECT_EQ(Var("A"), 0);
  // While the backlog is open the script does not step; a right click closes it.
  run.Frame(1, RightClick());
  EXPECT_FALSE(BacklogOpen);
  // Wheel down on the finished page ends it.
  run.Frame(1, Wheel(false));
  EXPECT_EQ(Var("A"), 1);
}

TEST_F(Reading, ScriptAutoPlayIgnoresClicksAndWaitsForTheVoice) {
  // 9 bytes of text: 9 x 100 / (10 + 1) = 81 frames once the text is shown.
  Load("VOICEPREFIX \"太郎\", \"A0100\"\nAUTOPLAYON 10\n＠太郎\nあ\n\nA=1\n"_sj);
  run.Frame(1);
  EXPECT_EQ(AutoPlayCounter, 81);
  EXPECT_EQ(IsVoicePlaying(), 1);
  // Ninety frames of clicks leave the counter run out but the page still up, because the voice is
  // still playing.
  run.Frame(60, Click());
  run.Frame(30, Click());
  EXPECT_EQ(Var("A"), 0);
  EXPECT_LE(AutoPlayCounter, 0);
  // Once the voice stops, the next frame ends the page.
  StopVoice();
  run.Frame();
  EXPECT_EQ(Var("A"), 1);
}

TEST_F(Reading, ThePlayersAutoModeTakesClicksAndEndsPagesAtSpeed8) {
  Config.autoOn = true;
  Config.autoSpeed = 1000;
  Load("あいう\n\nA=1\n"_sj);
  // At speed 1000 the automatic end is far off, so it is the clicks that end the page: the
  // player's mode still takes them.
  run.Frame(3, Click());
  run.Frame(1, Click());
  EXPECT_EQ(Var("A"), 1);

  // At text speed 8 the reveal takes over 30 frames, and the automatic end follows it.
  Config.messageSpeed = 8;
  Config.autoSpeed = 99;  // 6 bytes x 100 / 100 = 6 frames
  // The box's reveal speed is set to match the new Config.messageSpeed before the script loads.
  SetTextBoxProgress(0, Config.messageSpeed);
  Load("あいう\n\nB=1\n"_sj);
  int frames = 0;
  // The loop stops at 200 frames, so a page that never ends fails the range checks instead of
  // hanging.
  while (Var("B") == 0 && frames < 200) {
    run.Frame();
    ++frames;
  }
  // The reveal of three glyphs at 0.8 units a frame, then the six frames of the automatic end.
  EXPECT_GT(frames, 25);
  EXPECT_LT(frames, 60);
}

// An automatic page end takes the same time at any frame rate: 100 / (wait + 1) sixtieths of a second
// a byte, counted from the first frame that shows the whole text and ended by the first frame that
// reaches that time.
TEST_F(Reading, AutomaticPageEndsTakeTheSameTimeAtAnyFrameRate) {
  struct Case {
    const char* name;
    const char* script;
    bool playerAuto;
    int revealFrames;  // before the text is whole: the frame of the message itself
    int sixtieths;
  };
  // Worked: six bytes at AUTOPLAYON's wait of 50 give 600 / 51 = 11 sixtieths, and the KEYWAIT
  // case at wait 99 gives 100 sixtieths.
  const Case cases[] = {
      {"AUTOPLAYON, a page of six bytes", "AUTOPLAYON\nあいう\n\nA=1\n"_sj, false, 1, 6 * 100 / 51},
      {"KEYWAIT in the player's automatic mode", "KEYWAIT\nA=1\n", true, 0, 100 * 100 / 100},
  };
  for (const Case& c : cases) {
    for (int fps : {60, 30}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(fps));
      // Every script variable is set back to 0 so Var("A") starts at 0 for each case and rate.
      for (ScriptSymbol& entry : EngineState.symbolTable) {
        if (entry.token == kTokenIdentifier) entry.value = 0;
      }
      // Script auto-play left on by the AUTOPLAYON case is cleared so it cannot carry into the
      // next run.
      EngineState.presentation.message.autoPlay = 0;
      Config.autoOn = c.playerAuto;
      Config.autoSpeed = 99;
      Config.messageSpeed = 99;  // shown whole at once
      SetTextBoxProgress(0, Config.messageSpeed);
      run.SetFps(fps);
      Load(c.script);
      int frames = 0;
      for (; frames < 1000 && Var("A") == 0; ++frames) run.Frame();
      // The time is rounded up to whole frames. For 11 sixtieths, 60 fps gives (660 + 59) / 60 =
      // 11 frames and 30 fps gives (330 + 59) / 60 = 6. For 100 sixtieths at 30 fps it is (3000 +
      // 59) / 60 = 50.
      EXPECT_EQ(frames - c.revealFrames, (c.sixtieths * fps + 59) / 60);
    }
  }
}

TEST_F(Reading, SkippingStopsAtTheFirstUnreadMessage) {
  // Clicking through this first script marks both messages as read.
  Load("あ\n\nい\n\nB=1\n"_sj);
  run.Frame(1);
  run.Frame(3, Click());
  run.Frame(3, Click());
  ASSERT_EQ(Var("B"), 1);
  // The same two messages, then one never read.
  Load("あ\n\nい\n\nう\n\nA=1\n"_sj);
  FrameInputState skip{};
  skip.skipKey = true;
  run.Frame(1, skip);
  EXPECT_EQ(std::string(FixedText(EngineState.messageText)), MessageReadingSj("あ"_sj));
  EXPECT_TRUE(CurrentTextRead);
  // Five skipping frames pass both read messages and stop on the unread third one.
  run.Frame(5, skip);
  EXPECT_EQ(std::string(FixedText(EngineState.messageText)), MessageReadingSj("う"_sj));
  EXPECT_FALSE(CurrentTextRead);
  EXPECT_EQ(Var("A"), 0);
  // Skipping never passes the unread message, so A stays 0.
  run.Frame(2, skip);
  EXPECT_EQ(Var("A"), 0);
}

TEST_F(Reading, ReadTextDrawnFaintOrWhole) {
  Load("あいうえお\n\nあいうえお\n\nGOTO L\nLABEL L\n"_sj);
  run.Frame(1);
  run.Frame(1, Click());
  run.Frame(1, Click());
  // With both read-text options on, a message already read shows at opacity 192 and whole in its
  // first frame.
  Config.readTextAlpha = true;
  Config.readTextFast = true;
  Load("あいうえお\n\n"_sj);
  run.Frame(1);
  EXPECT_EQ(TextBoxes[0].opacity, 192);
  EXPECT_TRUE(IsTextBoxDone(0));
}

TEST_F(Reading, VoicesOfPrefixesAndSingleVoices) {
  Load(MessageReadingSj("VOICEPREFIX \"太郎\", \"A0100\"\nVOICEPREFIX \"花子\", \"B0007\"\n"_sj) +
       MessageReadingSj("太郎「一」\n\n花子「二」\n\n太郎「三」\n\n"_sj) + MessageReadingSj("VOICEONCE \"v\"\nナレーション\n\n太郎「四」\n\n"_sj) +
       MessageReadingSj("太郎「五」\n\n"_sj));
  // Each prefix counter counts up on use: 太郎's third line is A0101. Narration has no voice.
  // VOICEONCE gives the next spoken line its own file without moving the counter, so 五 is A0102.
  const std::vector<std::string> expected = {"voice\\A0100.ogg", "voice\\B0007.ogg", "voice\\A0101.ogg", "",
                                             "voice\\v.ogg",     "voice\\A0102.ogg"};
  run.Frame(1);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(LastVoice(), expected[i]) << i;
    // Two clicks per message: one completes the reveal, the next ends the page.
    run.Frame(1, Click());
    run.Frame(1, Click());
  }
}

TEST_F(Reading, AnActorSwitchedOffOrSkippingPlaysNoVoice) {
  Config.actorVoiceOn[0] = false;  // actor 1: series A
  Load("VOICEPREFIX \"太郎\", \"A0100\"\nVOICEPREFIX \"花子\", \"B0007\"\n太郎「一」\n\n花子「二」\n\n"_sj);
  run.Frame(1);
  EXPECT_EQ(LastVoice(), "voice\\A0100.ogg");
  // The voice path is still worked out, but with the actor off no file is opened.
  EXPECT_FALSE(VoiceReader()->IsOpen());
  run.Frame(1, Click());
  run.Frame(1, Click());
  EXPECT_EQ(LastVoice(), "voice\\B0007.ogg");
  EXPECT_TRUE(VoiceReader()->IsOpen());
  // Only the A series belongs to the switched-off actor; a single voice and the Q series stay on.
  EXPECT_TRUE(ActorVoiceOn("voice\\v.ogg"));
  EXPECT_TRUE(ActorVoiceOn("voice\\Q0001.ogg"));
  EXPECT_FALSE(ActorVoiceOn("voice\\A0001.ogg"));
}

TEST_F(Reading, KeyWaitEndsAtOnceAfterAMovie) {
  Load("KEYWAIT\nA=1\nKEYWAIT\nB=1\n");
  EngineState.presentation.message.movie = 1;
  // With the movie flag set, the first KEYWAIT ends in the same frame and clears the flag; the
  // second waits for a click.
  run.Frame(1);
  EXPECT_EQ(Var("A"), 1);
  EXPECT_EQ(EngineState.presentation.message.movie, 0);
  run.Frame(3);
  EXPECT_EQ(Var("B"), 0);
  run.Frame(1, Click());
  EXPECT_EQ(Var("B"), 1);
}

TEST_F(Reading, TheWindowFadesInAndOutBy16AFrameAt60) {
  for (int fps : {60, 30}) {
    SCOPED_TRACE(fps);
    ScriptHarness harness;
    RegisterScriptCommands();
    harness.SetFps(fps);
    harness.Load(CrLf("OPENWINDOW\nKEYWAIT\nCLOSEWINDOW\nKEYWAIT\n"));
    // The step per frame is 16 at 60 fps and 32 at 30 fps. At 60 fps the opening runs 16, 32 …
    // 192, then is held at 200, which takes 13 frames; at 30 fps it runs 32 … 192 and then 200,
    // which takes 7 frames.
    const int step = 16 * 60 / fps;
    std::vector<int> opening;
    // The loop stops once the window reports open (state 1), and after 20 frames at most.
    for (int i = 0; i < 20 && EngineState.presentation.window.state != 1; ++i) {
      harness.Frame();
      opening.push_back(EngineState.presentation.window.opacity);
    }
    std::vector<int> expected;
    for (int o = step; o < 200; o += step) expected.push_back(o);
    expected.push_back(200);
    EXPECT_EQ(opening, expected);
    // The click ends the first KEYWAIT, and CLOSEWINDOW starts the fade out (state 3) with one
    // step taken in the same frame.
    harness.Frame(1, Click());
    EXPECT_EQ(EngineState.presentation.window.state, 3);
    EXPECT_EQ(EngineState.presentation.window.opacity, 200 - step);
    // At 60 fps, 12 more frames take 184 below zero, which is held at 0 and closes the window; at
    // 30 fps, 6 frames do the same from 168.
    harness.Frame(200 / step);
    EXPECT_EQ(EngineState.presentation.window.state, 0);
    EXPECT_EQ(EngineState.presentation.window.opacity, 0);
  }
}

TEST_F(Reading, ReturnToGameAsksAndLeavesTheReplay) {
  Load("GOSUB S\nA=1\nEND\nLABEL S\nSTARTSCENEREPLAY\nKEYWAIT\nB=1\nRETURN\n");
  run.Frame(1);
  ASSERT_TRUE(SceneReplay);
  ASSERT_EQ(EngineState.interpreter.gosubDepth, 1);
  // Answering No leaves the call open at depth 1.
  questions.SetAnswer(IDNO);
  ReturnToGame();
  ASSERT_EQ(questions.boxes().size(), 1u);
  EXPECT_EQ(questions.boxes()[0].text, MessageReadingSj("ゲームに戻りますか？"_sj));
  EXPECT_EQ(questions.boxes()[0].caption, MessageReadingSj("確認"_sj));
  EXPECT_EQ(questions.boxes()[0].flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(EngineState.interpreter.gosubDepth, 1);
  // Yes, through the frame: the right button on the hidden window.
  questions.SetAnswer(IDYES);
  WindowHidden = true;
  FrameInputState push{};
  push.rightHeld = true;
  // Answering Yes unwinds the GOSUB: the script goes on after it and runs A=1, and the line after
  // the KEYWAIT in the subroutine never runs.
  run.Frame(1, push);
  EXPECT_FALSE(WindowHidden);
  EXPECT_FALSE(SceneReplay);
  EXPECT_EQ(EngineState.interpreter.gosubDepth, 0);
  EXPECT_EQ(Var("A"), 1);
  EXPECT_EQ(Var("B"), 0);
  // With no call open nothing is asked.
  questions.Clear();
  ReturnToGame();
  EXPECT_TRUE(questions.boxes().empty());
}

TEST_F(Reading, ReturnToTitleAsksAndStartsAgain) {
  Config.effectsOn = false;
  Load("A=A+1\nOPENWINDOW\nLOOPSE 2, \"s.wav\"\nあ\n\n"_sj);
  run.Frame(1);
  ASSERT_EQ(Var("A"), 1);
  ASSERT_NE(SeChannel(2), nullptr);
  questions.SetAnswer(IDNO);
  // Answering No leaves the window open.
  ReturnToTitle();
  EXPECT_EQ(EngineState.presentation.window.state, 1);
  questions.SetAnswer(IDYES);
  // Answering Yes closes the window, frees the looping sound on channel 2 and hides box 0.
  ReturnToTitle();
  ASSERT_EQ(questions.boxes().size(), 2u);
  EXPECT_EQ(questions.boxes()[1].text, MessageReadingSj("本当にタイトルに戻りますか？"_sj));
  EXPECT_EQ(EngineState.presentation.window.state, 0);
  EXPECT_EQ(SeChannel(2), nullptr);
  EXPECT_FALSE(TextBoxes[0].visible);
  // The script starts again from its top. A becomes 2, so the restart keeps the variable's earlier
  // value.
  run.Frame(1);
  EXPECT_EQ(Var("A"), 2);
}

// A save taken during a message of two lines resumes at its first line: speaker, text and voice are
// those of the message, and the read marks stay where they were.
TEST_F(Reading, ASaveDuringAMessageResumesWithItsSpeakerAndVoice) {
  Load("VOICEPREFIX \"太郎\", \"A0100\"\n＠太郎\nこんにちは\n\nA=1\n"_sj);
  run.Frame(1);
  EXPECT_EQ(LastVoice(), "voice\\A0100.ogg");
  std::vector<int> read;
  for (int line = 0; line < 10; ++line) {
    if (IsLineRead(line)) read.push_back(line);
  }
  EXPECT_EQ(read, std::vector<int>{4});
  // The snapshot already holds the message's text from its first frame, before any click.
  EXPECT_EQ(std::string(FixedText(EngineStateSnapshot.messageText)), MessageReadingSj("こんにちは"_sj));
  run.Frame(1, Click());
  run.Frame(1, Click());
  ASSERT_EQ(Var("A"), 1);

  // The save is restored as a raw copy of the snapshot, followed by RestoreScriptLine, before the
  // next frame runs.
  std::memcpy(&EngineState, &EngineStateSnapshot, sizeof EngineState);
  RestoreScriptLine();
  // namePresent is cleared, so the speaker checked below is set again by the frame that resumes
  // the message.
  EngineState.presentation.message.namePresent = 0;
  run.Frame(1);
  EXPECT_EQ(Speaker(), MessageReadingSj("太郎"_sj));
  EXPECT_EQ(Spoken(), MessageReadingSj("こんにちは"_sj));
  EXPECT_EQ(LastVoice(), "voice\\A0100.ogg");
  // The read marks are the same as before the save was restored.
  for (int line = 0; line < 10; ++line) EXPECT_EQ(IsLineRead(line), line == 4) << line;
}

TEST_F(Reading, HostileTextNeitherCrashesNorOverruns) {
  std::string longName;
  for (int i = 0; i < 1000; ++i) longName += MessageReadingSj("あ"_sj);
  std::string script = MessageReadingSj("＠"_sj) + longName + "\n" + MessageReadingSj("い"_sj) + "\n\n";
  script += longName + MessageReadingSj("「う」"_sj) + "\n\n";
  script += "SELECT \"1\", \"2\", \"3\", \"4\", \"5\", \"6\"\n";
  script += "VOICEONCE \"" + std::string(255, 'A') + "\"\n";
  script += MessageReadingSj("太郎「え」"_sj) + "\n\n";
  script += "\x82\n\n";  // a lead byte without its trail byte
  script += "A=1\n";
  Load(script);
  run.Frame(1);
  // The thousand-character name (2000 bytes) is cut to 254 bytes, which is 127 whole characters.
  EXPECT_EQ(std::strlen(EngineState.presentation.message.speakerName), 254u);
  // Twelve clicks get through both messages, the six-way SELECT, the voiced line and the lone lead
  // byte.
  for (int i = 0; i < 12; ++i) run.Frame(1, Click());
  EXPECT_EQ(Var("A"), 1);
  // The six choices given leave ChoiceCount at kChoiceCount.
  EXPECT_EQ(ChoiceCount, kChoiceCount);
  // A voice path longer than the backlog's field is not kept there at all.
  for (int i = 0; i < Backlog.count; ++i) EXPECT_LT(std::strlen(Backlog.lines[i].voice), 32u);
}

TEST_F(Reading, GetSelectWaitsAndSaysWhyOnce) {
  Config.effectsOn = false;
  Load("OPENWINDOW\nSELECT \"yes\", \"no\"\nGETSELECT\nA=1\n");
  run.Frame(5, Click());
  EXPECT_EQ(ChoiceCount, 2);
  EXPECT_STREQ(Choices[1].text, "no");
  EXPECT_EQ(Var("A"), 0);
  // Five frames of waiting write one log line, not one a frame.
  EXPECT_EQ(run.Log().size(), 1u);
  // The backlog opens while it waits.
  run.Frame(1, Wheel(true));
  EXPECT_TRUE(BacklogOpen);
}

// At speed 0 nothing reveals by itself: the page is shown whole, so auto-play still ends it.
TEST_F(Reading, AtTextSpeedZeroThePageIsShownWhole) {
  Config.messageSpeed = 0;
  SetTextBoxProgress(0, 0);
  Load("AUTOPLAYON 0\nあいうえお\n\nA=1\n"_sj);
  run.Frame(1);
  EXPECT_TRUE(IsTextBoxDone(0));
  // Worked: 10 bytes × 100 / (0 + 1) = 1000 sixtieths, which 1100 frames cover at 60 frames a
  // second.
  run.Frame(1100);
  EXPECT_EQ(Var("A"), 1);
}

}  // namespace

namespace {

TEST_F(Reading, ReturnToGameWithAMissingFrameReportsItAndChangesNothing) {
  Load("GOSUB S\nEND\nLABEL S\nKEYWAIT\nRETURN\n");
  run.Frame(1);
  ASSERT_EQ(EngineState.interpreter.gosubDepth, 1);
  EngineState.interpreter.gosubDepth = 2;  // a depth whose frame was never made
  SceneReplay = true;
  questions.SetAnswer(IDYES);
  ReturnToGame();
  // The depth and the replay flag are left as they were, and the one log line names the depth as
  // GS:2.
  EXPECT_EQ(EngineState.interpreter.gosubDepth, 2);
  EXPECT_TRUE(SceneReplay);
  ASSERT_EQ(run.Log().size(), 1u);
  EXPECT_NE(run.Log()[0].find("GS:2"), std::string::npos);
}

TEST_F(Reading, VoicePrefixTableAndChoiceLimits) {
  std::string script;
  // Thirty-three prefixes are given, but only the first 32 are kept: s31 is in the table and s32
  // is nowhere.
  for (int i = 0; i < 33; ++i) script += "VOICEPREFIX \"s" + std::to_string(i) + "\", \"B0007\"\n";
  script += "VOICEPREFIX \"s3\", \"C0020\"\n";
  script += "SELECT \"" + std::string(1100, 'x') + "\"\n";
  Load(script);
  run.Frame(1);
  const VoicePrefix* prefixes = EngineState.presentation.message.voicePrefixes;
  EXPECT_STREQ(prefixes[31].speaker, "s31");
  for (int i = 0; i < kVoicePrefixCount; ++i) EXPECT_STRNE(prefixes[i].speaker, "s32");
  // The same speaker again takes its own entry, with the new series and counter.
  EXPECT_STREQ(prefixes[3].series, "C0020");
  // The counter comes from the new series, 20 for C0020, while the next entry keeps 7 from B0007.
  EXPECT_EQ(prefixes[3].counter, 20);
  EXPECT_EQ(prefixes[4].counter, 7);
  ASSERT_EQ(ChoiceCount, 1);
  // The 1100-byte choice text is kept as its first 1035 bytes.
  EXPECT_EQ(std::strlen(Choices[0].text), 1035u);
}

}  // namespace
