// The document's file on disk: what the last load or save left there, and the question before a
// save would overwrite what another program did to it since. Our file lock is advisory and keeps
// out only the editor's own processes, so any other program may have written the file meanwhile.
#include <cstring>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/text/show_message_box.h"
#include "platform/system/file.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/beep.h"

void CEditDoc::SetDiskRecord(const DiskRecord& record) {
  m_cDiskRecord = record;
  m_cWatchedRecord = record;
  if (record.known && record.exists) m_nFileTime = record.stamp.modifiedNs;
}

bool CEditDoc::IsFileChangedOnDisk(const char* pszPath) const {
  if (!pszPath || !m_cDiskRecord.known) return false;
  platform::PathStatus now;
  // Nothing there now: writing loses nothing.
  if (!platform::StatPath(pszPath, platform::PathMode::kExact, now) || now.folder) return false;
  const platform::FileStamp& was = m_cDiskRecord.stamp;
  const bool ownFile = std::strcmp(pszPath, m_szFilePath) == 0 ||
                       (m_cDiskRecord.exists && now.stamp.device == was.device && now.stamp.inode == was.inode);
  if (!ownFile) return false;
  return !m_cDiskRecord.exists || !(now.stamp == was);
}

bool CEditDoc::ConfirmOverwriteOfChangedFile(const char* pszPath) {
  if (!IsFileChangedOnDisk(pszPath)) return true;
  if (m_ports.frame) m_ports.frame->Activate();
  platform::MessageBeep(MB_ICONQUESTION);
  return ShowMessageBox(
             FrameWindow(), MB_OKCANCEL | MB_ICONQUESTION | MB_TOPMOST | MB_DEFBUTTON2, "上書き保存の確認"_sj,
             "%s\n\nこのファイルは、前回の読み込みまたは保存の後に、他のプログラムによって変更されています。\n"
             "上書き保存すると、その変更は失われます。\n\n"
             "・[OK]＝上書き保存する\n・[キャンセル]＝保存しない"_sj,
             pszPath) == IDOK;
}
