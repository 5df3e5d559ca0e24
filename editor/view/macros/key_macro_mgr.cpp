/*
 * Records, replays, saves and loads the keyboard macro. Append captures each command's arguments
 * from the pane and the shared settings, then hands them to RecordKeyMacroCommand, which may split
 * typed text into several entries of m_macros. Execute replays m_macros through RunMacroCommand.
 * SaveFile and LoadFile convert the list to and from the file's text, and LoadFile alone sets
 * m_nReady.
 */
#include "editor/view/macros/key_macro_mgr.h"

#include <algorithm>
#include <cstring>

#include "editor/foundation/settings/shared_settings.h"
#include "editor/foundation/text/file_writer.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/text/text_utils.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/macros/macro_command.h"
#include "editor/view/outline/jump_dialog.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/search/search_dialogs.h"
#include "platform/system/file.h"
#include "platform/text/sjis_literal.h"

namespace {

using namespace cmd;
using keymacro::kMaxArgs;

// The newest entry of a history, empty when it has none.
std::string FirstEntry(const char (*entries)[kMaxPath], int32_t count) {
  // A count of zero or less yields an empty text. strnlen stops at kMaxPath, so an entry without a
  // terminator is cut there instead of being read past.
  if (count <= 0) return {};
  return std::string(entries[0], strnlen(entries[0], kMaxPath));
}

// The find options as the executor takes them back.
int SearchOptions(const CommonSettings& common) {
  // These bits are the ones the executor reads back: word 1, case 2, regexp 4, notify 8,
  // auto-close 16, all 32.
  return (common.bSearchWordOnly ? 1 : 0) | (common.bSearchLoHiCase ? 2 : 0) | (common.bSearchRegularExp ? 4 : 0) |
         (common.bSearchNOTIFYNOTFOUND ? 8 : 0) | (common.bAutoCloseDlgFind ? 16 : 0) | (common.bSearchAll ? 32 : 0);
}

int GrepOptions(const CommonSettings& common) {
  // The charset goes in bits 8 to 15, where LaunchGrep takes 1 to 6 or 99 and otherwise falls back
  // to bit 16. For example, nGrepCharSet 99 gives 16 | (99 << 8) = 25360.
  return (common.bGrepSubFolder ? 1 : 0) | (common.bSearchLoHiCase ? 4 : 0) | (common.bSearchRegularExp ? 8 : 0) |
         (common.nGrepCharSet == 99 ? 16 : 0) | (common.bGrepOutputLine ? 32 : 0) |
         (common.nGrepOutputStyle == 2 ? 64 : 0) |
         static_cast<int>((static_cast<uint32_t>(common.nGrepCharSet) & 0xFF) << 8);
}

const char* const kUnrecordableText =
    "改行、または引用符の直前に対のない全角文字の先頭バイトを含む文字列は、キーボードマクロに記録できません。\n"
    "このコマンドは実行しましたが、マクロには記録していません。"_sj;

// Keeps the decimal text within int32. For example, an LPARAM of 2^40 is recorded as "2147483647".
std::string Number(LPARAM value) {
  const LPARAM clamped = std::clamp<LPARAM>(value, INT32_MIN, INT32_MAX);
  return std::to_string(static_cast<int32_t>(clamped));
}

// What is recorded with a command besides its id.
std::vector<std::string> CaptureArguments(int nFuncID, LPARAM lParam1, const CEditView* view) {
  // Without a view there are no settings, so keys are recorded empty and options as 0.
  const SharedSettings* share = view ? view->m_pShareData : nullptr;
  const auto text = [&] {
    const char* p = reinterpret_cast<const char*>(lParam1);
    return std::string(p ? p : "");
  };
  const auto searchKey = [&] { return share ? FirstEntry(share->szSearchKeys, share->nSearchKeyCount) : ""; };
  switch (nFuncID) {
    case kFileOpen:
    case kInsText:
    case kExecCommand:
      // FileOpen and InsText have shape T, so their file line keeps only the text. This number
      // then lives only in memory.
      return {text(), Number(share && share->bGetStdout ? 1 : 0)};
    case kSearchNext:
    case kSearchPrev:
    case kBookmarkPattern:
      return {searchKey(), Number(share ? SearchOptions(share->Common) : 0)};
    case kReplace:
    case kReplaceAll:
    case kReplaceAllLine: {
      int options = 0;
      // 128 marks the selected area and 64 paste. The replace target goes from bit 8 up, which the
      // executor reads back as options >> 8 and keeps only if it is 0 to 2.
      if (share) options = SearchOptions(share->Common) | (share->Common.bSearchSelectedArea ? 128 : 0);
      CSearchDialogs* dialogs = view ? view->SearchDialogs() : nullptr;
      if (dialogs) options |= (dialogs->Replace().m_nPaste ? 64 : 0) | dialogs->Replace().m_nReplaceTarget * 256;
      return {searchKey(), share ? FirstEntry(share->szReplaceKeys, share->nReplaceKeyCount) : "", Number(options)};
    }
    case kGrep:
      return {searchKey(), share ? FirstEntry(share->szGrepFiles, share->nGrepFileCount) : "",
              share ? FirstEntry(share->szGrepFolders, share->nGrepFolderCount) : "",
              Number(share ? GrepOptions(share->Common) : 0)};
    case kJump: {
      const CJumpDialog* dialog = view ? view->JumpDialog() : nullptr;
      // Bit 1 is the CRLF line numbering and bit 2 is PL/SQL, as the executor reads them.
      const int options = (share && share->bLineNumIsCRLF ? 1 : 0) | (dialog && dialog->m_bPLSQL ? 2 : 0);
      return {Number(dialog ? dialog->m_nLineNum : 0), Number(options)};
    }
    default:
      return {Number(lParam1)};
  }
}

}  // namespace

void CKeyMacroMgr::Clear() { m_macros.clear(); }

void CKeyMacroMgr::Append(int nFuncID, LPARAM lParam1, CEditView* pcEditView) {
  // On false nothing has been appended, so m_macros is unchanged.
  if (RecordKeyMacroCommand(CMacro{nFuncID, CaptureArguments(nFuncID, lParam1, pcEditView)}, m_macros)) return;
  // The command runs all the same; only the macro goes without it, and the user hears so before
  // relying on the recording.
  ShowMessageBox(nullptr, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST, kEditorCaption, "%s", kUnrecordableText);
}

void CKeyMacroMgr::Execute(CEditView* pcEditView) {
  // Each command is copied before it runs, and only the commands there at the start run: what a
  // command runs may change this list.
  const size_t count = m_macros.size();
  // count fixes the commands that run. The second bound stops the loop if a command shrinks the
  // list, for example by clearing it.
  for (size_t i = 0; i < count && i < m_macros.size(); ++i) {
    // A copy, not a reference: running the command may reallocate m_macros and leave a reference
    // dangling.
    const CMacro command = m_macros[i];
    const char* args[kMaxArgs] = {};
    // Arguments past kMaxArgs are not passed.
    const int nArgs = static_cast<int>(std::min<size_t>(command.args.size(), kMaxArgs));
    for (int k = 0; k < nArgs; ++k) args[k] = command.args[static_cast<size_t>(k)].c_str();
    RunMacroCommand(pcEditView, command.nFuncID, args, nArgs);
  }
}

bool CKeyMacroMgr::SaveFile(HINSTANCE, const char* pszPath) const {
  if (!pszPath) return false;
  const std::string text = WriteKeyMacroText(m_macros);
  try {
    CFileWriter writer(pszPath);
    writer.Write(text.data(), static_cast<int>(text.size()));
    writer.Commit();
  } catch (const CError_FileOpen&) {
    return false;
  } catch (const CError_FileWrite&) {
    return false;
  }
  return true;
}

bool CKeyMacroMgr::LoadFile(HINSTANCE, const char* pszPath) {
  // After a parse fault m_macros still holds the commands of the lines before it, while m_nReady
  // stays false.
  Clear();
  m_nReady = false;
  platform::ReadOnlyFile file;
  if (!pszPath || !file.Open(pszPath, platform::PathMode::kExact)) return false;
  std::string text;
  std::vector<unsigned char> block(65536);
  for (;;) {
    // Each read starts at the offset already collected, in 64 KiB blocks. A read fault returns
    // with the list empty and the engine not ready.
    const int64_t n = file.ReadSome(text.size(), block);
    if (n < 0) return false;
    if (n == 0) break;
    text.append(reinterpret_cast<const char*>(block.data()), static_cast<size_t>(n));
  }
  m_nReady = true;
  std::string error;
  if (!ReadKeyMacroText(text, m_macros, &error)) {
    m_nReady = false;
    ShowMessageBox(nullptr, MB_OK | MB_ICONSTOP | MB_TOPMOST, "Macro読み込みエラー"_sj, "%s", error.c_str());
    return false;
  }
  return true;
}

std::unique_ptr<CMacroManagerBase> CreateKeyMacroManager(std::string_view extension) {
  // An exact, case-sensitive match: "MAC" yields null.
  if (extension != "mac") return nullptr;
  return std::make_unique<CKeyMacroMgr>();
}
