// The command executor: a macro's command, with its arguments as texts, checked, its options put
// where the command reads them, then run through the pane's dispatcher without repainting.
#include "editor/view/macros/macro_command.h"

#include <cstring>
#include <string>

#include "editor/foundation/document/doc_interfaces.h"
#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/settings/regexp_dll.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/grep_command_text.h"
#include "editor/foundation/text/line_end.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/text/text_utils.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/outline/jump_dialog.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/search/search_dialogs.h"
#include "platform/text/sjis_literal.h"

namespace {

// The code that tells the launcher to add no "-CODE=" of its own: the grep text names its code.
constexpr int kNoCodeOption = 99;

// Search option bits of a macro's number.
constexpr int kWordOnly = 1;
constexpr int kLoHiCase = 2;
constexpr int kRegularExp = 4;
constexpr int kNotifyNotFound = 8;
constexpr int kAutoCloseFind = 16;
constexpr int kSearchAll = 32;
constexpr int kPaste = 64;
constexpr int kSelectedArea = 128;

using namespace cmd;  // the ids of the commands with arguments of their own

// The arguments of one call: the i-th text, null when missing.
class Arguments {
 public:
  Arguments(const char* const* args, int count) : m_args(args), m_count(args ? count : 0) {}
  const char* Text(int i) const { return i >= 0 && i < m_count ? m_args[i] : nullptr; }
  int Number(int i, int fallback) const { return Text(i) ? MacroNumber(Text(i)) : fallback; }

 private:
  const char* const* m_args;
  int m_count;
};

// A missing argument: the box every engine's user sees, owned by no window.
void Refuse(const char* text) {
  ShowMessageBox(nullptr, MB_OK | MB_ICONSTOP | MB_TOPMOST, "Macro実行エラー"_sj, "%s", text);
}

SharedSettings* Record() {
  CShareData* share = CShareData::GetInstance();
  return share ? share->GetShareData() : nullptr;
}

// The search options of a search, replace or mark command, with its key (and replacement): the
// key must compile when the macro asks for a regular expression (its own bit, not the setting
// left by the last search); then the key and the replacement head their histories and the bits go
// into the shared settings and the replace dialog. False when the key does not compile.
bool ApplySearchOptions(CEditView& view, int id, const char* key, const char* replacement, int options) {
  const bool regexp = (options & kRegularExp) != 0;
  if (regexp && key && key[0] != '\0' &&
      !CheckRegexSyntax(key, nullptr, true, (options & kLoHiCase) ? CRegexpDll::kCaseSensitive : 0)) {
    return false;
  }
  CShareData* share = CShareData::GetInstance();
  SharedSettings* record = Record();
  if (!share || !record) return true;
  if (key && key[0] != '\0') share->AddSearchKey(key);
  if (replacement) share->AddReplaceKey(replacement);
  CommonSettings& common = record->Common;
  common.bSearchWordOnly = (options & kWordOnly) ? 1 : 0;
  common.bSearchLoHiCase = (options & kLoHiCase) ? 1 : 0;
  common.bSearchRegularExp = regexp ? 1 : 0;
  common.bSearchNOTIFYNOTFOUND = (options & kNotifyNotFound) ? 1 : 0;
  common.bAutoCloseDlgFind = (options & kAutoCloseFind) ? 1 : 0;
  common.bSearchAll = (options & kSearchAll) ? 1 : 0;
  if (id == kReplace || id == kReplaceAll || id == kReplaceAllLine) {
    // Replace acts on one match: it never takes the selection as its area.
    const int area = id != kReplace && (options & kSelectedArea) ? 1 : 0;
    common.bSearchSelectedArea = area;
    if (CSearchDialogs* dialogs = view.SearchDialogs()) {
      CReplaceDialog& dialog = dialogs->Replace();
      dialog.m_nPaste = (options & kPaste) ? 1 : 0;
      dialog.m_bSelectedArea = area;
      // Only the three modes exist; any other number replaces the match.
      const int mode = options >> 8;
      dialog.m_nReplaceTarget = mode >= 0 && mode <= 2 ? mode : 0;
    }
  }
  return true;
}

// The grep a macro asks for, always in a new grep window.
void LaunchGrep(const char* key, const char* files, const char* folder, int options) {
  GrepLaunchRequest request;
  request.key = key;
  request.files = files;
  request.folder = folder;
  const int bits = (options >> 8) & 0xFF;
  if ((bits >= 1 && bits <= 6) || bits == 99) {
    request.code = bits;
  } else {
    request.code = (options & 16) ? 99 : 0;
  }
  request.subFolder = (options & 1) != 0;
  request.loHiCase = (options & 4) != 0;
  request.regularExp = (options & 8) != 0;
  request.outputLine = (options & 32) != 0;
  request.outputStyle = (options & 64) ? 2 : 1;
  IDocLauncher* launcher = GetDocLauncher();
  if (!launcher) return;
  const std::string text = GrepLaunchText(request, GrepLetterOrder::kWordLast);
  launcher->LaunchEditorProcess(text.c_str(), kNoCodeOption, false, false, nullptr);
}

// The line end a saved file gets from a macro's number.
int SaveLineEnd(int value) {
  switch (value) {
    case 1:
      return CLineEnd::CRLF;
    case 2:
      return CLineEnd::LF;
    case 3:
      return CLineEnd::CR;
    default:
      return CLineEnd::NONE;
  }
}

LPARAM TextParam(const char* text) { return reinterpret_cast<LPARAM>(text); }

}  // namespace

int32_t MacroNumber(const char* text) { return text ? AtoiSaturated(text) : 0; }

void RunMacroCommand(CEditView* pcEditView, int nFuncID, const char* const* args, int nArgs) {
  if (!pcEditView || !pcEditView->m_pcEditDoc) return;
  CEditView& view = *pcEditView;
  const Arguments a(args, nArgs);
  auto run = [&view, nFuncID](LPARAM first, LPARAM second) { view.RunCommand(nFuncID, false, first, second, 0, 0); };

  switch (nFuncID) {
    case kFileOpen:
      if (!a.Text(0)) return Refuse("読み込みファイル名が指定されていません．"_sj);
      return run(TextParam(a.Text(0)), 0);
    case kFileSaveAs: {
      if (!a.Text(0)) return Refuse("保存ファイル名が指定されていません．"_sj);
      CEditDoc& doc = *view.m_pcEditDoc;
      const int code = a.Number(1, 99);
      if (code >= 0 && code <= 6) {
        doc.m_nCharCode = code;
        doc.m_bBomExist = code == 3 || code == 6;
      }
      doc.m_nSaveLineEnd = SaveLineEnd(a.Number(2, 0));
      return run(TextParam(a.Text(0)), 0);
    }
    case kChar:
    case kCharIme:
    case kChgmodEOL:
      if (!a.Text(0)) return Refuse("挿入すべき文字コードが指定されていません．"_sj);
      return run(a.Number(0, 0), 0);
    case kGoLineTop:
      return run(a.Number(0, 0), 0);
    case kInsText:
    case kAddTail:
    case kSetMsgQuoteStr:
      if (!a.Text(0)) return Refuse("引数(文字列)が指定されていません．"_sj);
      return run(TextParam(a.Text(0)), static_cast<LPARAM>(std::strlen(a.Text(0))));
    case kReplace:
    case kReplaceAll:
    case kReplaceAllLine:
      if (!a.Text(0)) return Refuse("置換元パターンが指定されていません．"_sj);
      if (!a.Text(1)) return Refuse("置換先パターンが指定されていません．"_sj);
      if (!ApplySearchOptions(view, nFuncID, a.Text(0), a.Text(1), a.Number(2, 0))) return;
      return run(0, 0);
    case kGrep:
      if (!a.Text(0)) return Refuse("GREPパターンが指定されていません．"_sj);
      if (!a.Text(1)) return Refuse("ファイル種別が指定されていません．"_sj);
      if (!a.Text(2)) return Refuse("検索先フォルダが指定されていません．"_sj);
      return LaunchGrep(a.Text(0), a.Text(1), a.Text(2), a.Number(3, 5));
    case kJump: {
      if (!a.Text(0)) return Refuse("ジャンプ先行番号が指定されていません．"_sj);
      const int options = a.Number(1, 1);
      if (SharedSettings* record = Record()) record->bLineNumIsCRLF = (options & 1) ? 1 : 0;
      if (CJumpDialog* dialog = view.JumpDialog()) {
        dialog->m_nLineNum = a.Number(0, 0);
        dialog->m_bPLSQL = (options & 2) ? 1 : 0;
      }
      return run(0, 0);
    }
    case kBookmarkPattern:
      if (!a.Text(0)) return Refuse("マーク行のパターンが指定されていません．"_sj);
      if (!ApplySearchOptions(view, nFuncID, a.Text(0), nullptr, a.Number(1, 0))) return;
      return run(0, 0);
    case kSearchNext:
    case kSearchPrev:
      if (!ApplySearchOptions(view, nFuncID, a.Text(0), nullptr, a.Number(1, 0))) return;
      return run(0, 0);
    case kDiff:
      if (!a.Text(0)) return Refuse("比較相手ファイルが指定されていません．"_sj);
      return run(TextParam(a.Text(0)), a.Number(1, 0));
    case kExecCommand:
      if (!a.Text(0)) return Refuse("外部コマンドが指定されていません．"_sj);
      if (SharedSettings* record = Record()) record->bGetStdout = (a.Number(1, 0) & 1) ? 1 : 0;
      return run(TextParam(a.Text(0)), 0);
    case kKeywordTagJump:
      return run(TextParam(a.Text(0)), 0);
    case kWindowTopMost:
      if (!a.Text(0)) return;
      return run(a.Number(0, 0), 0);
    case kExtHtmlHelp:
      return run(TextParam(a.Text(0)), TextParam(a.Text(1)));
    default:
      if ((nFuncID >= kFileReopenSJIS && nFuncID <= kFileReopenUTF7) || nFuncID == kFileReopen) {
        return run(a.Text(0) && MacroNumber(a.Text(0)) != 0 ? 1 : 0, 0);
      }
      return run(0, 0);
  }
}
