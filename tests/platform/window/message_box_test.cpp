// The toolkit's dialog behind MessageBox, answered from inside its own event loop the way a
// person would answer it: by reading its buttons and pressing one.
#include "platform/window/message_box.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/gui_app.h"
#include "platform/window/modal_watch.h"
#include "platform/window/window.h"
#include "tests/pump_messages.h"

namespace {

using namespace platform;

struct Shown {
  std::vector<std::string> labels;  // Shift-JIS, sorted: the desktop's convention orders them
  std::string defaultLabel;
};

// Takes away, five seconds on, every box still up, so that a box nothing ends fails the test
// instead of hanging it; says whether it had to.
class BoxRescue {
 public:
  BoxRescue() {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      m_rescued = true;
      while (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->reject();
    });
    m_timer.start(5000);
  }
  BoxRescue(const BoxRescue&) = delete;
  BoxRescue& operator=(const BoxRescue&) = delete;
  bool Rescued() const { return m_rescued; }

 private:
  QTimer m_timer;
  bool m_rescued = false;
};

// Shows the dialog; once it is up, reads it and presses the button with that label (or, with an
// empty label, closes the box without one).
int ShowAndPress(UINT flags, const std::string& press, Shown* shown) {
  QTimer::singleShot(0, [press, shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QAbstractButton* target = nullptr;
    for (QAbstractButton* b : box->buttons()) {
      const std::string label = Utf8ToSjis(b->text().toStdString());
      shown->labels.push_back(label);
      if (label == press) target = b;
    }
    std::sort(shown->labels.begin(), shown->labels.end());
    if (box->defaultButton()) shown->defaultLabel = Utf8ToSjis(box->defaultButton()->text().toStdString());
    if (target) {
      target->click();
    } else {
      box->reject();
    }
  });
  return ShowMessageDialog(MessageBoxRequest{nullptr, "本文"_sj, "見出し"_sj, flags});
}

TEST(MessageDialog, ButtonsReadInJapaneseAndAnswerWithTheirIds) {
  const std::string ok = "OK", cancel = "キャンセル"_sj, yes = "はい(&Y)"_sj, no = "いいえ(&N)"_sj;
  const std::string abort = "中止(&A)"_sj, retry = "再試行(&R)"_sj, ignore = "無視(&I)"_sj;
  struct Case {
    const char* name;
    UINT flags;
    std::vector<std::string> labels;
    std::string defaultLabel;
    std::string press;  // empty: closed without a button
    int answer;
  } cases[] = {
      {"ok", MB_OK, {ok}, ok, ok, IDOK},
      {"ok closed", MB_OK | MB_ICONHAND, {ok}, ok, "", IDOK},
      {"ok cancel", MB_OKCANCEL, {ok, cancel}, ok, cancel, IDCANCEL},
      {"yes no", MB_YESNO | MB_ICONQUESTION, {yes, no}, yes, yes, IDYES},
      {"yes no, second default", MB_YESNO | MB_DEFBUTTON2 | MB_TOPMOST, {yes, no}, no, no, IDNO},
      {"yes no closed", MB_YESNO, {yes, no}, yes, "", IDNO},
      {"yes no cancel closed", MB_YESNOCANCEL, {yes, no, cancel}, yes, "", IDCANCEL},
      {"retry cancel", MB_RETRYCANCEL, {retry, cancel}, retry, retry, IDRETRY},
      {"abort retry ignore", MB_ABORTRETRYIGNORE, {abort, retry, ignore}, abort, ignore, IDIGNORE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown shown;
    EXPECT_EQ(ShowAndPress(c.flags, c.press, &shown), c.answer);
    std::vector<std::string> labels = c.labels;
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(shown.labels, labels);
    EXPECT_EQ(shown.defaultLabel, c.defaultLabel);
  }
}

void Key(QWidget* target, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r"));
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

// A person who Tabs to another button and presses Enter gets that button, not the default one.
TEST(MessageDialog, EnterPressesTheButtonTabbedTo) {
  const std::string ok = "OK", cancel = "キャンセル"_sj, yes = "はい(&Y)"_sj, no = "いいえ(&N)"_sj;
  struct Case {
    const char* name;
    UINT flags;
    std::string target;
    int answer;
  } cases[] = {
      {"ok cancel, to cancel", MB_OKCANCEL | MB_ICONQUESTION, cancel, IDCANCEL},
      {"ok cancel with cancel default, to ok", MB_OKCANCEL | MB_DEFBUTTON2, ok, IDOK},
      {"yes no cancel, to no", MB_YESNOCANCEL, no, IDNO},
      {"yes no cancel, to cancel", MB_YESNOCANCEL, cancel, IDCANCEL},
      {"yes no, staying on yes", MB_YESNO, yes, IDYES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool reached = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (int tabs = 0; tabs < 8 && !reached; ++tabs) {
        QWidget* focus = box->focusWidget();
        auto* button = qobject_cast<QAbstractButton*>(focus);
        if (button && Utf8ToSjis(button->text().toStdString()) == c.target) {
          reached = true;
          Key(focus, Qt::Key_Return);
          return;
        }
        Key(focus ? focus : box, Qt::Key_Tab);
      }
      box->reject();
    });
    EXPECT_EQ(ShowMessageDialog(MessageBoxRequest{nullptr, "本文"_sj, "見出し"_sj, c.flags}), c.answer);
    EXPECT_TRUE(reached) << "Tab never reached the button";
  }
}

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeOwner(int x, int y, int width, int height) {
  static const bool registered = [] {
    WNDCLASSEX wc;
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "MessageBoxOwnerTestClass";
    return RegisterClassEx(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowEx(0, "MessageBoxOwnerTestClass", "owner", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, x, y, width,
                        height, nullptr, nullptr, nullptr, nullptr);
}

// A box opens centred on its owner window, not on the screen; an owner that goes while the box
// waits takes the box with it and the wait ends.
TEST(MessageDialog, ABoxOpensCentredOnItsOwnerWindow) {
  EnsureGuiApp();
  const HWND owner = MakeOwner(330, 240, 440, 330);
  ASSERT_NE(owner, nullptr);
  Pump();
  RECT frame{};
  GetWindowRect(owner, &frame);
  const QPoint ownerCentre((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
  QRect shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->frameGeometry();
    box->reject();
  });
  EXPECT_EQ(ShowMessageDialog(MessageBoxRequest{owner, "本文"_sj, "上書き保存の確認"_sj, MB_OKCANCEL}), IDCANCEL);
  EXPECT_NEAR(shown.center().x(), ownerCentre.x(), 2) << "owner " << ownerCentre.x() << "," << ownerCentre.y();
  EXPECT_NEAR(shown.center().y(), ownerCentre.y(), 2);

  // A box the owner did not take with it is taken away after a while, so that the test fails, not hangs.
  const BoxRescue rescue;
  QTimer::singleShot(0, [&] { DestroyWindow(owner); });
  EXPECT_EQ(ShowMessageDialog(MessageBoxRequest{owner, "本文"_sj, "見出し"_sj, MB_YESNO}), IDNO);
  EXPECT_FALSE(rescue.Rescued()) << "the box outlived its owner";
  EXPECT_FALSE(IsWindow(owner));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A quit that must not wait on a person ends the boxes that are up, nested ones included, each
// answering as its close button would.
TEST(MessageDialog, EndedBoxesAnswerAsTheirCloseButton) {
  struct Case {
    const char* name;
    UINT flags;
    int answer;
  } cases[] = {
      {"ok", MB_OK, IDOK},
      {"ok cancel", MB_OKCANCEL, IDCANCEL},
      {"yes no", MB_YESNO, IDNO},
      {"yes no cancel", MB_YESNOCANCEL, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int inner = 0;
    // Boxes that were not ended are taken away after a while, so that the test fails, not hangs.
    const BoxRescue rescue;
    QTimer::singleShot(0, [&] {
      // A second box over the first, then both are ended from the second's wait.
      QTimer::singleShot(0, [] { EndMessageBoxes(); });
      inner = ShowMessageDialog(MessageBoxRequest{nullptr, "中"_sj, "見出し"_sj, MB_OK});
    });
    EXPECT_EQ(ShowMessageDialog(MessageBoxRequest{nullptr, "本文"_sj, "見出し"_sj, c.flags}), c.answer);
    EXPECT_EQ(inner, IDOK);
    EXPECT_FALSE(rescue.Rescued()) << "the boxes waited on";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  EndMessageBoxes();  // none is up: nothing happens
}

// A box or a modal dialog is a wait on a person: the watch hears of each before it shows, with the
// tests' hook answering or not, and no more once it is removed.
TEST(MessageDialog, TheModalWatchHearsOfEveryBox) {
  int seen = 0;
  int seenInHook = -1;
  const MessageBoxHook previous = SetMessageBoxHook([&](const MessageBoxRequest&) {
    seenInHook = seen;
    return IDOK;
  });
  {
    const ScopedModalWatch watch([&] { ++seen; });
    EXPECT_EQ(MessageBox(nullptr, "本文"_sj, "見出し"_sj, MB_OK), IDOK);
    EXPECT_EQ(seenInHook, 1) << "the watch comes before the box";
    MessageBox(nullptr, "本文"_sj, "見出し"_sj, MB_OK);
    EXPECT_EQ(seen, 2);
  }
  MessageBox(nullptr, "本文"_sj, "見出し"_sj, MB_OK);
  EXPECT_EQ(seen, 2) << "the watch is gone with its scope";
  SetMessageBoxHook(previous);
}

}  // namespace
