// The toolkit's own texts in Japanese: not read under another locale unless the interface asks for
// them, then installed once.
#include "platform/window/toolkit_translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <gtest/gtest.h>
#include <thread>

#include "platform/window/gui_app.h"

namespace {

using platform::TranslationWhen;

// A text of the toolkit's file dialog, as the toolkit looks it up.
QString LookIn() { return QCoreApplication::translate("QFileDialog", "Look in:"); }

// The editor's start asking for it is checked with the editor's tests.
TEST(ToolkitTranslation, TheGuiThreadInstallsItOnceAndUnderAnotherLocaleOnlyWhenAlwaysAskedFor) {
  platform::EnsureGuiApp();
  bool off = true;
  std::thread([&] { off = platform::UseToolkitTranslation(TranslationWhen::kAlways); }).join();
  EXPECT_FALSE(off) << "only the GUI thread installs it";
  if (QLocale::system().language() != QLocale::Japanese && LookIn() == QLatin1String("Look in:")) {
    // Under another locale a program that asks only for the user's language stays in English.
    EXPECT_FALSE(platform::UseToolkitTranslation(TranslationWhen::kUnderJapaneseLocale));
    EXPECT_EQ(LookIn(), QLatin1String("Look in:"));
  }
  ASSERT_TRUE(platform::UseToolkitTranslation(TranslationWhen::kAlways)) << "qt6-translations-l10n is installed";
  EXPECT_NE(LookIn(), QLatin1String("Look in:"));
  bool japanese = false;
  for (const QChar c : LookIn()) japanese |= c.unicode() >= 0x3000;
  EXPECT_TRUE(japanese) << LookIn().toStdString();
  // Once is enough: the same answer for either request from now on.
  EXPECT_TRUE(platform::UseToolkitTranslation(TranslationWhen::kUnderJapaneseLocale));
}

}  // namespace
