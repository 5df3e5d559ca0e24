// A close request that comes while a script runs, even before its cancel dialog shows, waits for the
// script's end: a request of the script that pumps messages (a replace-all's cancel dialog, a load)
// must not close the window under it. The question about unsaved text comes once the script has
// stopped, over the text as the script left it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/foundation/settings/share_data.h"
#include "editor/script_macros/script_slot_fixture.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/timer.h"
#include "tests/editor/foundation/text/doc_text.h"

namespace {

class ScriptCloseHoldTest : public ScriptSlotFixture {
 protected:
  static std::string FoxText() {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "the quick brown fox jumps over the lazy dog\r\n";
    return text;
  }
  // Replaces over the whole text (its dialog pumps messages), then types.
  static constexpr char kScript[] =
      "ReplaceAll('fox','wolverine',0); GoFileTop(); for (var i=0;i<500;++i) InsText('y');";
};

HWND g_destroyed = nullptr;
void DestroyTick(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  platform::KillTimer(hwnd, id);
  platform::DestroyWindow(g_destroyed);
}

TEST_F(ScriptCloseHoldTest, ACloseRequestWaitsForTheScriptsEndAndTheQuestionFollowsIt) {
  struct Case {
    const char* name;
    UINT message;
  };
  const Case cases[] = {
      {"the close button or a quit signal", WM_CLOSE},
      {"the resident's request", MYWM_CLOSE},
      {"the session's end", WM_QUERYENDSESSION},
  };
  const std::string text = FoxText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = File("fox.txt", text);
    CEditWnd* w = MakeWithScript(kScript, path.c_str());
    ASSERT_NE(w, nullptr);
    const HWND frame = w->Window();
    CEditDoc& doc = w->Document();
    ASSERT_EQ(DocText(doc.m_cDocLineMgr), text);

    struct Question {
      std::string text;
      std::string document;  // the document's text when it was asked
    };
    std::vector<Question> asked;
    const platform::MessageBoxHook previous = platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
      asked.push_back({r.text, DocText(doc.m_cDocLineMgr)});
      return IDCANCEL;  // keeps the window
    });
    // The request waits in the queue, as one sent before the script started would.
    ASSERT_TRUE(platform::PostMessage(frame, c.message, 0, 0));
    RunSlot(frame);
    const std::string left = DocText(doc.m_cDocLineMgr);
    EXPECT_TRUE(platform::IsWindow(frame)) << "the window closed under the script";
    EXPECT_TRUE(asked.empty()) << "asked while the script ran";
    EXPECT_EQ(left.find("fox"), std::string::npos);
    EXPECT_NE(left.find("wolverine"), std::string::npos) << "the replace-all's changes are lost";

    Pump();
    Pump();
    platform::SetMessageBoxHook(previous);
    EXPECT_EQ(asked.size(), 1u) << "the request was not handed back once";
    if (!asked.empty()) {
      EXPECT_NE(asked[0].text.find("は変更されています。 閉じる前に保存しますか？"_sj), std::string::npos) << asked[0].text;
      EXPECT_TRUE(asked[0].document == left) << "the question came before the script's last change";
    }
    EXPECT_TRUE(platform::IsWindow(frame)) << "cancelled: the window stays";
    windows.clear();
    Pump();
  }
}

// Whatever else destroys the window while a script runs (here a timer met in the replace's pump),
// the script's later requests are not carried out on the document nobody sees any more.
TEST_F(ScriptCloseHoldTest, AWindowDestroyedUnderAScriptGetsNoMoreOfItsRequests) {
  const std::string text = FoxText();
  CEditWnd* w = MakeWithScript(kScript, File("fox.txt", text).c_str());
  ASSERT_NE(w, nullptr);
  const HWND frame = w->Window();
  g_destroyed = frame;
  ASSERT_TRUE(platform::SetTimer(frame, 4712, 1, DestroyTick));
  RunSlot(frame);
  g_destroyed = nullptr;
  EXPECT_FALSE(platform::IsWindow(frame));
  // The script types at the top of the text.
  EXPECT_EQ(DocText(w->Document().m_cDocLineMgr).substr(0, 4), "the ") << "typed into the destroyed window's document";
  EXPECT_TRUE(boxes.empty()) << "a script stopped with its window is no error: " << (boxes.empty() ? "" : boxes[0]);
}

}  // namespace
