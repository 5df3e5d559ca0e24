/*
 * Tests the recent-item lists that live inside the shared settings record. A CRecentList is bound
 * by a type number to one array and one count field of a SharedSettings. CRecentFileMenu and
 * CRecentFolderMenu reach the same record through a CShareData attached to it, so adding a file
 * also records its folder. Each test starts from the default record made in SetUp, so some lists
 * already hold default items. The tests cover binding, exact path comparison, eviction and
 * favourites, cutting of long texts, clamping of bad counts found in the record, and the texts of
 * popup menus captured by a recording drawer.
 */
#include "editor/foundation/settings/recent_list.h"

#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "editor/foundation/settings/recent_menus.h"
#include "editor/foundation/settings/share_data.h"
#include "platform/text/sjis_literal.h"
#include "scoped_named_objects.h"

namespace {

// Keeps each appended item's id, text and icon command and still appends it to the real menu, so a
// test can check both the captured texts and the menu's own item count. When iconsOn is false, the
// favourite mark shows up in the item text instead, as PopupTexts checks.
class RecordingDrawer : public IMenuDrawer {
 public:
  struct Item {
    UINT id;
    std::string text;
    int icon;
  };
  bool MyAppendMenu(HMENU menu, UINT flags, uintptr_t id, const char* text, bool, int iconCommand) override {
    items.push_back({static_cast<UINT>(id), text, iconCommand});
    return AppendMenu(menu, flags, id, text);
  }
  bool IsMenuIconOn() const override { return iconsOn; }
  std::vector<Item> items;
  bool iconsOn = true;
};

class RecentListTest : public ::testing::Test {
 protected:
  // The record is allocated on the heap because the offsets below reach past 1.7 MB. The names
  // member is declared first, so it is constructed before Attach uses its name.
  void SetUp() override {
    record = std::make_unique<SharedSettings>();
    CShareData::InitDefaults(*record);
    share.Attach(record.get(), names.c_str());
  }
  // Starts from kEmptyRecentFileRecord so every field not set here has the empty record's value.
  // strcpy does no length check, so the path must fit szPath.
  RecentFileRecord File(const char* path, int code = 0) {
    RecentFileRecord r = kEmptyRecentFileRecord;
    std::strcpy(r.szPath, path);
    r.nCharCode = code;
    return r;
  }
  // Same record as File, added to the menu at once; the result is AddRecord's acceptance.
  static bool AddFile(CRecentFileMenu& menu, const char* path, int code = 0) {
    RecentFileRecord r = kEmptyRecentFileRecord;
    std::strcpy(r.szPath, path);
    r.nCharCode = code;
    return menu.AddRecord(&r);
  }
  const ScopedNamedObjects names{"CShareData-test-recent"};
  std::unique_ptr<SharedSettings> record;
  CShareData share;
};

// Type numbers 0 to 8 each select one array and one count field. Comparing offsetof with fixed
// numbers pins the record layout, so a moved field fails here.
TEST_F(RecentListTest, BindingsPointAtTheRecordsArrays) {
  struct Case {
    int type;
    size_t array;
    size_t count;
    int capacity;
  } const cases[] = {
      {0, offsetof(SharedSettings, RecentFiles), offsetof(SharedSettings, nRecentFileCount), 36},
      {1, offsetof(SharedSettings, szRecentFolders), offsetof(SharedSettings, nRecentFolderCount), 36},
      {2, offsetof(SharedSettings, szSearchKeys), offsetof(SharedSettings, nSearchKeyCount), 30},
      {3, offsetof(SharedSettings, szReplaceKeys), offsetof(SharedSettings, nReplaceKeyCount), 30},
      {4, offsetof(SharedSettings, szGrepFiles), offsetof(SharedSettings, nGrepFileCount), 30},
      {5, offsetof(SharedSettings, szGrepFolders), offsetof(SharedSettings, nGrepFolderCount), 30},
      {6, offsetof(SharedSettings, szCmdArr), offsetof(SharedSettings, nCmdArrNum), 32},
      {7, offsetof(SharedSettings, EditWindowList), offsetof(SharedSettings, nEditWindowCount), 256},
      {8, offsetof(SharedSettings, szTagJumpKeywords), offsetof(SharedSettings, nTagJumpKeywordCount), 30},
  };
  // Indexed by type rather than by table position; the two agree only because the cases are listed
  // in type order.
  const std::vector<size_t> expectedArrays = {170636, 255780, 273504, 281308, 289112, 296916, 323044, 34396, 1754972};
  for (const Case& c : cases) {
    EXPECT_EQ(c.array, expectedArrays[c.type]) << c.type;
    CRecentList list;
    ASSERT_TRUE(list.BindToShareData(record.get(), c.type)) << c.type;
    // The capacity comes from the type alone, for example 36 for types 0 and 1 and 256 for type 7.
    EXPECT_EQ(list.GetCapacity(), c.capacity);
    // The count the list reads is the record's own int at that offset.
    auto* count = reinterpret_cast<int32_t*>(reinterpret_cast<char*>(record.get()) + c.count);
    *count = 1;
    // With the count set to 1, item 0 must be the address inside the record itself, which shows
    // the list reads the record in place. Setting the count back to 0 leaves the record as it was
    // for the next type.
    EXPECT_EQ(list.GetItem(0), reinterpret_cast<char*>(record.get()) + c.array) << c.type;
    *count = 0;
  }
  CRecentList list;
  // 9 is one past the last type, so it is refused, and so is a null record.
  EXPECT_FALSE(list.BindToShareData(record.get(), 9));
  EXPECT_FALSE(list.BindToShareData(nullptr, 0));
}

// "/w/B.txt" and "/w/b.txt" stay two entries. Adding "/w/a.txt" again keeps the count at 3, moves
// it to position 0 and stores the new record's fields, such as nY 77.
TEST_F(RecentListTest, PathsCompareExactlyAndReusedItemsMoveToTop) {
  CRecentFileMenu files(&share);
  ASSERT_TRUE(AddFile(files, "/w/a.txt"));
  ASSERT_TRUE(AddFile(files, "/w/B.txt"));
  ASSERT_TRUE(AddFile(files, "/w/b.txt"));  // another file on this system
  EXPECT_EQ(files.GetCount(), 3);
  RecentFileRecord r = File("/w/a.txt", 4);
  r.nY = 77;
  ASSERT_TRUE(files.AddRecord(&r));
  EXPECT_EQ(files.GetCount(), 3);
  RecentFileRecord out{};
  ASSERT_TRUE(files.GetRecord(0, &out));
  EXPECT_STREQ(out.szPath, "/w/a.txt");
  EXPECT_EQ(out.nY, 77);
  EXPECT_TRUE(files.GetRecordByPath("/w/B.txt", &out));
  // Lookup by path is case-sensitive, so the upper-case spelling finds nothing.
  EXPECT_FALSE(files.GetRecordByPath("/W/A.TXT", &out));
  // The folder went to the recent folders once.
  CRecentFolderMenu folders(&share);
  // Three files in the same folder add "/w/" only once.
  EXPECT_EQ(folders.List().GetCount(), 1);
  EXPECT_STREQ(folders.GetPath(0), "/w/");

  // Grep patterns still ignore case.
  CRecentList patterns;
  // Here the same pattern in another case replaces the earlier entry, and the later spelling is
  // the one kept at position 0.
  patterns.BindToShareData(record.get(), CRecentList::kGrepFiles);
  ASSERT_TRUE(patterns.AppendItem("*.CPP"));
  ASSERT_TRUE(patterns.AppendItem("*.cpp"));
  EXPECT_EQ(patterns.GetCount(), 2);  // "*.*" and the pattern
  EXPECT_STREQ(patterns.GetItem(0), "*.cpp");
}

// Search keys hold 30. Items go in newest first, so after "0" to "29" the item "0" sits at 29.
// "new" then goes to 0, "0" is dropped, and "1" moves to the last slot.
TEST_F(RecentListTest, FullListDropsTheLastNonFavourite) {
  CRecentList keys;
  keys.BindToShareData(record.get(), CRecentList::kSearchKeys);
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(keys.AppendItem(std::to_string(i).c_str()));
  ASSERT_TRUE(keys.AppendItem("new"));
  EXPECT_EQ(keys.GetCount(), 30);
  EXPECT_STREQ(keys.GetItem(0), "new");
  EXPECT_STREQ(keys.GetItem(29), "1");  // "0" fell off

  // Search keys have no favourites; recent folders do.
  EXPECT_FALSE(keys.SetFavorite(0, true));
  // The visible maximum is raised to the full capacity of 36 before the folder list is filled.
  CRecentList folders;
  folders.BindToShareData(record.get(), CRecentList::kRecentFolders);
  record->Common.nOPENFOLDERArrNum_MAX = 36;
  for (int i = 0; i < 36; ++i) {
    ASSERT_TRUE(folders.AppendItem(("/f" + std::to_string(i)).c_str()));
  }
  for (int i = 0; i < 36; ++i) folders.SetFavorite(i, true);
  // When all 36 entries are favourites, nothing can be dropped, so the append is refused and "/g"
  // is not stored.
  EXPECT_FALSE(folders.AppendItem("/g"));
  EXPECT_EQ(folders.FindItem("/g"), -1);
  // Clearing one favourite makes entry 20 the only one that can go, so the next append drops
  // exactly that text.
  folders.SetFavorite(20, false);
  const std::string dropped = folders.GetItem(20);
  EXPECT_TRUE(folders.AppendItem("/g"));
  EXPECT_EQ(folders.FindItem(dropped.c_str()), -1);
}

TEST_F(RecentListTest, FavouritesClimbIntoTheVisibleRange) {
  CRecentFolderMenu menu(&share);
  CRecentList& list = menu.List();
  // Each append goes to the top, so after ten appends "/d0" is at position 9.
  for (int i = 0; i < 10; ++i) list.AppendItem(("/d" + std::to_string(i)).c_str());
  // "/d0" is at position 9.
  ASSERT_STREQ(list.GetItem(9), "/d0");
  list.SetFavorite(9, true);
  // Moves the favourite into positions 0 to 4 and, as the later check shows, stores 5 as the
  // record's visible maximum for folders.
  ASSERT_TRUE(list.KeepFavoritesVisible(5));
  const int at = list.FindItem("/d0");
  EXPECT_LE(at, 4);
  EXPECT_TRUE(list.IsFavorite(at));
  // A later append must not push the favourite out of the visible range.
  list.AppendItem("/new");
  EXPECT_LE(list.FindItem("/d0"), 4);
  EXPECT_EQ(record->Common.nOPENFOLDERArrNum_MAX, 5);
  // 37 is above the capacity of 36 and -1 is below zero; both are refused.
  EXPECT_FALSE(list.KeepFavoritesVisible(37));
  EXPECT_FALSE(list.KeepFavoritesVisible(-1));
}

TEST_F(RecentListTest, PathsThatDoNotFitAreRefusedOtherTextsCutOnAWholeCharacter) {
  CRecentFolderMenu folders(&share);
  // "/" plus 259 characters makes 260 characters, one more than a path slot takes, so the whole
  // path is refused rather than cut. At 259 characters it is accepted.
  const std::string longPath = "/" + std::string(259, 'p');
  EXPECT_FALSE(folders.AddFolder(longPath.c_str()));
  EXPECT_EQ(folders.List().GetCount(), 0);
  EXPECT_TRUE(folders.AddFolder(longPath.substr(0, 259).c_str()));

  CRecentList keys;
  keys.BindToShareData(record.get(), CRecentList::kSearchKeys);
  // 258 single bytes plus a two-byte character make 260 bytes. A slot keeps at most 259, which
  // would split the character after its lead byte, so the text is cut to 258 bytes.
  std::string text(258, 'k');
  text += "漢"_sj;  // the double-byte character would straddle the slot's end
  ASSERT_TRUE(keys.AppendItem(text.c_str()));
  EXPECT_EQ(std::strlen(keys.GetItem(0)), 258u);
}

TEST_F(RecentListTest, HostileCountsAreClamped) {
  // The count is far above the capacity, and the visible maximum is negative.
  record->nRecentFolderCount = 9999;
  record->Common.nOPENFOLDERArrNum_MAX = -4;
  CRecentList list;
  // A visible maximum out of range refuses the binding...
  EXPECT_FALSE(list.BindToShareData(record.get(), CRecentList::kRecentFolders));
  record->Common.nOPENFOLDERArrNum_MAX = 3;
  // With a valid maximum, binding succeeds and the count is cut to the capacity of 36. The cut
  // value is also written back into the record.
  ASSERT_TRUE(list.BindToShareData(record.get(), CRecentList::kRecentFolders));
  // ...and a count beyond the capacity is cut back before anything walks it.
  EXPECT_EQ(list.GetCount(), 36);
  EXPECT_EQ(record->nRecentFolderCount, 36);
  // A negative count reads as 0, and item 0 is then null rather than a pointer into the array.
  record->nSearchKeyCount = -5;
  CRecentList keys;
  keys.BindToShareData(record.get(), CRecentList::kSearchKeys);
  EXPECT_EQ(keys.GetCount(), 0);
  EXPECT_EQ(keys.GetItem(0), nullptr);
}

TEST_F(RecentListTest, PopupTexts) {
  // Raises the visible maximum so all twelve files appear in the menu.
  record->Common.nMRUArrNum_MAX = 15;
  CRecentFileMenu files(&share);
  // Adding from 11 down to 0 leaves "/p/f0" first. File 1 gets an '&' in its path and file 2 gets
  // character code 4.
  for (int i = 11; i >= 0; --i) {
    std::string path = "/p/f" + std::to_string(i);
    if (i == 1) path = "/p/a&b";
    AddFile(files, path.c_str(), i == 2 ? 4 : 0);
  }
  files.List().SetFavorite(3, true);
  RecordingDrawer drawer;
  HMENU popup = files.CreatePopup(drawer);
  ASSERT_EQ(drawer.items.size(), 12u);
  // Items are numbered from 0 to 9 and then from A, as item 10 shows. Ids start at 11000.
  EXPECT_EQ(drawer.items[0].text, "&0 /p/f0");
  EXPECT_EQ(drawer.items[0].id, 11000u);
  // The '&' in the path is doubled so the menu shows it instead of treating it as an accelerator
  // marker.
  EXPECT_EQ(drawer.items[1].text, "&1 /p/a&&b");
  // Code 4 appends the suffix shown in the expected text.
  EXPECT_EQ(drawer.items[2].text, "&2 /p/f2  [UTF-8]");
  EXPECT_EQ(drawer.items[3].icon, 31113);
  EXPECT_EQ(drawer.items[10].text, "&A /p/f10");
  EXPECT_EQ(GetMenuItemCount(popup), 12);
  DestroyMenu(popup);

  drawer.items.clear();
  // With icons off, the favourite at position 3 is marked in its text instead.
  drawer.iconsOn = false;
  DestroyMenu(files.CreatePopup(drawer));
  EXPECT_EQ(drawer.items[3].text, std::string("&3 ") + "★ "_sj + "/p/f3");

  // A visible maximum of 0 shows nothing; the list keeps its items.
  record->Common.nOPENFOLDERArrNum_MAX = 0;
  // The single folder is the "/p/" recorded when the files were added. A visible maximum of 0
  // shows it in no menu but keeps it in the list.
  CRecentFolderMenu folders(&share);
  drawer.items.clear();
  HMENU empty = folders.CreatePopup(drawer);
  EXPECT_EQ(GetMenuItemCount(empty), 0);
  EXPECT_EQ(folders.List().GetCount(), 1);
  DestroyMenu(empty);
}

}  // namespace
