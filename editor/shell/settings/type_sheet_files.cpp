// The type sheet's colour and regular-expression keyword files: the dialogs, the messages and the
// pages' lists around the formats' plain readers and writers.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "editor/foundation/settings/shared_settings.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/shell/settings/color_file.h"
#include "editor/shell/settings/prop_common_files.h"
#include "editor/shell/settings/prop_types.h"
#include "editor/shell/settings/regex_keyword_file.h"
#include "editor/shell/settings/settings_file_export.h"
#include "editor/shell/settings/type_regex_page.h"
#include "platform/system/file.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {


// Copies an item's name up to its first NUL, but never past the end of the fixed szName field, so
// a name that fills the whole field without a terminator is still read only within the field.
std::string TypeSheetFilesItemName(const ColorItem& item) { return std::string(item.szName, strnlen(item.szName, sizeof item.szName)); }

// What an earlier colour file format gets told.
constexpr const char* kOldColorFileMessage =
    "色設定ファイルの形式が違います。古い形式はサポートされなくなりました。\n%s\n\n色設定Ver3では CI[番号] から C[名前] に変更されました。\n上記ファイルの設定内容を利用したい場合は、以下の修正を行ってからインポートしてください。\n\n・UR1.2.24.0 (00/12/04) 以降で使っていた場合は\n  (1) 一行目を Ver3 と書き換え、CI をすべて C に縮める\n  (2) (1)の後、番号を( )内の文字列に変更:\n      00(TXT), 01(RUL), 02(UND), 03(LNO), 04(MOD), 05(TAB), 06(ZEN), 07(CTL), 08(EOL),\n      09(RAP), 10(EOF), 11(FND), 12(KW1), 13(KW2), 14(CMT), 15(SQT), 16(WQT), 17(URL)\n\n・ur3β10 (00/09/28)～UR1.2.23.0 (00/11/29) で使っていた場合は\n  (3) (1)の後、00-12 までは(2)と同じ  13(CMT), 14(SQT), 15(WQT), 16(URL)\n\n・ur3β9 (00/09/26) 以前で使っていた場合は\n  (4) (1)の後、(2)と同様:\n      00(TXT), 01(LNO), 02(EOL), 03(TAB), 04(ZEN), 05(EOF), 06(KW1), 07(CMT), 08(SQT),\n      09(WQT), 10(UND), 11(RAP), 12(CTL), 13(URL), 14(FND), 15(MOD), 16(RUL)\n\n"_sj;

}  // namespace

// The path is zeroed first, so a refusal leaves it empty. A chosen path that would not fit with
// its terminator is refused: a path of exactly sizeof path bytes fails, one byte shorter fits. The
// copy leaves the terminator that the memset put there.
bool CPropTypes::ChooseSettingsFile(HWND hwndDlg, const char* pattern, bool save, char (&path)[kMaxPath]) {
  std::memset(path, 0, sizeof path);
  const std::optional<std::string> chosen = ChooseSettingsFilePath(m_hInstance, hwndDlg, m_pShareData, pattern, save);
  if (!chosen || chosen->size() >= sizeof path) return false;
  std::memcpy(path, chosen->c_str(), chosen->size());
  return true;
}

// ReadColorFile gets the file's bytes and a copy of the current colours. A cancelled choice or a
// failed file read returns false with nothing changed. Only a successful parse overwrites
// m_Types.Colors and redraws the page through SetColorData.
bool CPropTypes::ImportColors(HWND hwndDlg) {
  char path[kMaxPath];
  if (!ChooseSettingsFile(hwndDlg, "*.col", false, path)) return false;
  const std::optional<std::string> bytes = ReadImportFile(hwndDlg, path);
  if (!bytes) return false;
  ColorItemArray current;
  std::copy(m_Types.Colors, m_Types.Colors + kColorItemCount, current.begin());
  const std::optional<ColorItemArray> read = ReadColorFile(*bytes, current);
  if (!read) {
    // A parse failure shows the format message with the chosen path in its %s.
    ShowMessageBox(hwndDlg, MB_OK | MB_ICONSTOP, kEditorCaption, kOldColorFileMessage, path);
    return false;
  }
  std::copy(read->begin(), read->end(), m_Types.Colors);
  // The parsed array always has kColorItemCount items, so the count is set to the full number
  // whatever it was before.
  m_Types.nColorCount = kColorItemCount;
  SetColorData(hwndDlg);
  return true;
}

// Only the first kColorItemCount colours are written. The result is whatever ExportSettingsFile
// reports, and this function shows no message of its own.
bool CPropTypes::ExportColors(HWND hwndDlg) {
  char path[kMaxPath];
  if (!ChooseSettingsFile(hwndDlg, "*.col", true, path)) return false;
  ColorItemArray items;
  std::copy(m_Types.Colors, m_Types.Colors + kColorItemCount, items.begin());
  return ExportSettingsFile(hwndDlg, path, WriteColorFile(items));
}

// Each parsed entry becomes one row of (pattern, colour name), and the rows go to SetRegexRows.
// This returns true even when the file yields no entries.
bool CPropTypes::ImportRegexKeywords(HWND hwndDlg) {
  char path[kMaxPath];
  if (!ChooseSettingsFile(hwndDlg, "*.rkw", false, path)) return false;
  const std::optional<std::string> bytes = ReadImportFile(hwndDlg, path);
  if (!bytes) return false;
  const RegexKeywordFileContents contents = ReadRegexKeywordFile(*bytes, m_Types.Colors);
  std::vector<std::pair<std::string, std::string>> rows;
  for (const RegexKeywordFileEntry& entry : contents.entries) {
    // An index outside 0 .. kColorItemCount - 1, for example -1, gives the row an empty colour
    // name instead of reading past the array.
    const bool known = entry.colorIndex >= 0 && entry.colorIndex < kColorItemCount;
    rows.emplace_back(entry.pattern, known ? TypeSheetFilesItemName(m_Types.Colors[entry.colorIndex]) : std::string());
  }
  SetRegexRows(hwndDlg, rows);
  return true;
}

bool CPropTypes::ExportRegexKeywords(HWND hwndDlg) {
  char path[kMaxPath];
  if (!ChooseSettingsFile(hwndDlg, "*.rkw", true, path)) return false;
  std::vector<RegexKeywordFileRow> rows;
  for (const auto& [pattern, color] : RegexRows(hwndDlg)) {
    // The colour goes by its key; a name of no item goes as it stands.
    std::string text = color;
    // The search stops at the first item whose name matches, so when two items share a name the
    // lower index supplies the key.
    for (int i = 0; i < kColorItemCount; ++i) {
      if (TypeSheetFilesItemName(m_Types.Colors[i]) == color) {
        text = GetColorItemKey(i);
        break;
      }
    }
    rows.push_back({pattern, text});
  }
  // The confirmation with the path appears only after a successful write. A failed write returns
  // false without it.
  if (!ExportSettingsFile(hwndDlg, path, WriteRegexKeywordFile(rows))) return false;
  ShowMessageBox(hwndDlg, MB_OK | MB_ICONINFORMATION, kEditorCaption, "ファイルへエクスポートしました。\n\n%s"_sj, path);
  return true;
}
