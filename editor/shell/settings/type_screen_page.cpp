/*
 * Shows and edits the screen settings of a type: its names, wrap and spacing numbers, tab mark,
 * indentation, outline analysis, IME and line-breaking options. SetScreenData copies m_Types into
 * the controls, and GetScreenData reads them back, keeping each number inside the same bounds as
 * its spin control. Each combo is backed by a ComboItem table whose order is the combo's order, so
 * an index maps to a stored value and back. The dispatcher passes shared messages and the spin
 * table to HandlePageProtocol. Its own click handlers only enable or disable dependent controls
 * and never write m_Types.
 */
#include "editor/shell/settings/type_screen_page.h"

#include <cstring>
#include <iterator>

#include "editor/foundation/ui/dialog_base.h"
#include "editor/shell/settings/prop_types.h"
#include "editor/shell/settings/typed_number.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"

using namespace platform;
using namespace screen_page;
using dlg::Check;
using dlg::Checked;
using dlg::Enable;

namespace {

// One combo entry: the text shown and the value stored for it.
struct ComboItem {
  const char* text;
  int value;
};

// Display order differs from value order. The rule-file value is in no table and is chosen by the
// radio button instead.
const ComboItem kOutlineKinds[] = {
    {"C/C++", 1},       {"PL/SQL", 2},          {"Java", 4},  {"COBOL", 5},
    {"Perl", 7},        {"アセンブラ"_sj, 6},   {"Visual Basic", 8},
    {"WZ階層付テキスト"_sj, 9}, {"HTML", 10}, {"TeX", 11},  {"テキスト"_sj, 3},
};
const ComboItem kSmartIndents[] = {{"なし"_sj, 0}, {"C/C++", 1}};
const ComboItem kIndentLayouts[] = {{"なし"_sj, 0}, {"tx2x", 1}, {"論理行先頭"_sj, 2}};
const ComboItem kImeStates[] = {
    {"標準設定"_sj, 0}, {"全角"_sj, 1}, {"全角ひらがな"_sj, 2}, {"全角カタカナ"_sj, 3}, {"無変換"_sj, 4},
};
const ComboItem kImeModes[] = {{"そのまま"_sj, 0}, {"常にON"_sj, 1}, {"常にOFF"_sj, 2}};

constexpr DWORD kTypeScreenHelpIds[] = {
    1261, 11310, 1050, 11330, 1304, 11331, 1303, 11332, 1302, 11333, 1301, 11334, 1086, 11340, 1109, 11341,
    1029, 11342, 1031, 11343, 1037, 11344, 1110, 11345, 1039, 11346, 1417, 11311, 1034, 11342, 1035, 11343,
    1038, 11344, 1262, 11312, 1263, 11313, 1264, 11314, 1265, 11315, 1428, 11347, 1429, 11348, 0,    0,
};

// Each range bounds both the spin control in kSpins and the value GetScreenData stores.
constexpr int kWrapMin = 10, kWrapMax = 10240;
constexpr int kSpacingMin = 0, kSpacingMax = 64;
constexpr int kLineSpaceMin = 0, kLineSpaceMax = 128;
constexpr int kTabMin = 1, kTabMax = 64;

// Fills the combo in table order and selects the item of the value (the first when none has it);
// the index selected.
template <size_t N>
int FillCombo(HWND page, int id, const ComboItem (&items)[N], int value) {
  // Nothing is selected here: callers pass the returned index to CB_SETCURSEL.
  SendDlgItemMessage(page, id, CB_RESETCONTENT, 0, 0);
  int selected = -1;
  for (size_t i = 0; i < N; ++i) {
    SendDlgItemMessage(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i].text));
    // The first entry with the value wins. Example: outline value 12 matches no entry, so index 0
    // ("C/C++") is returned.
    if (selected < 0 && items[i].value == value) selected = static_cast<int>(i);
  }
  return selected < 0 ? 0 : selected;
}

template <size_t N>
int ComboValue(HWND page, int id, const ComboItem (&items)[N]) {
  const auto index = SendDlgItemMessage(page, id, CB_GETCURSEL, 0, 0);
  // No selection (-1) or an index past the table gives the first entry's value.
  if (index < 0 || index >= static_cast<LRESULT>(N)) return items[0].value;
  return items[index].value;
}

template <size_t N>
void ReadText(HWND page, int id, char (&field)[N], int keep = static_cast<int>(N) - 1) {
  // GetDlgItemText's count includes the NUL, so at most keep bytes are stored. With the default, a
  // field of N bytes keeps N-1.
  GetDlgItemText(page, id, field, keep + 1);
}

void TypeScreenPageLimit(HWND page, int id, int limit) { SendDlgItemMessage(page, id, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0); }

}  // namespace

void MakeTabViewString(std::string_view typed, char (&out)[17]) {
  // Bytes 8 to 16 stay zero, so the result is always NUL-terminated after eight characters.
  std::memset(out, 0, sizeof out);
  std::memcpy(out, "^       ", 8);
  for (size_t i = 0; i < 8 && i < typed.size(); ++i) {
    const auto c = static_cast<unsigned char>(typed[i]);
    // Control bytes and any byte of 0x7F or above, including each byte of a double-byte character,
    // stop the copy. Example: "x" then a tab gives "x" followed by seven blanks.
    if (c < 0x20 || c > 0x7E) break;
    out[i] = static_cast<char>(c);
  }
}

void RegisterTypeScreenPageTemplate() {
  RegisterDialogTemplate(CPropTypes::kScreenTemplate, [](DialogBuilder& b) {
    b.Caption("スクリーン"_sj);
    b.Row([&] {
      b.StaticText(-1, "名前(&N)"_sj);
      b.Edit(kTypeName).Width(20);
      b.StaticText(-1, "拡張子(&E)"_sj);
      b.Edit(kTypeExts).Width(20);
    });
    b.Row([&] {
      b.Group(-1, "レイアウト"_sj, [&] {
        b.Row([&] {
          b.StaticText(-1, "折り返し桁数"_sj);
          b.Edit(kWrapColumn).Width(6);
          b.UpDown(kWrapColumnSpin);
        });
        b.Row([&] {
          b.StaticText(-1, "文字の間隔"_sj);
          b.Edit(kCharSpacing).Width(6);
          b.UpDown(kCharSpacingSpin);
        });
        b.Row([&] {
          b.StaticText(-1, "行の間隔"_sj);
          b.Edit(kLineSpace).Width(6);
          b.UpDown(kLineSpaceSpin);
        });
      });
      b.Group(-1, "タブ"_sj, [&] {
        b.Row([&] {
          b.StaticText(-1, "TAB幅"_sj);
          b.Edit(kTabWidth).Width(6);
          b.UpDown(kTabWidthSpin);
        });
        b.Row([&] {
          b.StaticText(-1, "TAB表示"_sj);
          b.Edit(kTabViewString).Width(10);
          b.CheckBox(kTabArrow, "矢印表示"_sj);
        });
        b.CheckBox(kInsSpace, "スペースの挿入"_sj);
      });
    });
    b.Row([&] {
      b.StaticText(-1, "インデント文字"_sj);
      b.Edit(kIndentChars).Width(30);
    });
    b.Group(-1, "アウトライン解析"_sj, [&] {
      // The two radio buttons stand together: another control between them would part them.
      b.Row([&] {
        b.Column([&] {
          b.RadioButton(kOutlineByKind, "標準ルール"_sj).NewGroup();
          b.RadioButton(kOutlineByRule, "ルールファイル"_sj);
        });
        b.Column([&] {
          b.DropDownList(kOutlineKind).Width(20);
          b.Row([&] {
            b.Edit(kOutlineRuleFile).Width(30);
            b.PushButton(kOutlineRuleChoose, "参照..."_sj);
          });
        });
      });
    });
    b.Row([&] {
      b.Group(-1, "インデント"_sj, [&] {
        b.CheckBox(kAutoIndent, "自動インデント"_sj);
        b.CheckBox(kAutoIndentZenSpace, "全角空白もインデント"_sj);
        b.CheckBox(kRTrimPrevLine, "改行時に末尾の空白を削除"_sj);
        b.Row([&] {
          b.StaticText(-1, "スマートインデント"_sj);
          b.DropDownList(kSmartIndent).Width(12);
        });
        b.Row([&] {
          b.StaticText(-1, "折り返し行インデント"_sj);
          b.DropDownList(kIndentLayout).Width(12);
        });
      });
      b.Group(-1, "IME"_sj, [&] {
        b.DropDownList(kImeState).Width(14);
        b.DropDownList(kImeMode).Width(14);
      });
    });
    b.Group(-1, "禁則処理"_sj, [&] {
      b.CheckBox(kEnglishWordWrap, "英文ワードラップ"_sj);
      b.Row([&] {
        b.CheckBox(kKinsokuHead, "行頭禁則"_sj);
        b.Edit(kKinsokuHeadText).Width(30);
      });
      b.Row([&] {
        b.CheckBox(kKinsokuTail, "行末禁則"_sj);
        b.Edit(kKinsokuTailText).Width(30);
      });
      b.Row([&] {
        b.CheckBox(kKinsokuRet, "改行文字をぶら下げる"_sj);
        b.CheckBox(kKinsokuKuto, "句読点をぶら下げる"_sj);
      });
    });
    b.CheckBox(kUseDocumentIcon, "文書アイコンを使う"_sj);
  });
}

INT_PTR CPropTypes::DispatchScreenPage(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Each entry gives a spin control, its edit and the edit's bounds.
  static constexpr Spin kSpins[] = {
      {kWrapColumnSpin, kWrapColumn, kWrapMin, kWrapMax},
      {kCharSpacingSpin, kCharSpacing, kSpacingMin, kSpacingMax},
      {kLineSpaceSpin, kLineSpace, kLineSpaceMin, kLineSpaceMax},
      {kTabWidthSpin, kTabWidth, kTabMin, kTabMax},
  };
  INT_PTR result = 0;
  if (HandlePageProtocol(hwndDlg, uMsg, wParam, lParam, kScreenPage, kTypeScreenHelpIds, kSpins, std::size(kSpins), &result)) {
    return result;
  }
  switch (uMsg) {
    case WM_INITDIALOG:
      SetScreenData(hwndDlg);
      return 1;
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      switch (LOWORD(wParam)) {
        case kAutoIndent:
          Enable(hwndDlg, kAutoIndentZenSpace, Checked(hwndDlg, kAutoIndent));
          return 1;
        case kTabArrow:
          // The typed tab mark is used only when arrows are off, so the edit is disabled while the
          // box is checked.
          Enable(hwndDlg, kTabViewString, !Checked(hwndDlg, kTabArrow));
          return 1;
        case kOutlineByKind:
          Enable(hwndDlg, kOutlineKind, true);
          // Choosing standard rules resets the combo to its first entry rather than restoring an
          // earlier kind.
          SendDlgItemMessage(hwndDlg, kOutlineKind, CB_SETCURSEL, 0, 0);
          Enable(hwndDlg, kOutlineRuleFile, false);
          Enable(hwndDlg, kOutlineRuleChoose, false);
          return 1;
        case kOutlineByRule:
          Enable(hwndDlg, kOutlineKind, false);
          Enable(hwndDlg, kOutlineRuleFile, true);
          Enable(hwndDlg, kOutlineRuleChoose, true);
          return 1;
        case kOutlineRuleChoose:
          // The start is the field as last read: the edit is not read first.
          ChooseFileInto(hwndDlg, m_Types.szOutlineRuleFilename, kOutlineRuleFile, "*.*");
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

void CPropTypes::SetScreenData(HWND hwndDlg) {
  const TypeSettings& t = m_Types;
  TypeScreenPageLimit(hwndDlg, kTypeName, 63);
  TypeScreenPageLimit(hwndDlg, kTypeExts, 63);
  TypeScreenPageLimit(hwndDlg, kTabViewString, 16);
  TypeScreenPageLimit(hwndDlg, kIndentChars, kIndentCharsLimit);
  TypeScreenPageLimit(hwndDlg, kOutlineRuleFile, 259);
  TypeScreenPageLimit(hwndDlg, kKinsokuHeadText, 199);
  TypeScreenPageLimit(hwndDlg, kKinsokuTailText, 199);

  SetDlgItemText(hwndDlg, kTypeName, t.szTypeName);
  SetDlgItemText(hwndDlg, kTypeExts, t.szTypeExts);
  // Type 0 keeps its name and extensions: both edits are disabled for it.
  Enable(hwndDlg, kTypeName, t.nIndex != 0);
  Enable(hwndDlg, kTypeExts, t.nIndex != 0);
  // The last argument reads the number as signed.
  SetDlgItemInt(hwndDlg, kWrapColumn, static_cast<UINT>(t.nWrapColumn), 1);
  SetDlgItemInt(hwndDlg, kCharSpacing, static_cast<UINT>(t.nCharSpacing), 1);
  SetDlgItemInt(hwndDlg, kLineSpace, static_cast<UINT>(t.nLineSpace), 1);
  SetDlgItemInt(hwndDlg, kTabWidth, static_cast<UINT>(t.nTabWidth), 1);
  Check(hwndDlg, kTabArrow, t.bTabArrow != 0);
  SetDlgItemText(hwndDlg, kTabViewString, std::string(t.szTabViewString, strnlen(t.szTabViewString, 16)).c_str());
  Enable(hwndDlg, kTabViewString, t.bTabArrow == 0);
  Check(hwndDlg, kInsSpace, t.bInsSpace != 0);
  SetDlgItemText(hwndDlg, kIndentChars, std::string(t.szIndentChars, strnlen(t.szIndentChars, 63)).c_str());

  // The combo is filled in both modes; only its selection depends on the radio buttons.
  const int kind = FillCombo(hwndDlg, kOutlineKind, kOutlineKinds, t.nDefaultOutline);
  Enable(hwndDlg, kOutlineRuleFile, true);
  SetDlgItemText(hwndDlg, kOutlineRuleFile,
                 std::string(t.szOutlineRuleFilename, strnlen(t.szOutlineRuleFilename, kMaxPath - 1)).c_str());
  const bool byRule = t.nDefaultOutline == kOutlineRuleValue;
  Check(hwndDlg, kOutlineByRule, byRule);
  Check(hwndDlg, kOutlineByKind, !byRule);
  Enable(hwndDlg, kOutlineKind, !byRule);
  if (byRule) {
    // -1 clears the combo's selection while the rule file is in use.
    SendDlgItemMessage(hwndDlg, kOutlineKind, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    Enable(hwndDlg, kOutlineRuleChoose, true);
  } else {
    SendDlgItemMessage(hwndDlg, kOutlineKind, CB_SETCURSEL, static_cast<WPARAM>(kind), 0);
    Enable(hwndDlg, kOutlineRuleFile, false);
    Enable(hwndDlg, kOutlineRuleChoose, false);
  }

  Check(hwndDlg, kAutoIndent, t.bAutoIndent != 0);
  Check(hwndDlg, kAutoIndentZenSpace, t.bAutoIndent_ZENSPACE != 0);
  Enable(hwndDlg, kAutoIndentZenSpace, t.bAutoIndent != 0);
  Check(hwndDlg, kRTrimPrevLine, t.bRTrimPrevLine != 0);

  auto select = [&](int id, int index) { SendDlgItemMessage(hwndDlg, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0); };
  select(kSmartIndent, FillCombo(hwndDlg, kSmartIndent, kSmartIndents, t.nSmartIndent));
  select(kIndentLayout, FillCombo(hwndDlg, kIndentLayout, kIndentLayouts, t.nIndentLayout));
  // nImeState keeps the state above bit 1 and the mode in the low two bits. Example: 9 gives state
  // 2 ("全角ひらがな") and mode 1 ("常にON").
  select(kImeState, FillCombo(hwndDlg, kImeState, kImeStates, t.nImeState >> 2));
  select(kImeMode, FillCombo(hwndDlg, kImeMode, kImeModes, t.nImeState & 3));

  Check(hwndDlg, kEnglishWordWrap, t.bEnglishWordWrap != 0);
  Check(hwndDlg, kKinsokuHead, t.bKinsokuHead != 0);
  Check(hwndDlg, kKinsokuTail, t.bKinsokuTail != 0);
  Check(hwndDlg, kKinsokuRet, t.bKinsokuRet != 0);
  Check(hwndDlg, kKinsokuKuto, t.bKinsokuKuto != 0);
  SetDlgItemText(hwndDlg, kKinsokuHeadText, std::string(t.szKinsokuHead, strnlen(t.szKinsokuHead, 199)).c_str());
  SetDlgItemText(hwndDlg, kKinsokuTailText, std::string(t.szKinsokuTail, strnlen(t.szKinsokuTail, 199)).c_str());
  Check(hwndDlg, kUseDocumentIcon, t.bUseDocumentIcon != 0);
}

// Reads every control back into m_Types and always returns 1.
int CPropTypes::GetScreenData(HWND hwndDlg) {
  TypeSettings& t = m_Types;
  ReadText(hwndDlg, kTypeName, t.szTypeName);
  ReadText(hwndDlg, kTypeExts, t.szTypeExts);
  t.nWrapColumn = ReadClampedNumber(hwndDlg, kWrapColumn, kWrapMin, kWrapMax);
  t.nCharSpacing = ReadClampedNumber(hwndDlg, kCharSpacing, kSpacingMin, kSpacingMax);
  t.nLineSpace = ReadClampedNumber(hwndDlg, kLineSpace, kLineSpaceMin, kLineSpaceMax);
  t.nTabWidth = ReadClampedNumber(hwndDlg, kTabWidth, kTabMin, kTabMax);
  ReadText(hwndDlg, kIndentChars, t.szIndentChars, kIndentCharsLimit);

  // Nine bytes, so at most eight typed characters reach MakeTabViewString, whatever the edit's
  // limit.
  char typed[9] = {};
  GetDlgItemText(hwndDlg, kTabViewString, typed, sizeof typed);
  MakeTabViewString(typed, t.szTabViewString);

  t.bTabArrow = Checked(hwndDlg, kTabArrow) ? 1 : 0;
  t.bInsSpace = Checked(hwndDlg, kInsSpace) ? 1 : 0;
  ReadText(hwndDlg, kOutlineRuleFile, t.szOutlineRuleFilename);
  // The rule-file value wins whenever its radio button is checked; otherwise the combo's value is
  // taken.
  t.nDefaultOutline =
      Checked(hwndDlg, kOutlineByRule) ? kOutlineRuleValue : ComboValue(hwndDlg, kOutlineKind, kOutlineKinds);

  t.bAutoIndent = Checked(hwndDlg, kAutoIndent) ? 1 : 0;
  t.bAutoIndent_ZENSPACE = Checked(hwndDlg, kAutoIndentZenSpace) ? 1 : 0;
  t.bRTrimPrevLine = Checked(hwndDlg, kRTrimPrevLine) ? 1 : 0;
  t.nSmartIndent = ComboValue(hwndDlg, kSmartIndent, kSmartIndents);
  t.nIndentLayout = ComboValue(hwndDlg, kIndentLayout, kIndentLayouts);
  // The inverse of the split in SetScreenData. Example: state 2 and mode 1 give 9.
  t.nImeState = (ComboValue(hwndDlg, kImeState, kImeStates) << 2) | ComboValue(hwndDlg, kImeMode, kImeModes);

  t.bEnglishWordWrap = Checked(hwndDlg, kEnglishWordWrap) ? 1 : 0;
  t.bKinsokuHead = Checked(hwndDlg, kKinsokuHead) ? 1 : 0;
  t.bKinsokuTail = Checked(hwndDlg, kKinsokuTail) ? 1 : 0;
  t.bKinsokuRet = Checked(hwndDlg, kKinsokuRet) ? 1 : 0;
  t.bKinsokuKuto = Checked(hwndDlg, kKinsokuKuto) ? 1 : 0;
  ReadText(hwndDlg, kKinsokuHeadText, t.szKinsokuHead, 199);
  ReadText(hwndDlg, kKinsokuTailText, t.szKinsokuTail, 199);
  t.bUseDocumentIcon = Checked(hwndDlg, kUseDocumentIcon) ? 1 : 0;
  return 1;
}
