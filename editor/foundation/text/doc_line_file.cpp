// Loading the document lines from a file and saving them back.
#include <algorithm>
#include <climits>
#include <new>
#include <optional>
#include <utility>

#include "editor/foundation/text/char_codes.h"
#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/editor_path.h"
#include "editor/foundation/text/file_reader.h"
#include "editor/foundation/text/file_writer.h"
#include "editor/foundation/text/job_progress.h"
#include "editor/foundation/text/object_blocks.h"
#include "editor/foundation/text/show_message_box.h"
#include "platform/system/file.h"
#include "platform/system/file_target.h"
#include "platform/text/sjis_literal.h"

namespace {

constexpr int kLoadPumpLines = 512;
// From this size on a load has the memory of its text and lines faulted in ahead of it, and shows
// its first lines (as many as fill any pane) before the rest is in.
constexpr int64_t kFaultAheadBytes = int64_t{4} << 20;
constexpr int kFirstLines = kLoadPumpLines;
constexpr int kSavePumpLines = 1024;

void TellReadFailure(HWND hWnd, const char* pszPath) {
  ShowMessageBox(hWnd, MB_OK | MB_ICONERROR, kEditorCaption,
                 "'%s'というファイルの読み込み中にエラーが発生しました。\nファイルの読み込みを中止します。"_sj,
                 pszPath);
}

// Either the old file is still there, untouched (the new version never replaced it), or it was
// being rewritten in place and may hold part of the new text: the user is told which.
void TellWriteFailure(HWND hWnd, const char* pszPath, bool bTargetTouched) {
  ShowMessageBox(
      hWnd, MB_OK | MB_ICONERROR, kEditorCaption,
      bTargetTouched
          ? "'%s'\nファイルの書き込み中にエラーが発生しました。\nファイルは途中まで書き換えられている可能性があります。"_sj
          : "'%s'\nファイルの書き込み中にエラーが発生しました。\n元のファイルは変更されていません。"_sj,
      pszPath);
}

// Why the output could not be made: links that go round and what is no file say so, anything else
// gets the general message.
void TellSaveOpenFailure(HWND hWnd, const char* pszPath) {
  if (platform::IsLinkLoop(pszPath, platform::PathMode::kExact)) {
    ShowMessageBox(hWnd, MB_OK | MB_ICONERROR, kEditorCaption,
                   "'%s'\nファイルを保存できません。\nシンボリックリンクが循環しています。"_sj, pszPath);
    return;
  }
  if (IsOtherThanFile(pszPath)) {
    ShowMessageBox(hWnd, MB_OK | MB_ICONERROR, kEditorCaption,
                   "'%s'\nファイルを保存できません。\n通常のファイルではありません（名前付きパイプやデバイスなど）。"_sj,
                   pszPath);
    return;
  }
  ShowMessageBox(
      hWnd, MB_OK | MB_ICONERROR, kEditorCaption,
      "'%s'\nファイルを保存できません。\nパスが存在しないか、他のアプリケーションで使用されている可能性があります。"_sj,
      pszPath);
}

// Shift-JIS to each code, in place; each gives the count of characters the code cannot hold.
constexpr int (CMemory::*kFromSjis[kCodeCount])() = {nullptr,
                                                     &CMemory::SJIStoJIS,
                                                     &CMemory::SJIStoEUC,
                                                     &CMemory::SJIStoUNICODE,
                                                     &CMemory::SJIStoUTF8,
                                                     &CMemory::SJIStoUTF7,
                                                     &CMemory::SJIStoUNICODEBE};

}  // namespace

bool CDocLineMgr::TellIfTooLarge(HWND hWnd, const char* pszPath, int nCharCode) {
  platform::PathStatus status;
  if (!pszPath || !platform::StatPath(pszPath, platform::PathMode::kExact, status) || status.folder) return false;
  const int64_t limit = CFileReader::MaxFileSize(nCharCode);
  if (status.stamp.size <= static_cast<uint64_t>(limit)) return false;
  ShowMessageBox(hWnd, MB_OK | MB_ICONERROR, kEditorCaption,
                 "'%s'\nというファイルは、このエディタで編集するには大きすぎるため開けません。\n"
                 "ファイルのサイズ: %llu バイト\n開けるファイルの大きさの上限: %lld バイト%s"_sj,
                 pszPath, static_cast<unsigned long long>(status.stamp.size), static_cast<long long>(limit),
                 nCharCode == kCodeUtf8 ? "（UTF-8 の場合）"_sj : "");
  return true;
}

void CDocLineMgr::TellOpenFailure(HWND hWnd, const char* pszPath, int nCharCode) {
  if (platform::IsLinkLoop(pszPath, platform::PathMode::kExact)) {
    ShowMessageBox(hWnd, MB_OK | MB_ICONERROR, kEditorCaption,
                   "'%s'\nというファイルを開けません。\nシンボリックリンクが循環しています。"_sj, pszPath);
    return;
  }
  if (!CheckPathAccess(pszPath, 0)) {
    ShowMessageBox(hWnd, MB_OK | MB_ICONERROR, kEditorCaption,
                   "%s\nというファイルを開けません。\nファイルが存在しません。"_sj, pszPath);
    return;
  }
  if (!CheckPathAccess(pszPath, 4)) {
    ShowMessageBox(hWnd, MB_OK | MB_ICONERROR, kEditorCaption,
                   "'%s'\nというファイルを開けません。\n読み込みアクセス権がありません。"_sj, pszPath);
    return;
  }
  if (TellIfTooLarge(hWnd, pszPath, nCharCode)) return;
  if (IsOtherThanFile(pszPath)) {
    ShowMessageBox(hWnd, MB_OK | MB_ICONERROR, kEditorCaption,
                   "'%s'\nというファイルを開けません。\n通常のファイルではありません（名前付きパイプやデバイスなど）。"_sj,
                   pszPath);
    return;
  }
  ShowMessageBox(hWnd, MB_OK | MB_ICONERROR, kEditorCaption,
                 "'%s'\nというファイルを開けません。\n他のアプリケーションで使用されている可能性があります。"_sj,
                 pszPath);
}

bool CDocLineMgr::LoadFromFile(const char* pszPath, HWND hWndParent, CJobProgressBar* pcProgress, int nCharCode,
                               int64_t* pModifiedNs, bool bMimeDecode, bool* pbBomPresent,
                               platform::FileStamp* pStamp) {
  if (!pszPath) pszPath = "";
  const LoadHooks hooks = std::exchange(m_loadHooks, {});
  bool shown = false;
  struct ExpectedUntilEnd {
    int32_t& lines;
    ~ExpectedUntilEnd() { lines = 0; }
  } expected{m_nExpectedLines};
  // Whoever shows the lines read lets go of them before they are freed.
  const auto dropRead = [&] {
    if (shown && hooks.linesGo) hooks.linesGo();
    FreeAllLines();
    ResetList();
  };
  FreeAllLines();
  ResetList();
  if (!PumpJobMessages()) return false;
  CFileReader reader;
  int unconverted = 0;
  try {
    bool bom = false;
    reader.Open(pszPath, nCharCode, bMimeDecode ? CFileReader::kDecodeMimeHeaders : 0, &bom);
    if (pbBomPresent) *pbBomPresent = bom;
    if (pModifiedNs) reader.GetLastWriteTime(pModifiedNs);
    if (pStamp) *pStamp = reader.GetOpenStamp();
    // Shift-JIS takes no more bytes than any code it is read from (a character it cannot hold
    // becomes one of two bytes); a NUL goes after each line.
    const int64_t size = reader.GetFileSize();
    // The text and the lines of a large file are megabytes of fresh memory, whose faults cost
    // about as much as the rest of the load: threads of their own take them ahead of it.
    const bool large = size >= kFaultAheadBytes;
    ReserveText(size + size / 8 + 64, large ? size : 0);
    const FaultAheadScope faultAhead(m_lineBlocks, large);
    if (pcProgress) {
      pcProgress->SetRange(0, 100);
      pcProgress->SetPos(0);
    }
    int len = 0;
    CLineEnd eol;
    int count = 0;
    while (const char* line = reader.ReadLine(&len, &eol)) {
      const uint64_t failures = CMemory::GetAllocFailureCount();
      AppendLine(line, len, eol.GetCode());
      if (CMemory::GetAllocFailureCount() != failures) throw CError_FileRead();
      if (++count % kLoadPumpLines == 0) {
        if (large && count == kFirstLines && hooks.firstLines) {
          shown = true;
          const int64_t read = std::max<int64_t>(reader.GetBytesHandedOut(), 1);
          m_nExpectedLines = static_cast<int32_t>(std::min<int64_t>(count * size / read, INT32_MAX));
          hooks.firstLines();
        }
        if (pcProgress) pcProgress->SetPos(reader.GetProgressPercent());
        if (!PumpJobMessages()) return false;
      }
    }
    unconverted = reader.GetUnconvertedCount();
    reader.Close();
  } catch (const CError_FileOpen&) {
    TellOpenFailure(hWndParent, pszPath, nCharCode);
    return false;
  } catch (const CError_FileRead&) {
    dropRead();
    TellReadFailure(hWndParent, pszPath);
    return false;
  } catch (const std::bad_alloc&) {
    // Running out of memory on the way is told as a read error: what was read is dropped either way.
    dropRead();
    TellReadFailure(hWndParent, pszPath);
    return false;
  }
  if (pcProgress) pcProgress->SetPos(0);
  if (!PumpJobMessages()) return false;
  ClearModifiedFlags();
  if (unconverted > 0) {
    ShowMessageBox(hWndParent, MB_OK | MB_ICONWARNING, kEditorCaption,
                   "'%s'\n%d 文字を変換できず、〓 で表示しています。\n保存すると〓として書き込まれます。"_sj, pszPath,
                   unconverted);
  }
  return true;
}

bool CDocLineMgr::SaveToFile(const char* pszPath, HWND hWndParent, CJobProgressBar* pcProgress, int nCharCode,
                             int64_t* pModifiedNs, int nSaveLineEnd, bool bBomExist, platform::FileStamp* pStamp) {
  if (!pszPath) pszPath = "";
  if (nCharCode < 0 || nCharCode >= kCodeCount) nCharCode = kCodeSjis;
  const CLineEnd saveEol(nSaveLineEnd >= CLineEnd::NONE && nSaveLineEnd < CLineEnd::CODEMAX ? nSaveLineEnd
                                                                                            : CLineEnd::NONE);
  CMemory work;  // a line being converted
  if (pcProgress) {
    pcProgress->SetRange(0, 100);
    pcProgress->SetPos(0);
  }
  std::optional<CFileWriter> writer;
  try {
    writer.emplace(pszPath);
  } catch (const CError_FileOpen&) {
    TellSaveOpenFailure(hWndParent, pszPath);
    return false;
  } catch (const std::bad_alloc&) {
    TellWriteFailure(hWndParent, pszPath, false);
    return false;
  }
  // A quit asked for while saving must not leave half a file: the save goes on to its end and the
  // request stays pending for the loop that asked (the pump put it back).
  bool quitSeen = false;
  int unconverted = 0;
  try {
    if (bBomExist) {
      if (nCharCode == kCodeUtf16Le) writer->Write("\xFF\xFE", 2);
      if (nCharCode == kCodeUtf8) writer->Write("\xEF\xBB\xBF", 3);
      if (nCharCode == kCodeUtf16Be) writer->Write("\xFE\xFF", 2);
    }
    const int64_t count = GetLineCount();
    int64_t number = 0;
    for (CDocLine* line = m_pHead; line; line = line->m_pNext) {
      ++number;
      if (number % kSavePumpLines == 0 && pcProgress) {
        pcProgress->SetPos(static_cast<int32_t>(number * 100 / count));
        if (!quitSeen && !PumpJobMessages()) quitSeen = true;
      }
      int textLen = 0;
      const char* text = line->GetText(&textLen);
      const int bodyLen = line->GetLengthWithoutEol();
      const CLineEnd& own = line->m_cLineEnd;
      const CLineEnd& eol = own.GetCode() == CLineEnd::NONE || saveEol.GetCode() == CLineEnd::NONE ? own : saveEol;
      if (nCharCode == kCodeSjis) {
        if (eol == own) {
          writer->Write(text, textLen);
        } else {
          writer->Write(text, bodyLen);
          writer->Write(eol.GetBytes(), eol.GetLen());
        }
        continue;
      }
      const uint64_t failures = CMemory::GetAllocFailureCount();
      work.Assign(text, bodyLen);
      unconverted += (work.*kFromSjis[nCharCode])();
      // A conversion that ran out of memory left Shift-JIS behind; that must not reach the file.
      if (CMemory::GetAllocFailureCount() != failures) throw CError_FileWrite();
      writer->Write(work.GetPtr(), work.GetLength());
      if (nCharCode == kCodeUtf16Le) {
        writer->Write(eol.GetBytesUtf16Le(), eol.GetLen() * 2);
      } else if (nCharCode == kCodeUtf16Be) {
        writer->Write(eol.GetBytesUtf16Be(), eol.GetLen() * 2);
      } else {
        writer->Write(eol.GetBytes(), eol.GetLen());
      }
    }
    // The question comes when the count is known, with everything written to the new version and
    // the old file still in place: "No" simply drops the new version.
    if (unconverted > 0 && ShowMessageBox(hWndParent, MB_YESNO | MB_ICONQUESTION | MB_TOPMOST, kEditorCaption,
                                          "%d 文字は %s で保存できないため〓になります。\n保存しますか？"_sj,
                                          unconverted, kCodeLongNames[nCharCode]) != IDYES) {
      return false;
    }
    writer->Commit();
  } catch (const CError_FileWrite&) {
    const bool touched = writer->TargetTouched();
    writer.reset();
    TellWriteFailure(hWndParent, pszPath, touched);
    return false;
  } catch (const std::bad_alloc&) {
    writer.reset();
    TellWriteFailure(hWndParent, pszPath, false);
    return false;
  }
  platform::FileStamp written = writer->WrittenStamp();
  writer.reset();
  // A writer replaced by a test knows nothing of the file: the system is asked.
  platform::PathStatus status;
  if (written.inode == 0 && platform::StatPath(pszPath, platform::PathMode::kExact, status)) written = status.stamp;
  if (pModifiedNs && written.inode != 0) *pModifiedNs = written.modifiedNs;
  if (pStamp) *pStamp = written;
  if (pcProgress) pcProgress->SetPos(0);
  if (!quitSeen) PumpJobMessages();
  return true;
}
