#include "editor/shell/dialogs/file_property_dialog.h"

#include <cinttypes>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "editor/foundation/document/edit_doc.h"
#include "platform/system/file.h"
#include "platform/core/local_time.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

constexpr int kPropertyFileCommand = 30190;
constexpr DWORD kFilePropertyHelpIds[] = {IDOK, 12600, IDCANCEL, 12601, 1099, 12602, 1086, 12603, 0, 0};

std::string Format(const char* format, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

// "%d年%d月%d日" and, with the time of day, " %02d:%02d:%02d", in local time.
std::string LocalDate(int64_t ns, bool withTime) {
  std::tm t{};
  if (!LocalTimeOf(ns, &t)) t = std::tm{};
  std::string text = Format("%d年%d月%d日"_sj, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  if (withTime) text += Format(" %02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

// The lock is advisory: it keeps out only this editor's other windows, and the text says so
// rather than promise what other programs are kept from.
std::string LockLine(const CEditDoc& doc) {
  if (!doc.HoldsFileLock()) return "あなたはこのファイルをロックしていません。\r\n"_sj;
  std::string line;
  switch (doc.m_nLockMode) {
    case CEditDoc::kLockDenyWrite:
      line = "あなたはこのファイルを、このエディタの他のウィンドウからの上書き禁止モードでロックしています。\r\n"_sj;
      break;
    case CEditDoc::kLockExclusive:
      line = "あなたはこのファイルを、このエディタの他のウィンドウからの読み書き禁止モードでロックしています。\r\n"_sj;
      break;
    default:
      line = "あなたはこのファイルをロックしています。\r\n"_sj;
      break;
  }
  return line + "他のプログラムによる書き込みは、このロックでは防げません。\r\n"_sj;
}

// The attributes a Linux file has in these terms: a folder, a hidden name (a leading "."), no
// write bit for its user; a file with none of these is normal.
std::string AttributeLine(const char* path, const char* name, const FileInfo& info) {
  const bool hidden = name[0] == '.';
  const bool readOnly = !PathAllows(path, PathMode::kExact, Access::kWrite);
  std::string line = "ファイル属性  "_sj;
  if (info.isFolder) line += "/フォルダ"_sj;
  if (hidden) line += "/隠し"_sj;
  if (!info.isFolder && !hidden && !readOnly) line += "/ノーマル"_sj;
  if (readOnly) line += "/読み取り専用"_sj;
  return line + "\r\n";
}

}  // namespace

std::string FilePropertyText(const CEditDoc& doc) {
  std::string text = "ファイル名  "_sj;
  text += doc.m_szFilePath;
  text += "\r\n";
  text += "設定のタイプ  "_sj;
  if (doc.m_pShareData && doc.m_nSettingType >= 0 && doc.m_nSettingType < kTypeSlots) {
    const TypeSettings& type = doc.m_pShareData->TypeList[doc.m_nSettingType];
    text.append(type.szTypeName, strnlen(type.szTypeName, sizeof type.szTypeName));
  }
  text += "\r\n";
  text += "文字コード  "_sj;
  if (const char* code = CharCodeName(doc.m_nCharCode)) text += code;
  text += "\r\n";
  text += Format("行数  %d行\r\n"_sj, doc.m_cDocLineMgr.GetLineCount());
  text += Format("レイアウト行数  %d行\r\n"_sj, doc.m_cLayoutMgr.GetLineCount());
  if (doc.m_bReadOnly) text += "上書き禁止モードで開いています。\r\n"_sj;
  text += doc.m_bIsModified ? "変更されています。\r\n"_sj : "変更されていません。\r\n"_sj;
  text += Format("\r\nコマンド実行回数    %d回\r\n"_sj, doc.m_nCommandExecNum);
  text += "--ファイル情報-----------------\r\n"_sj;

  FileInfo info;
  if (!doc.m_szFilePath[0] || !QueryFileInfo(doc.m_szFilePath, info)) return text;
  text += LockLine(doc);
  const char* name = doc.GetFileName();
  text += AttributeLine(doc.m_szFilePath, name, info);
  // A file system that records no birth has no creation time to show.
  if (info.hasBirth) text += "作成日時  "_sj + LocalDate(info.birthNs, true) + "\r\n";
  text += "更新日時  "_sj + LocalDate(info.modifiedNs, true) + "\r\n";
  text += "アクセス日  "_sj + LocalDate(info.accessNs, false) + "\r\n";
  text += "MS-DOSファイル名  "_sj + std::string(name) + "\r\n";
  // The whole size: files of 4 GiB and more are common.
  text += Format("ファイルサイズ  %llu バイト\r\n"_sj, static_cast<unsigned long long>(info.size));
  return text;
}

void CFilePropertyDialog::RegisterTemplate() {
  RegisterDialogTemplate(kTemplate, [](DialogBuilder& b) {
    b.Caption("ファイルのプロパティ"_sj);
    // Nothing is read back from the field: what the user types there changes nothing.
    b.MultiLineEdit(kText).Width(60).Lines(18);
    b.Row([&] {
      b.Stretch();
      b.PushButton(IDOK, "OK"_sj).Default();
      b.PushButton(IDCANCEL, "キャンセル"_sj);
      b.PushButton(kHelp, "ヘルプ(&H)"_sj);
    });
  });
}

CFilePropertyDialog::CFilePropertyDialog() : CCommandDialog(kPropertyFileCommand) {}

INT_PTR CFilePropertyDialog::DoModal(HINSTANCE hInstance, HWND hwndParent, CEditDoc* pcEditDoc) {
  static std::once_flag registered;
  std::call_once(registered, RegisterTemplate);
  return CDialogBase::DoModal(hInstance, hwndParent, kTemplate, reinterpret_cast<LPARAM>(pcEditDoc));
}

void CFilePropertyDialog::FillControls() {
  const auto* doc = reinterpret_cast<const CEditDoc*>(m_lParam);
  SetDlgItemText(m_hWnd, kText, doc ? FilePropertyText(*doc).c_str() : "");
}

int CFilePropertyDialog::ReadControls() { return 0; }

const DWORD* CFilePropertyDialog::GetHelpIds() { return kFilePropertyHelpIds; }
