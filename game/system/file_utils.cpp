/*
 * Answers file questions for the saves and the menu. GameFileFound reads a name through the game's
 * file layer, and FileFailureText turns that result into the log's wording. OpenFileKeepTimes
 * opens a platform::TimeKeepingFile and copies its size and times into a record, and
 * CloseFileRestoreTimes closes it. FileLocalWriteTime joins these two with LocalTimeOfNs.
 * CreateDirectories walks a Shift-JIS path byte by byte and makes each folder along it.
 */
#include "game/system/file_utils.h"

#include <string>

#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"
#include "sdk/framework/file_buffer.h"

const char* const kUnreadableFileText = " を読み込めません（壊れているか、形式が違います）"_sj;

bool GameFileFound(std::string_view name) {
  CFileBuffer file;
  const int result = file.Read(std::string(name));
  // Any result but not-found or empty-name counts as found, so a read error still means the file
  // is there; this is what lets FileFailureText choose between its two texts.
  return result != kReadNotFound && result != kReadEmptyName;
}

std::string FileFailureText(std::string_view name) {
  if (!GameFileFound(name)) return "ファイルが見つかりません"_sj;
  return std::string(name) + kUnreadableFileText;
}

bool FileExists(std::string_view path) {
  platform::FileInfo info;
  // The empty check comes first, so an empty path never reaches QueryFileInfo.
  return !path.empty() && platform::QueryFileInfo(path, info);
}

std::unique_ptr<FileTimeRecord> OpenFileKeepTimes(std::string_view path) {
  auto record = std::make_unique<FileTimeRecord>();
  if (!record->file.Open(path)) return nullptr;
  const platform::FileInfo& info = record->file.Info();
  record->size = info.size;
  record->creationNs = info.birthNs;
  record->accessNs = info.accessNs;
  record->writeNs = info.modifiedNs;
  return record;
}

void CloseFileRestoreTimes(std::unique_ptr<FileTimeRecord> record) {
  if (record) record->file.Close();
}

bool LocalTimeOfNs(int64_t nanoseconds, std::tm* local) {
  if (!local) return false;
  // Whole seconds toward minus infinity, so a time just before 1970 stays in its own second.
  int64_t seconds = nanoseconds / 1000000000;
  // Example: -1500000000 ns divides to -1 with remainder -500000000, so seconds becomes -2, the
  // second that holds -1.5 s.
  if (nanoseconds % 1000000000 < 0) --seconds;
  const std::time_t t = static_cast<std::time_t>(seconds);
  return localtime_r(&t, local) != nullptr;
}

bool FileLocalWriteTime(std::string_view path, std::tm* local) {
  std::unique_ptr<FileTimeRecord> record = OpenFileKeepTimes(path);
  if (!record || !local) return false;
  // The time is copied out first because the record is moved into CloseFileRestoreTimes and gone
  // after it.
  const int64_t writeNs = record->writeNs;
  CloseFileRestoreTimes(std::move(record));
  return LocalTimeOfNs(writeNs, local);
}

bool CreateDirectories(std::string_view path) {
  // Every separator but a leading one and one after a drive colon ends a folder to make. Trail
  // bytes equal to "\" (as in "表") belong to their character.
  for (size_t i = 0; i < path.size();) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    // A lead byte with a byte after it is skipped as a pair. A lone lead byte at the very end
    // falls through as a single byte.
    if (platform::IsSjisLead(c) && i + 1 < path.size()) {
      i += 2;
      continue;
    }
    // Example "C:\save\a": the backslash after "C:" is passed over, the one at index 7 makes
    // "C:\save", and the line below makes the whole path.
    if ((c == '\\' || c == '/') && i > 0 && path[i - 1] != ':') platform::MakeFolder(path.substr(0, i));
    ++i;
  }
  if (!path.empty()) platform::MakeFolder(path);
  return true;
}
