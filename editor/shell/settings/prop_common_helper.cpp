// "支援": the outside help files, the keyword help font, completion keys and the Migemo library.
#include <cstring>
#include <string>

#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/settings/prop_common_files.h"
#include "editor/shell/settings/prop_common_page.h"
#include "platform/dialog/font_dialog.h"
#include "platform/system/path.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

// Each path edit has its own browse button. The keyword font id is a button with no edit of its
// own.
constexpr int kExtHelp = 1086, kExtHelpBrowse = 1096;
constexpr int kExtHtmlHelp = 1087, kExtHtmlHelpBrowse = 1097;
constexpr int kKeywordFont = 1098;
constexpr int kMigemoDll = 1088, kMigemoDllBrowse = 1099;
constexpr int kMigemoDict = 1089, kMigemoDictBrowse = 1100;

constexpr CommonCheck kPropCommonHelperChecks[] = {
    {1292, &CommonSettings::bHtmlHelpIsSingle},
    {1313, &CommonSettings::bHokanKey_RETURN},
    {1314, &CommonSettings::bHokanKey_TAB},
    {1315, &CommonSettings::bHokanKey_RIGHT},
};

void PropCommonHelperFill(HWND page, CPropCommon& sheet) {
  const CommonSettings& c = sheet.m_Common;
  // Each path uses kMaxPath - 1 as its limit, and Read uses the same limit.
  FillText(page, kExtHelp, c.szExtHelp, kMaxPath - 1);
  FillText(page, kExtHtmlHelp, c.szExtHtmlHelp, kMaxPath - 1);
  FillChecks(page, c, kPropCommonHelperChecks);
  FillText(page, kMigemoDll, c.szMigemoDll, kMaxPath - 1);
  FillText(page, kMigemoDict, c.szMigemoDict, kMaxPath - 1);
}

void PropCommonHelperRead(HWND page, CPropCommon& sheet) {
  CommonSettings& c = sheet.m_Common;
  ReadText(page, kExtHelp, c.szExtHelp, kMaxPath - 1);
  ReadText(page, kExtHtmlHelp, c.szExtHtmlHelp, kMaxPath - 1);
  ReadChecks(page, c, kPropCommonHelperChecks);
  ReadText(page, kMigemoDll, c.szMigemoDll, kMaxPath - 1);
  ReadText(page, kMigemoDict, c.szMigemoDict, kMaxPath - 1);
}

// Writes a chosen folder into a kMaxPath-byte field and into its edit. A value of kMaxPath bytes
// or more is dropped rather than cut, so no shortened path is stored. The field is zeroed first,
// so no bytes of a longer old path remain after the new one.
void Store(HWND page, int id, char* field, const std::string& value) {
  if (value.size() >= static_cast<size_t>(kMaxPath)) return;
  std::memset(field, 0, kMaxPath);
  std::memcpy(field, value.data(), value.size());
  SetDlgItemText(page, id, field);
}

void BrowseFile(HWND page, CPropCommon& sheet, int id, char* field, const char* pattern) {
  ChooseFileIntoField(sheet.m_hInstance, page, id, field, pattern);
}

void PropCommonHelperCommand(HWND page, CPropCommon& sheet, int id, int code) {
  if (code != BN_CLICKED) return;
  // Each button first reads the page, so the copy's fields match the edits before a browse or the
  // font choice writes into one of them.
  PropCommonHelperRead(page, sheet);
  CommonSettings& c = sheet.m_Common;
  switch (id) {
    case kExtHelpBrowse:
      BrowseFile(page, sheet, kExtHelp, c.szExtHelp, "*.hlp");
      break;
    case kExtHtmlHelpBrowse:
      BrowseFile(page, sheet, kExtHtmlHelp, c.szExtHtmlHelp, "*.chm;*.col");
      break;
    case kMigemoDllBrowse:
      // Shared libraries carry their version after ".so".
      BrowseFile(page, sheet, kMigemoDll, c.szMigemoDll, "*.so*");
      break;
    case kMigemoDictBrowse: {
      // The folder chooser starts at the current dictionary folder, or at the working directory
      // when no folder is set.
      std::string start = c.szMigemoDict;
      if (start.empty()) CurrentDirectory(start);
      std::string folder;
      // Only a confirmed choice is stored, and it passes through Store's length check.
      if (SelectFolderDialog(page, "検索するフォルダを選んでください"_sj, start.c_str(), folder))
        Store(page, kMigemoDict, c.szMigemoDict, folder);
      break;
    }
    case kKeywordFont: {
      // Works on a local copy of the font. CF_INITTOLOGFONTSTRUCT starts the dialog from the
      // current font, and khlf changes only when the dialog returns nonzero.
      LOGFONT font = c.khlf;
      CHOOSEFONT choose;
      choose.lStructSize = sizeof choose;
      choose.hwndOwner = page;
      choose.lpLogFont = &font;
      choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
      if (ChooseFont(&choose)) c.khlf = font;
      break;
    }
  }
}

}  // namespace

void RegisterPropCommonHelperTemplate() {
  RegisterDialogTemplate(5105, [](DialogBuilder& b) {
    b.Caption("支援"_sj);
    b.Group(-1, "外部ヘルプ"_sj, [&] {
      b.Row([&] {
        b.Edit(kExtHelp).Width(40);
        b.PushButton(kExtHelpBrowse, "参照(&B)..."_sj);
      });
      b.Row([&] {
        b.StaticText(-1, "HTMLヘルプ:"_sj);
        b.Edit(kExtHtmlHelp).Width(34);
        b.PushButton(kExtHtmlHelpBrowse, "参照(&R)..."_sj);
      });
      b.CheckBox(1292, "ビューアを1つにする(&S)"_sj);
    });
    b.PushButton(kKeywordFont, "キーワードヘルプのフォント(&F)..."_sj);
    b.Group(-1, "入力補完の決定キー"_sj, [&] {
      b.Row([&] {
        b.CheckBox(1313, "Enter(&E)"_sj);
        b.CheckBox(1314, "Tab(&T)"_sj);
        b.CheckBox(1315, "→(&G)"_sj);
      });
    });
    b.Group(-1, "Migemo"_sj, [&] {
      b.Row([&] {
        b.StaticText(-1, "ライブラリ:"_sj);
        b.Edit(kMigemoDll).Width(34);
        b.PushButton(kMigemoDllBrowse, "参照(&L)..."_sj);
      });
      b.Row([&] {
        b.StaticText(-1, "辞書フォルダ:"_sj);
        b.Edit(kMigemoDict).Width(34);
        b.PushButton(kMigemoDictBrowse, "参照(&D)..."_sj);
      });
    });
  });
}

INT_PTR PropCommonHelperProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Page 12, with no number or spin tables.
  static constexpr OptionPage kOption{12, PropCommonHelperFill, PropCommonHelperRead, PropCommonHelperCommand, {}, {}};
  return OptionPageProc(kOption, page, message, wParam, lParam);
}
