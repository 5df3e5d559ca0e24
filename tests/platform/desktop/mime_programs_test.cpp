// Whether the desktop has a program for a kind of file, from association files and desktop entries
// that the test writes into folders of its own.
#include "platform/desktop/mime_programs.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "env_scope.h"
#include "scoped_temp_dir.h"

namespace {

using platform::MimeAssociations;
using Ids = std::vector<std::string>;

// One parse case: the list text and the entries it should give for the type, in the order they
// appear in the text.
struct ListCase {
  const char* name;
  const char* text;
  Ids added;
  Ids removed;
};

// Every case is parsed for application/x-vrel-help; the group a line sits in decides whether it
// adds, removes or counts for nothing, and Default Applications entries count as added, ahead of
// Added Associations ones.
const ListCase kLists[] = {
    {"defaults and added ones, in order",
     "[Default Applications]\napplication/x-vrel-help=viewer.desktop\n"
     "[Added Associations]\napplication/x-vrel-help=other.desktop;third.desktop;\n",
     {"viewer.desktop", "other.desktop", "third.desktop"},
     {}},
    {"removed ones", "[Removed Associations]\napplication/x-vrel-help=viewer.desktop;\n", {}, {"viewer.desktop"}},
    {"another type is not this one", "[Added Associations]\napplication/x-vrel-help2=viewer.desktop\n", {}, {}},
    {"other groups and lines before any group count for nothing",
     "application/x-vrel-help=a.desktop\n[Other]\napplication/x-vrel-help=b.desktop\n",
     {},
     {}},
    {"blanks, CR LF, comments and empty items",
     "# a comment\r\n[Added Associations]\r\n  application/x-vrel-help = viewer.desktop ; ;other.desktop\r\n",
     {"viewer.desktop", "other.desktop"},
     {}},
    {"a broken group header ends the group", "[Added Associations\napplication/x-vrel-help=viewer.desktop\n", {}, {}},
};

// ReadMimeAssociations works on text alone, with no folders, so each case stands on its own.
TEST(ReadMimeAssociations, TheEntriesAListAddsAndRemovesForOneType) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.name);
    const MimeAssociations found = platform::ReadMimeAssociations(c.text, "application/x-vrel-help");
    EXPECT_EQ(found.added, c.added);
    EXPECT_EQ(found.removed, c.removed);
  }
}

TEST(ReadDesktopEntryTypes, TheTypesOfTheEntryUnlessItIsHidden) {
  // The types come from the MimeType line split on ';', with the trailing empty item dropped.
  EXPECT_EQ(platform::ReadDesktopEntryTypes("[Desktop Entry]\nName=Viewer\nMimeType=text/html;application/x-a;\n"),
            (Ids{"text/html", "application/x-a"}));
  // Hidden=true gives no types, even when it follows the MimeType line.
  EXPECT_EQ(platform::ReadDesktopEntryTypes("[Desktop Entry]\nMimeType=text/html;\nHidden=true\n"), Ids{});
  // Only the [Desktop Entry] group counts; an action group's MimeType is ignored.
  EXPECT_EQ(platform::ReadDesktopEntryTypes("[Desktop Action new]\nMimeType=text/html;\n"), Ids{});
}

// A desktop of the test's own: the user's and the system's folders under one temporary folder.
class DesktopFolders : public testing::Test {
 protected:
  // Points each XDG variable into the temporary folder so that no real user or system file is
  // read; folder must already be built here, which its earlier declaration ensures.
  DesktopFolders()
      : m_dataHome("XDG_DATA_HOME", folder.File("home/data").c_str()),
        m_dataDirs("XDG_DATA_DIRS", folder.File("system").c_str()),
        m_configHome("XDG_CONFIG_HOME", folder.File("home/config").c_str()),
        m_configDirs("XDG_CONFIG_DIRS", folder.File("etc").c_str()),
        m_desktop("XDG_CURRENT_DESKTOP", "X-Vrel:Other") {}

  // Writes a minimal application entry listing the types exactly as passed; callers add the
  // trailing ';' or leave it off.
  void Entry(const std::string& where, const std::string& types) {
    folder.Write(where, "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\nMimeType=" + types + "\n");
  }

  // Declared before the EnvScope members, so it is constructed first and its paths exist when they
  // are set.
  ScopedTempDir folder;

 private:
  EnvScope m_dataHome, m_dataDirs, m_configHome, m_configDirs, m_desktop;
};

constexpr const char* kHelp = "application/x-vrel-help";

TEST_F(DesktopFolders, NothingInstalledOpensNothing) {
  EXPECT_FALSE(platform::DesktopHasProgramForTypes({kHelp}));
  // An empty list of types finds no program either.
  EXPECT_FALSE(platform::DesktopHasProgramForTypes({}));
}

TEST_F(DesktopFolders, AnEntryThatNamesTheTypeOpensIt) {
  // Under system/applications, so it is found through XDG_DATA_DIRS.
  Entry("system/applications/viewer.desktop", std::string(kHelp) + ";");
  EXPECT_TRUE(platform::DesktopHasProgramForTypes({kHelp}));
  EXPECT_FALSE(platform::DesktopHasProgramForTypes({"application/x-vrel-other"}));
}

TEST_F(DesktopFolders, TheUsersHiddenEntryHidesTheSystemsOneOfTheSameId) {
  Entry("system/applications/viewer.desktop", kHelp);
  // The same id, viewer.desktop, in the user's data folder is found first; being hidden, it hides
  // the system's entry.
  folder.Write("home/data/applications/viewer.desktop", "[Desktop Entry]\nHidden=true\n");
  EXPECT_FALSE(platform::DesktopHasProgramForTypes({kHelp}));
}

TEST_F(DesktopFolders, AnEntryInASubfolderIsNamedWithADash) {
  // In the kde subfolder the id becomes kde-viewer.desktop; the entry names only text/plain, so
  // the list alone links it to the help type.
  Entry("system/applications/kde/viewer.desktop", "text/plain;");
  folder.Write("home/config/mimeapps.list", std::string("[Added Associations]\n") + kHelp + "=kde-viewer.desktop\n");
  EXPECT_TRUE(platform::DesktopHasProgramForTypes({kHelp}));
}

TEST_F(DesktopFolders, AListAddsOnlyAnInstalledEntry) {
  // A list that names an entry not installed adds nothing; once the entry exists, the list
  // associates it though the entry names another type.
  folder.Write("home/config/mimeapps.list", std::string("[Default Applications]\n") + kHelp + "=gone.desktop\n");
  EXPECT_FALSE(platform::DesktopHasProgramForTypes({kHelp}));
  Entry("system/applications/gone.desktop", "text/plain;");
  EXPECT_TRUE(platform::DesktopHasProgramForTypes({kHelp}));
}

TEST_F(DesktopFolders, TheUsersRemovalBeatsTheEntryAndTheSystemsList) {
  Entry("system/applications/viewer.desktop", kHelp);
  // The system list in etc adds the entry, while the user's desktop-specific list, named from the
  // first name in XDG_CURRENT_DESKTOP in lower case, removes it.
  folder.Write("etc/mimeapps.list", std::string("[Added Associations]\n") + kHelp + "=viewer.desktop\n");
  folder.Write("home/config/x-vrel-mimeapps.list",
               std::string("[Removed Associations]\n") + kHelp + "=viewer.desktop\n");
  EXPECT_FALSE(platform::DesktopHasProgramForTypes({kHelp}));
  // A list of higher precedence than the removal still adds it.
  folder.Write("home/config/mimeapps.list", std::string("[Added Associations]\n") + kHelp + "=viewer.desktop\n");
  EXPECT_FALSE(platform::DesktopHasProgramForTypes({kHelp})) << "the desktop's own list comes first";
  // Without the desktop-specific list, the add in the user's mimeapps.list takes effect.
  std::filesystem::remove(folder.File("home/config/x-vrel-mimeapps.list"));
  EXPECT_TRUE(platform::DesktopHasProgramForTypes({kHelp}));
}

TEST_F(DesktopFolders, AFileIsJudgedByItsTypeAndTheTypesItDerivesFromButNotByAnyBytes) {
  // The system's MIME database stays where it is found (its folders are searched for programs too,
  // and none of them takes an old help file).
  const std::string dirs = folder.File("system") + ":/usr/local/share:/usr/share";
  // The real system folders follow the test's own, so the shared MIME database is found to tell
  // each file's type.
  EnvScope systemToo("XDG_DATA_DIRS", dirs.c_str());
  Entry("home/data/applications/text.desktop", "text/plain;");
  Entry("home/data/applications/bytes.desktop", "application/octet-stream;");
  folder.Write("manual.html", "<html><body>help</body></html>");
  folder.Write("old.hlp", std::string("\x3f\x5f\x03\x00", 4));
  // manual.html is typed text/html, which derives from text/plain, so text.desktop counts.
  EXPECT_TRUE(platform::DesktopHasProgramFor(folder.File("manual.html"))) << "text/html is a text/plain";
  // application/octet-stream is not taken as a type every file derives from, so bytes.desktop does
  // not count for this file.
  EXPECT_FALSE(platform::DesktopHasProgramFor(folder.File("old.hlp")));
}

}  // namespace
