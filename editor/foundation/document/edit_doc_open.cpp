// Opening files into the document, routing open requests, reloading in another code, the file lock
// and the commands refused while the document may not be edited.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/settings/recent_menus.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/char_codes.h"
#include "editor/foundation/text/editor_path.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/hourglass_cursor.h"
#include "platform/core/first_frame_mark.h"
#include "platform/desktop/ipc.h"
#include "platform/system/file.h"
#include "platform/system/file_lock.h"
#include "platform/system/file_target.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/beep.h"

namespace {

constexpr int kCmdGoFileEnd = 30351;

// The editing commands refused on a read-only document, or while a configured lock is not held;
// sorted.
constexpr int kEditingCommands[] = {
    30200, 30201,                // Char, CharIme
    30221, 30222,                // Delete, DeleteBack
    30230, 30231, 30232, 30233,  // WordDeleteToStart, WordDeleteToEnd, WordCut, WordDelete
    30240, 30241, 30242, 30243,  // LineCutToStart, LineCutToEnd, LineDeleteToStart, LineDeleteToEnd
    30244, 30245, 30250,         // CutLine, DeleteLine, DuplicateLine
    30260, 30261, 30262, 30263,  // IndentTab, UnindentTab, IndentSpace, UnindentSpace
    30280, 30281, 30282, 30283,  // LTrim, RTrim, SortAsc, SortDesc
    30284,                       // Merge
    30601, 30604, 30605, 30606,  // Cut, Paste, PasteBox, InsText
    30607,                       // AddTail
    30790, 30791, 30792,         // InsertDate, InsertTime, CtrlCodeDialog
    30800, 30801,                // ToLower, ToUpper
    30810, 30811, 30812, 30813,  // ToHankaku, ToZenKata, ToZenHira, HanKataToZenKata
    30814, 30815, 30816, 30817,  // HanKataToZenHira, ToZenEi, ToHanEi, ToHankata
    30830, 30831,                // TABToSPACE, SPACEToTAB
    30850, 30851, 30852, 30853,  // AutoToSJIS, JIStoSJIS, EUCtoSJIS, CodeCnvUNICODEtoSJIS
    30854, 30855, 30856,         // UTF8toSJIS, UTF7toSJIS, CodeCnvUNICODEBEtoSJIS
    30860, 30861, 30862, 30863,  // SJIStoJIS, SJIStoEUC, SJIStoUTF8, SJIStoUTF7
    30904, 30906, 30907,         // ReplaceDialog, Replace, ReplaceAll
    31001,                       // ChgmodINS
    31430,                       // Complete
};
static_assert(std::is_sorted(std::begin(kEditingCommands), std::end(kEditingCommands)));

const char* CodeNameOrEmpty(int code) {
  const char* name = CharCodeName(code);
  return name ? name : "";
}

bool IsBomCode(int code) { return code == 3 || code == 6; }

void TellPathTooLong(HWND owner, const char* path) {
  ShowMessageBox(owner, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST, kEditorCaption, "'%s'\nというパスは長すぎます。"_sj, path);
}

// The absolute form of a path (a relative one from the editor's current folder) into out, which
// holds kMaxPath bytes; false, with a message, when it does not fit.
bool MakeFullPath(HWND owner, const char* path, char* out) {
  std::string full;
  if (strnlen(path, kMaxPath) >= static_cast<size_t>(kMaxPath) || !GetLongPath(path, full)) {
    TellPathTooLong(owner, path);
    return false;
  }
  std::memcpy(out, full.c_str(), full.size() + 1);
  return true;
}

void TellBug(HWND owner, const char* text) {
  ShowMessageBox(owner, MB_YESNO | MB_ICONEXCLAMATION | MB_TOPMOST, "バグじゃぁあああ！！！"_sj, "%s", text);
}

const char* LockModeName(int mode) {
  switch (mode) {
    case CEditDoc::kLockExclusive:
      return "読み書き禁止モード"_sj;
    case CEditDoc::kLockDenyWrite:
      return "書き込み禁止モード"_sj;
    default:
      return "未定義のモード（問題があります）"_sj;
  }
}

}  // namespace

bool CEditDoc::FileRead(char* pszPath, bool* pbOpenedElsewhere, int nCharCode, bool bReadOnly,
                        bool bConfirmCodeChange) {
  const CHourglassCursor hourglass(DocumentWindow());
  if (pbOpenedElsewhere) *pbOpenedElsewhere = false;
  m_bReadOnly = bReadOnly;
  RefreshSettings();
  const HWND owner = FrameWindow();
  if (!pszPath) {
    TellBug(owner,
            "CEditDoc::FileRead()\n\nNULL == pszPath\n【対処】エラーの出た状況を作者に連絡してくださいね。"_sj);
    return false;
  }
  if (!pszPath[0]) return false;
  char path[kMaxPath];
  if (!MakeFullPath(owner, pszPath, path)) return false;

  // A name whose links go round names no file, nor a new one a save could make.
  if (platform::IsLinkLoop(path, platform::PathMode::kExact)) {
    CDocLineMgr::TellOpenFailure(owner, path);
    return false;
  }
  bool exists = IsExistingFile(path, false);
  if (exists && !IsExistingFile(path, true)) {
    // A folder: the file is chosen in it.
    char chosen[kMaxPath] = {};
    int code = kCodeDetect;
    bool readOnly = false;
    if (!ShowOpenDialog(owner, path, chosen, &code, &readOnly)) return false;
    if (!MakeFullPath(owner, chosen, path)) return false;
    std::memcpy(pszPath, path, std::strlen(path) + 1);
    nCharCode = code;
    m_bReadOnly = readOnly;
    exists = IsExistingFile(path, true);
  }
  if (exists && !CheckPathAccess(path, 4)) {
    ShowMessageBox(owner, MB_OK | MB_ICONSTOP, kEditorCaption,
                   "'%s'\nというファイルを開けません。\n読み込みアクセス権がありません。"_sj, path);
    return false;
  }
  // A file the document cannot hold in any code is refused before a byte of it is read (the
  // detection of its code reads); one that only UTF-8 cannot hold is refused by the load.
  if (exists && CDocLineMgr::TellIfTooLarge(owner, path, kCodeDetect)) return false;

  CShareData* share = CShareData::GetInstance();
  EditWindowId other = 0;
  // Every other window asked in turn is a wait for each, which many starts at once would queue
  // behind each other; the start of this window made sure of its file as it listed the window.
  const bool claimed = !m_startClaim.empty() && m_startClaim == path;
  if (share && !claimed && share->FindEditWindowByPath(path, &other)) {
    const RecentFileRecord info = share->AskWindowFileInfo(other);
    ActivateEditWindow(other);
    if (pbOpenedElsewhere) *pbOpenedElsewhere = true;
    CRecentFileMenu(share).AddRecord(&info);
    return false;
  }

  bool loaded = false;
  CJobProgressBar* bar = nullptr;
  const auto finish = [&](bool ok) {
    if (IDocPane* pane = ActivePane()) pane->ShowCaretPosition();
    if (bar && m_ports.frame) m_ports.frame->HideProgress();
    if (ok && m_szFilePath[0]) AcquireFileLock();
    if (!ok) {
      SetFilePath("");
      if (loaded) {
        // What a failed or stopped load read is dropped: a failed open leaves an empty document.
        m_cDocLineMgr.FreeAllLines();
        m_cDocLineMgr.ResetList();
        m_cLayoutMgr.RewrapAll(nullptr);
        m_nFileTime = 0;  // the load may have noted the file's time before it stopped
      }
      SetDiskRecord(DiskRecord{});
      m_bBomExist = IsBomCode(m_nCharCode);
    }
    return ok;
  };

  for (IDocPane* pane : m_ports.panes)
    if (pane && pane->HasSelection()) pane->ClearSelection(true);
  SetFilePath(path);

  if ((nCharCode >= -1 && nCharCode <= 6) || nCharCode == kCodeDetect) m_nCharCode = nCharCode;
  RecentFileRecord record = kEmptyRecentFileRecord;
  const bool hasRecord = share && CRecentFileMenu(share).GetRecordByPath(path, &record);
  if (hasRecord && m_nCharCode == -1) m_nCharCode = record.nCharCode;
  if (!exists && m_nCharCode == kCodeDetect) m_nCharCode = 0;
  if (m_nCharCode == kCodeDetect) {
    m_nCharCode = CMemory::DetectFileCode(path);
    if (m_nCharCode == -1) {
      m_nCharCode = 0;
      // A pipe or a device is no file to read: that is what the user hears, as the reader says it
      // with a code given. Only a file that opens and then fails is a fault of the detection.
      platform::ReadOnlyFile probe;
      if (!probe.Open(path, platform::PathMode::kExact)) {
        CDocLineMgr::TellOpenFailure(owner, path);
        return finish(false);
      }
      ShowMessageBox(owner, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST, kEditorCaption,
                     "%s\n文字コードの判別処理でエラーが発生しました。"_sj, path);
      return finish(false);
    }
  }
  if (hasRecord && m_nCharCode != record.nCharCode && bConfirmCodeChange) {
    const char* recordName = CharCodeName(record.nCharCode);
    if (!recordName) {
      TellBug(owner, "【対処】エラーの出た状況を作者に連絡してください。"_sj);
      return finish(false);
    }
    platform::MessageBeep(MB_ICONQUESTION);
    const int answer = ShowMessageBox(
        owner, MB_YESNOCANCEL | MB_ICONQUESTION | MB_TOPMOST, "文字コード情報"_sj,
        "%s\n\nこのファイルは、前回は別の文字コード %s で開かれています。\n前回と同じ文字コードを使いますか？\n\n"
        "・[はい(Y)]  ＝%s\n・[いいえ(N)]＝%s\n・[キャンセル]＝開きません"_sj,
        path, recordName, recordName, CodeNameOrEmpty(m_nCharCode));
    if (answer == IDYES) {
      m_nCharCode = record.nCharCode;
    } else if (answer != IDNO) {
      m_nCharCode = 0;
      return finish(false);
    }
  }
  // -1 with nothing remembered is Shift-JIS; so is a code a damaged record brought.
  if (m_nCharCode < 0 || m_nCharCode > 6) m_nCharCode = 0;

  std::string longPath;
  if (GetLongPath(m_szFilePath, longPath)) std::memcpy(m_szFilePath, longPath.c_str(), longPath.size() + 1);
  if (share && m_pShareData) {
    m_nSettingType = share->GetTypeByPath(m_szFilePath);
    ++m_pShareData->TypeList[m_nSettingType].nChangeCounter;
  }
  m_bTypeFixed = false;
  UpdateFileIcon();
  m_bBomExist = IsBomCode(m_nCharCode);

  // A text opened at its start shows its first screen before the whole is in: a large one once its
  // first lines are read, while the rest is read; any once the wrap has cut its first lines, while
  // the rest is cut (what the user does meanwhile waits for the whole). One opened again where it
  // was left, or with its bookmarks, or at a place the window asks for, waits for the whole: the top
  // would show first, without its marks. So does a type whose line numbers count display lines:
  // their column would widen as the rest is cut.
  const bool restoresPlace =
      m_bPlacedAfterOpen || (hasRecord && m_pShareData &&
                             ((m_pShareData->Common.m_bRestoreCurPosition && IsAwayFromStart(record)) ||
                              (m_pShareData->Common.m_bRestoreBookmarks && record.szMark[0] != '\0')));
  const TypeSettings* type = CurrentType();
  const bool showsFirstLines = !restoresPlace && !(type && !type->bCountDocumentLines);

  // The start-up benchmark times the window until it shows the text, not its progress.
  std::optional<platform::FirstFrameHold> firstFrameHold(std::in_place);
  if (exists && showsFirstLines) {
    CDocLineMgr::LoadHooks hooks;
    hooks.firstLines = [this, type, &firstFrameHold] {
      if (type) m_cLayoutMgr.SetWrapSettings(false, nullptr, *type);
      m_cLayoutMgr.RewrapAll(nullptr);
      // As the load leaves them once it is through.
      m_cDocLineMgr.ClearModifiedFlags();
      ResetAllViews();
      firstFrameHold.reset();
    };
    hooks.linesGo = [this] {
      m_cLayoutMgr.FreeAllLines();
      m_cLayoutMgr.ResetList();
      ResetAllViews();
    };
    m_cDocLineMgr.SetLoadHooks(std::move(hooks));
  }
  if (exists) {
    // What a save killed half way left beside the file and its backups goes now.
    RemoveDeadLeftovers(m_szFilePath);
    bar = m_ports.frame ? m_ports.frame->ShowProgress() : nullptr;
    bool bom = m_bBomExist;
    loaded = true;
    const bool mime = m_pShareData && m_pShareData->Common.bAutoMIMEdecode;
    platform::FileStamp opened;
    if (!m_cDocLineMgr.LoadFromFile(m_szFilePath, owner, bar, m_nCharCode, &m_nFileTime, mime, &bom, &opened)) {
      return finish(false);
    }
    m_bBomExist = bom;
    SetDiskRecord(DiskRecord{true, true, opened});
  } else {
    SetDiskRecord(DiskRecord{true, false, {}});
  }
  if (!exists && m_pShareData && m_pShareData->Common.bAlertIfFileNotExist) {
    platform::MessageBeep(MB_ICONASTERISK);
    ShowMessageBox(owner, MB_OK | MB_ICONINFORMATION | MB_TOPMOST, kEditorCaption,
                   "%s\nというファイルは存在しません。\n\nファイルを保存したときに、ディスク上にこのファイルが作成されます。"_sj,
                   m_szFilePath);
  }

  if (loaded && showsFirstLines) {
    m_cLayoutMgr.SetFirstLinesHook([this, &firstFrameHold] {
      ResetAllViews();
      firstFrameHold.reset();
    });
  }
  if (type) {
    m_cLayoutMgr.SetWrapSettings(true, bar, *type);
    ResetAllViews();
    SetImeMode(type->nImeState);
  } else {
    m_cLayoutMgr.RewrapAll(bar);
    ResetAllViews();
  }
  // Both ways re-wrap, which lets the hook go; it refers to this call's hold.
  m_cLayoutMgr.SetFirstLinesHook(nullptr);

  IDocPane* pane = ActivePane();
  if (hasRecord) {
    if (pane && m_pShareData && m_pShareData->Common.m_bRestoreCurPosition && record.nX >= 0 && record.nY >= 0) {
      int x = 0, y = 0;
      m_cLayoutMgr.DocToWrapPos(record.nX, record.nY, &x, &y);
      if (y >= m_cLayoutMgr.GetLineCount()) {
        pane->RunCommand(kCmdGoFileEnd);
      } else {
        // The record comes from the settings file: the view starts on a line of this text.
        const int lastLine = std::max(0, m_cLayoutMgr.GetLineCount() - 1);
        pane->SetViewTopLeft(std::clamp(record.nViewTopLine, 0, lastLine),
                             std::clamp(record.nViewLeftCol, 0, std::max(0, m_cLayoutMgr.GetWrapWidth())));
        const CDocLine* line = m_cDocLineMgr.GetLine(record.nY);
        if (line && record.nX > line->GetLengthWithoutEol() && x > 0) --x;
        pane->PlaceCaret(POINT{x, y});
      }
    }
    if (m_pShareData && m_pShareData->Common.m_bRestoreBookmarks) {
      record.szMark[sizeof record.szMark - 1] = '\0';
      m_cDocLineMgr.BookmarksFromText(record.szMark);
    }
  } else {
    record.szMark[0] = '\0';
  }

  FillRecentFileRecord(&record);
  m_nNewLineType = CLineEnd::CRLF;
  if (const CDocLine* first = m_cDocLineMgr.GetLine(0); first && first->m_cLineEnd.GetCode() != CLineEnd::NONE) {
    m_nNewLineType = first->m_cLineEnd.GetCode();
  }
  if (share) CRecentFileMenu(share).AddRecord(&record);

  // The editor's own folder follows the file; the process's folder stays where it was.
  std::string folder;
  SplitFolderAndFile(m_szFilePath, &folder, nullptr);
  SetEditorCurrentFolder(folder);
  return finish(true);
}

bool CEditDoc::OpenFile(const char* pszPath, int nCharCode, bool bReadOnly) {
  const HWND owner = FrameWindow();
  char path[kMaxPath] = {};
  if (!pszPath) {
    if (!ShowOpenDialog(owner, nullptr, path, &nCharCode, &bReadOnly)) return false;
    pszPath = path;
  }
  if (!pszPath[0] || !MakeFullPath(owner, pszPath, path)) return false;

  RefreshSettings();
  CShareData* share = CShareData::GetInstance();
  EditWindowId other = 0;
  if (share && share->FindEditWindowByPath(path, &other)) {
    const RecentFileRecord info = share->AskWindowFileInfo(other);
    int code = nCharCode;
    if (code == kCodeDetect) {
      const int detected = CMemory::DetectFileCode(path);
      if (detected >= 0) code = detected;
    }
    if (code < 7 && code != kCodeDetect && code != info.nCharCode && m_pShareData &&
        m_pShareData->Common.bQueryIfCodeChange) {
      ShowMessageBox(owner, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST, kEditorCaption,
                     "%s\n\n\n既に開いているファイルを違う文字コードで開く場合は、\n一旦閉じてから開いてください。\n\n"
                     "現在の文字コードセット=[%s]\n新しい文字コードセット=[%s]"_sj,
                     path, CodeNameOrEmpty(info.nCharCode), CodeNameOrEmpty(code));
    }
    if (std::strcmp(path, m_szFilePath) != 0) ActivateEditWindow(other);
    return true;
  }

  if (!m_bIsModified && !m_szFilePath[0] && !m_bGrepWindow && !m_bOutputWindow) {
    bool elsewhere = false;
    const bool confirm = m_pShareData && m_pShareData->Common.bQueryIfCodeChange;
    return FileRead(path, &elsewhere, nCharCode, bReadOnly, confirm) || elsewhere;
  }

  IDocLauncher* launcher = GetDocLauncher();
  if (!launcher) return false;
  const std::string text = std::strchr(path, ' ') ? "\"" + std::string(path) + "\"" : std::string(path);
  return launcher->LaunchEditorProcess(text.c_str(), nCharCode, bReadOnly, false, EditorCurrentFolder().c_str());
}

void CEditDoc::ReloadWithCode(int nCharCode, bool bReadOnly) {
  if (!IsExistingFile(m_szFilePath, true)) {
    m_nCharCode = nCharCode;
    m_bBomExist = IsBomCode(nCharCode);
    return;
  }
  const IDocPane* pane = ActivePane();
  const POINT caret = pane ? pane->Caret() : POINT{0, 0};
  char path[kMaxPath];
  std::memcpy(path, m_szFilePath, kMaxPath);
  SaveRecentFileRecord();
  ClearDocument();
  ResetAllViews();
  UpdateCaption(false);
  bool elsewhere = false;
  FileRead(path, &elsewhere, nCharCode, bReadOnly, false);
  if (IDocPane* active = ActivePane()) active->PlaceCaret(caret);
}

void CEditDoc::AcquireFileLock() {
  m_pFileLock.reset();
  // A pipe or a device in the file's place has no lock to take, and nobody forbids writing it.
  if (!IsExistingFile(m_szFilePath, true) || IsOtherThanFile(m_szFilePath)) {
    m_nLockMode = kLockNone;
    return;
  }
  m_nLockMode = RefreshSettings() ? m_pShareData->Common.nFileShareMode : kLockNone;
  if (!m_szFilePath[0] || m_bReadOnly) return;
  const HWND owner = FrameWindow();
  // A file without its write bit is not locked, and not reported: it is read-only on disk.
  if (CheckPathAccess(m_szFilePath, 2)) {
    if (!platform::CanLockExclusively(m_szFilePath)) {
      platform::MessageBeep(MB_ICONEXCLAMATION);
      ShowMessageBox(owner, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST, kEditorCaption,
                     "%s\nは現在他のプロセスによって書込みが禁止されています。"_sj, m_szFilePath);
    } else if (m_nLockMode != kLockExclusive && m_nLockMode != kLockDenyWrite) {
      m_nLockMode = kLockNone;
      return;
    } else {
      auto lock = std::make_unique<platform::FileLock>();
      const auto mode = m_nLockMode == kLockExclusive ? platform::FileLock::Mode::kExclusive
                                                      : platform::FileLock::Mode::kShared;
      if (lock->Lock(m_szFilePath, mode) == platform::FileLock::Result::kLocked) {
        m_pFileLock = std::move(lock);
        return;
      }
      platform::MessageBeep(MB_ICONEXCLAMATION);
      ShowMessageBox(owner, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST, kEditorCaption,
                     "%s\nを%sでロックできませんでした。\n現在このファイルに対する排他制御は無効となります。"_sj,
                     m_szFilePath, LockModeName(m_nLockMode));
    }
  }
  UpdateCaption(false);
}

void CEditDoc::ReleaseFileLock() {
  m_pFileLock.reset();
  m_nLockMode = kLockNone;
}

bool CEditDoc::HoldsFileLock() const { return m_pFileLock && m_pFileLock->IsHeld(); }

bool CEditDoc::IsCommandRefusedReadOnly(int command) const {
  const bool lockMissing = m_nLockMode != kLockNone && !HoldsFileLock();
  if (!m_bReadOnly && !lockMissing) return false;
  return std::binary_search(std::begin(kEditingCommands), std::end(kEditingCommands), command);
}
