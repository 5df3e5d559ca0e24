// "バックアップ": whether and where backups go, how they are named, and a preview of the name's
// pattern in the free format the save reads (a folder part, then the name part).
#include <cstring>
#include <string>

#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/settings/prop_common_page.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

constexpr int kBackUp = 1076, kBackUpDialog = 1084;
constexpr int kTypeBak = 1078, kTypeDate = 1324, kTypeStamp = 1325, kTypeGenerations = 1090, kManyFiles = 1369;
// The order, year down to second, must match kDateMasks and the date parts in BackupPathPreview:
// year is 0x20 and second is 0x01.
constexpr int kDateBits[] = {1080, 1088, 1089, 1081, 1082, 1083};  // year, month, day, hour, minute, second
constexpr int kDateMasks[] = {0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
constexpr int kFolderOn = 1085, kFolder = 1086, kFolderBrowse = 1087, kFolderLabel = 1338, kDustBox = 1091;
constexpr int kAdvanced = 1506, kAdvancedPath = 1504, kAdvancedA = 1507, kAdvancedB = 1508;
constexpr int kGenerations = 1327, kGenerationsSpin = 1366, kGenerationsLabel = 1336;
// The date-source row, shown only in advanced mode.
constexpr int kAdvancedExtras[] = {1505, kAdvancedA, kAdvancedB, 1509};

// Check boxes mapped directly onto CommonSettings flags, filled by FillChecks and read back by
// ReadChecks.
constexpr CommonCheck kChecks[] = {
    {kBackUp, &CommonSettings::bBackUp},           {kBackUpDialog, &CommonSettings::bBackUpDialog},
    {kFolderOn, &CommonSettings::bBackUpFolder},   {kDustBox, &CommonSettings::bBackUpDustBox},
    {kAdvanced, &CommonSettings::bBackUpPathAdvanced},
};

void ShowAdvancedExtras(HWND page, bool show) {
  for (int id : kAdvancedExtras) ShowWindow(GetDlgItem(page, id), show ? SW_SHOW : SW_HIDE);
}

// There are three states. With backup off, every control is disabled. With advanced on, the naming
// controls are disabled and the path edit and date row are enabled. Otherwise each naming control
// follows the chosen type: "many files" only for .bak or generations, the count only for
// generations, and the date bits only for date or stamp.
void UpdateEnabling(HWND page) {
  const bool on = IsChecked(page, kBackUp);
  const std::initializer_list<int> naming = {kTypeBak, kTypeGenerations, kTypeDate, kTypeStamp, kManyFiles,
                                             kGenerationsSpin, kGenerationsLabel, kGenerations,
                                             kDateBits[0], kDateBits[1], kDateBits[2], kDateBits[3],
                                             kDateBits[4], kDateBits[5]};
  if (!on) {
    // The date-source row is not disabled here; it is hidden below instead.
    EnableControls(page, {kBackUpDialog, kFolderOn, kFolder, kFolderBrowse, kFolderLabel, kDustBox, kAdvanced,
                          kAdvancedPath},
                   false);
    EnableControls(page, naming, false);
    ShowAdvancedExtras(page, false);
    return;
  }
  EnableControls(page, {kBackUpDialog, kFolderOn, kDustBox, kAdvanced}, true);
  EnableControls(page, {kFolder, kFolderBrowse, kFolderLabel}, IsChecked(page, kFolderOn));
  if (IsChecked(page, kAdvanced)) {
    EnableControls(page, naming, false);
    EnableControls(page, {kAdvancedPath}, true);
    ShowAdvancedExtras(page, true);
    return;
  }
  EnableControls(page, {kTypeBak, kTypeGenerations, kTypeDate, kTypeStamp}, true);
  EnableControls(page, {kManyFiles}, IsChecked(page, kTypeBak) || IsChecked(page, kTypeGenerations));
  EnableControls(page, {kGenerationsLabel, kGenerations, kGenerationsSpin}, IsChecked(page, kTypeGenerations));
  const bool dated = IsChecked(page, kTypeDate) || IsChecked(page, kTypeStamp);
  for (int id : kDateBits) EnableControls(page, {id}, dated);
  EnableControls(page, {kAdvancedPath}, false);
  ShowAdvancedExtras(page, false);
}

// The type radios and "many files" combine into one code: date 2, stamp 4, generations 3 or 6 with
// many files, .bak 1 or 5 with many files. For example, generations with many files gives 6.
void Read(HWND page, CPropCommon& sheet) {
  CommonSettings& c = sheet.m_Common;
  ReadChecks(page, c, kChecks);
  const bool many = IsChecked(page, kManyFiles);
  if (IsChecked(page, kTypeDate)) {
    c.nBackUpType = 2;
  } else if (IsChecked(page, kTypeStamp)) {
    c.nBackUpType = 4;
  } else if (IsChecked(page, kTypeGenerations)) {
    c.nBackUpType = many ? 6 : 3;
  } else {
    c.nBackUpType = many ? 5 : 1;
  }
  // Starting from the stored bits keeps any bits outside the six masks (0x3F) as they were.
  int bits = c.bBackUpType2_Opt1;
  for (size_t i = 0; i < std::size(kDateBits); ++i)
    bits = IsChecked(page, kDateBits[i]) ? (bits | kDateMasks[i]) : (bits & ~kDateMasks[i]);
  c.bBackUpType2_Opt1 = bits;
  ReadText(page, kFolder, c.szBackUpFolder, 258);
  ReadText(page, kAdvancedPath, c.szBackUpPathAdvanced, 258);
  // 4 when the second radio is checked, 2 otherwise; Fill maps 4 back to that radio and any other
  // value to the first.
  c.bBackUpType2_Opt4 = IsChecked(page, kAdvancedB) ? 4 : 2;
  const int generations = PropCommonReadNumber(page, kGenerations, 1, 99);
  // The count replaces only the low 16 bits; for example, 0x00050003 with 10 becomes 0x0005000A.
  c.bBackUpType2_Opt2 = static_cast<int32_t>((static_cast<uint32_t>(c.bBackUpType2_Opt2) & 0xFFFF0000u) |
                                             static_cast<uint32_t>(generations));
}

}  // namespace

// Empty when backups are off.
std::string BackupPathPreview(const CommonSettings& c) {
  if (!c.bBackUp) return {};
  std::string path;
  // The "./" or trash prefix is added only when no backup folder is chosen; with a folder the
  // preview starts directly with the name part.
  if (!c.bBackUpFolder) path = c.bBackUpDustBox ? "(ゴミ箱)/"_sj : "./";
  switch (c.nBackUpType) {
    case 1:
      return path + "$0.bak";
    case 3:
      return path + "$0.b??";
    case 5:
      return path + "$0.*.bak";
    case 6:
      return path + "$0.*.b??";
    case 2:
    // The name part is "$0_" followed by the checked parts in year-to-second order and ".*"; for
    // example, year, month and day (0x38) give "./$0_%Y%m%d.*".
    case 4: {
      path += "$0_";
      static constexpr const char* kParts[] = {"%Y", "%m", "%d", "%H", "%M", "%S"};
      for (size_t i = 0; i < std::size(kDateMasks); ++i)
        if (c.bBackUpType2_Opt1 & kDateMasks[i]) path += kParts[i];
      return path + ".*";
    }
    // An unknown type previews only the prefix.
    default:
      return path;
  }
}

namespace {

// In non-advanced mode the preview is stored as the advanced path itself, so that field mirrors
// the name pattern.
void ShowPreview(HWND page, CommonSettings& c) {
  if (c.bBackUpPathAdvanced) return;
  const std::string preview = BackupPathPreview(c);
  // Zero-filling, then copying at most the size minus one, keeps the field terminated when the
  // preview is longer.
  std::memset(c.szBackUpPathAdvanced, 0, sizeof c.szBackUpPathAdvanced);
  std::memcpy(c.szBackUpPathAdvanced, preview.data(), std::min(preview.size(), sizeof c.szBackUpPathAdvanced - 1));
  SetDlgItemText(page, kAdvancedPath, c.szBackUpPathAdvanced);
}

// Types 5 and any unknown value show as .bak; the next Read then stores 1 or 5.
void Fill(HWND page, CPropCommon& sheet) {
  CommonSettings& c = sheet.m_Common;
  FillChecks(page, c, kChecks);
  switch (c.nBackUpType) {
    case 2:
      SetChecked(page, kTypeDate, true);
      break;
    case 3:
    case 6:
      SetChecked(page, kTypeGenerations, true);
      break;
    case 4:
      SetChecked(page, kTypeStamp, true);
      break;
    default:
      SetChecked(page, kTypeBak, true);
  }
  // For example, type 6 checks the generations radio and "many files".
  SetChecked(page, kManyFiles, c.nBackUpType == 5 || c.nBackUpType == 6);
  for (size_t i = 0; i < std::size(kDateBits); ++i)
    SetChecked(page, kDateBits[i], (c.bBackUpType2_Opt1 & kDateMasks[i]) != 0);
  FillText(page, kFolder, c.szBackUpFolder, 258);
  FillText(page, kAdvancedPath, c.szBackUpPathAdvanced, 258);
  SetChecked(page, c.bBackUpType2_Opt4 == 4 ? kAdvancedB : kAdvancedA, true);
  // Only the low 16 bits of the field are shown, matching what Read replaces.
  SetDlgItemInt(page, kGenerations, static_cast<UINT>(c.bBackUpType2_Opt2 & 0xFFFF), 0);
  // The preview is written before UpdateEnabling so the path edit already holds it when it is
  // enabled.
  ShowPreview(page, c);
  UpdateEnabling(page);
}

// An edit in the folder box updates only the folder and the preview, without rereading the whole
// page.
void Command(HWND page, CPropCommon& sheet, int id, int code) {
  CommonSettings& c = sheet.m_Common;
  if (code == EN_CHANGE && id == kFolder) {
    ReadText(page, kFolder, c.szBackUpFolder, 258);
    ShowPreview(page, c);
    return;
  }
  // Every other button click rereads the whole page into the copy, then refreshes the preview and
  // the enabling.
  if (code != BN_CLICKED) return;
  if (id == kFolderBrowse) {
    char start[kMaxPath] = {};
    GetDlgItemText(page, kFolder, start, sizeof start);
    std::string folder;
    // The chosen folder is taken only when it is shorter than the field minus one byte; a longer
    // one leaves the field as it was.
    if (SelectFolderDialog(page, "バックアップを作成するフォルダを選んでください"_sj, start, folder) &&
        folder.size() < sizeof c.szBackUpFolder - 1) {
      std::memset(c.szBackUpFolder, 0, sizeof c.szBackUpFolder);
      std::memcpy(c.szBackUpFolder, folder.data(), folder.size());
      SetDlgItemText(page, kFolder, c.szBackUpFolder);
    }
  }
  // This runs after a browse too, so the folder just put in the edit is read again with the rest.
  Read(page, sheet);
  ShowPreview(page, c);
  UpdateEnabling(page);
}

}  // namespace

// The template id 5112 matches this page's entry in the common sheet's page table.
void RegisterPropCommonBackupTemplate() {
  RegisterDialogTemplate(5112, [](DialogBuilder& b) {
    b.Caption("バックアップ"_sj);
    b.Row([&] {
      b.CheckBox(kBackUp, "バックアップの作成(&B)"_sj);
      b.CheckBox(kBackUpDialog, "作成前に確認(&C)"_sj);
    });
    b.Group(-1, "ファイル名"_sj, [&] {
      b.Row([&] {
        // NewGroup starts a radio group, so the four type radios exclude one another.
        b.RadioButton(kTypeBak, "拡張子を.bakに(&K)"_sj).NewGroup();
        b.RadioButton(kTypeDate, "日付と時刻(&D)"_sj);
        b.RadioButton(kTypeStamp, "前回の保存日時(&T)"_sj);
        b.RadioButton(kTypeGenerations, "世代(&G)"_sj);
      });
      b.Row([&] {
        b.CheckBox(kManyFiles, "複数作成(&N)"_sj);
        b.StaticText(kGenerationsLabel, "世代数:"_sj);
        b.Edit(kGenerations).Width(3);
        b.UpDown(kGenerationsSpin);
      });
      b.Row([&] {
        b.CheckBox(kDateBits[0], "年"_sj);
        b.CheckBox(kDateBits[1], "月"_sj);
        b.CheckBox(kDateBits[2], "日"_sj);
        b.CheckBox(kDateBits[3], "時"_sj);
        b.CheckBox(kDateBits[4], "分"_sj);
        b.CheckBox(kDateBits[5], "秒"_sj);
      });
    });
    b.Row([&] {
      b.CheckBox(kFolderOn, "指定フォルダに作成(&F)"_sj);
      b.StaticText(kFolderLabel, "フォルダ:"_sj);
      b.Edit(kFolder).Width(30);
      b.PushButton(kFolderBrowse, "参照(&R)..."_sj);
    });
    b.CheckBox(kDustBox, "ゴミ箱に作成(&U)"_sj);
    b.Row([&] {
      b.CheckBox(kAdvanced, "詳細設定(&A)"_sj);
      b.Edit(kAdvancedPath).Width(40);
    });
    b.Row([&] {
      b.StaticText(1505, "日時:"_sj);
      // A separate group keeps the date-source radios from clearing the type radios.
      b.RadioButton(kAdvancedA, "作成日時"_sj).NewGroup();
      b.RadioButton(kAdvancedB, "更新日時"_sj);
      b.StaticText(1509, "").NoPrefix();
    });
  });
}

INT_PTR PropCommonBackupProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  static constexpr CommonNumber kNoNumbers[] = {{kGenerations, &CommonSettings::bBackUpType2_Opt2, 1, 99}};
  static constexpr int kSpins[] = {kGenerationsSpin};
  // The handlers and the number and spin tables are bundled into one constant that OptionPageProc
  // receives with each message.
  static constexpr OptionPage kOption{4, Fill, Read, Command, kNoNumbers, kSpins};
  return OptionPageProc(kOption, page, message, wParam, lParam);
}
