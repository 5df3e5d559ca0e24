// Operations on the shared record that several parts of the editor need: the return ring, the
// histories, file types, help files, dates and times and macro paths.
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/foundation/text/editor_path.h"
#include "editor/foundation/text/fixed_text.h"
#include "editor/foundation/settings/recent_list.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/text/sjis_compare.h"
#include "platform/text/sjis_literal.h"

namespace {

// Appends text to one history list of the shared record while holding the record lock. The guard
// lives until the return, so binding the list and appending happen under one lock. Returns false
// when no record is attached, when text is null, when binding to the list type fails, or when the
// append fails.
bool AddToHistory(CShareData& share, int type, const char* text) {
  SharedSettings* s = share.GetShareData();
  if (!s || !text) return false;
  CShareData::RecordLock lock(share);
  CRecentList list;
  return list.BindToShareData(s, type) && list.AppendItem(text);
}

// Range check for a type index. A negative index, or one at or above kTypeSlots, selects no type,
// and the help lookups below then fall back to the common settings.
bool ValidType(int t) { return t >= 0 && t < kTypeSlots; }

// A picture of date and time letters; text in single quotes is copied, "''" gives one quote.
std::string Picture(const SYSTEMTIME& t, const char* picture) {
  static const char* const kDayNames[] = {"日曜日"_sj, "月曜日"_sj, "火曜日"_sj, "水曜日"_sj,
                                          "木曜日"_sj, "金曜日"_sj, "土曜日"_sj};
  static const char* const kDayShort[] = {"日"_sj, "月"_sj, "火"_sj, "水"_sj, "木"_sj, "金"_sj, "土"_sj};
  std::string out;
  const size_t len = std::strlen(picture);
  // Byte view of the picture so that SjisCharSize can classify lead bytes.
  const auto* bytes = reinterpret_cast<const unsigned char*>(picture);
  // Appends v zero-padded to at least width digits. For example, width 2 with 5 gives "05". A
  // longer value is not cut: width 1 with 12 gives "12".
  const auto number = [&out](int v, int width) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", width, v);
    out += b;
  };
  // i always advances by a whole character, a whole quoted section or a whole run of equal
  // letters, so it never stops on a trailing byte.
  for (size_t i = 0; i < len;) {
    const char c = picture[i];
    const int step = SjisCharSize(bytes, static_cast<int>(len), static_cast<int>(i));
    // A two-byte character is copied unchanged. Its trailing byte is never tested as a picture
    // letter, even when it equals one such as 'y'.
    if (step == 2) {
      out.append(picture + i, 2);
      i += 2;
      continue;
    }
    // Quoted text is copied character by character up to a lone quote; a missing closing quote
    // copies to the end. Within a section, a doubled quote adds one quote and the section goes on.
    // For example, 'it''s' yields it's.
    if (c == '\'') {
      ++i;
      while (i < len) {
        const int s = SjisCharSize(bytes, static_cast<int>(len), static_cast<int>(i));
        if (s == 1 && picture[i] == '\'') {
          if (i + 1 < len && picture[i + 1] == '\'') {
            out += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out.append(picture + i, s);
        i += s;
      }
      continue;
    }
    size_t run = 1;
    while (i + run < len && picture[i + run] == c) ++run;
    // Guards the day-name tables against an out-of-range weekday.
    const int day = t.wDayOfWeek < 7 ? t.wDayOfWeek : 0;
    switch (c) {
      // Three or more 'y' give the four-digit year. Otherwise the year is taken modulo 100: for
      // 2005, "yy" gives "05" and "y" gives "5".
      case 'y':
        if (run >= 3)
          number(t.wYear, 4);
        else
          number(t.wYear % 100, run == 2 ? 2 : 1);
        break;
      // "MMM" writes the two-digit month followed by the month suffix, so March gives "03" plus
      // the suffix.
      case 'M':
        number(t.wMonth, run >= 2 ? 2 : 1);
        if (run >= 3) out += "月"_sj;
        break;
      // Four or more 'd' give the full weekday name and three give the short name. One or two give
      // the day number with the run as its width.
      case 'd':
        if (run >= 4)
          out += kDayNames[day];
        else if (run == 3)
          out += kDayShort[day];
        else
          number(t.wDay, run);
        break;
      case 'h':
        // Converts to a 12-hour clock, where hours 0 and 12 both show 12: 13 gives 1, and 0 gives
        // 12.
        number(t.wHour % 12 == 0 ? 12 : t.wHour % 12, run >= 2 ? 2 : 1);
        break;
      case 'H':
        number(t.wHour, run >= 2 ? 2 : 1);
        break;
      case 'm':
        number(t.wMinute, run >= 2 ? 2 : 1);
        break;
      case 's':
        number(t.wSecond, run >= 2 ? 2 : 1);
        break;
      // A run of 't' of any length adds the morning or afternoon marker once, chosen by whether
      // the hour is below 12.
      case 't':
        out += t.wHour < 12 ? "午前"_sj : "午後"_sj;
        break;
      // A run of 'g' produces no output.
      case 'g':
        break;  // no era names here
      // Any other byte is copied as often as it repeats, so separators such as ':' and spaces pass
      // through unchanged.
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

// Copies text into buffer, always null-terminated when size is at least 1. The length comes from
// WholeCharsPrefixLength capped at size - 1, which leaves room for the terminator. A null buffer
// or a size below 1 returns buffer without writing.
const char* CopyOut(const std::string& text, char* buffer, int size) {
  if (!buffer || size < 1) return buffer;
  const int n = WholeCharsPrefixLength(text.data(), static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return buffer;
}

}  // namespace

// Return points form a ring: top moves forward with wrap, then the new point is written there.
// Once count reaches kReturnPointSlots it stops growing, and each push overwrites the oldest slot.
// A top or count outside its range is reset before use.
void CShareData::PushReturnPoint(const TagJumpReturnPoint& point) {
  if (!m_pShareData) return;
  RecordLock lock(*this);
  SharedSettings& s = *m_pShareData;
  int top = s.nReturnPointTop + 1;
  if (top < 0 || top >= kReturnPointSlots) top = 0;
  s.nReturnPointTop = top;
  if (s.nReturnPointCount < 0) s.nReturnPointCount = 0;
  if (s.nReturnPointCount < kReturnPointSlots) ++s.nReturnPointCount;
  s.ReturnPoints[top] = point;
}

// Returns the point at top, then steps top back with wrap from 0 to kReturnPointSlots - 1, so pops
// come out newest first. With an empty ring it returns false and leaves *point untouched.
bool CShareData::PopReturnPoint(TagJumpReturnPoint* point) {
  if (!m_pShareData || !point) return false;
  RecordLock lock(*this);
  SharedSettings& s = *m_pShareData;
  if (s.nReturnPointCount < 1) return false;
  if (s.nReturnPointCount > kReturnPointSlots) s.nReturnPointCount = kReturnPointSlots;
  if (s.nReturnPointTop < 0 || s.nReturnPointTop >= kReturnPointSlots) s.nReturnPointTop = 0;
  *point = s.ReturnPoints[s.nReturnPointTop];
  s.nReturnPointTop = s.nReturnPointTop == 0 ? kReturnPointSlots - 1 : s.nReturnPointTop - 1;
  --s.nReturnPointCount;
  return true;
}

// Each adder differs only in the history list type passed to AddToHistory.
bool CShareData::AddSearchKey(const char* text) { return AddToHistory(*this, CRecentList::kSearchKeys, text); }
bool CShareData::AddReplaceKey(const char* text) { return AddToHistory(*this, CRecentList::kReplaceKeys, text); }
bool CShareData::AddGrepFile(const char* text) { return AddToHistory(*this, CRecentList::kGrepFiles, text); }
bool CShareData::AddGrepFolder(const char* text) { return AddToHistory(*this, CRecentList::kGrepFolders, text); }
bool CShareData::AddCommandLine(const char* text) { return AddToHistory(*this, CRecentList::kCommands, text); }

// Splits each type's extension list at spaces, semicolons and commas, then compares each token
// with SjisStrICmp. The first type that matches wins, and no match returns type 0. With "c;cpp h",
// a search for "h" returns that type. Empty tokens are skipped, so an empty extension always gives
// 0.
int CShareData::GetTypeByExtension(const char* extension) {
  if (!m_pShareData || !extension) return 0;
  for (int t = 0; t < kTypeSlots; ++t) {
    const char* exts = m_pShareData->TypeList[t].szTypeExts;
    // strnlen stops at the field size, so a field without a terminator is still read only within
    // its bounds.
    const std::string list(exts, strnlen(exts, sizeof m_pShareData->TypeList[t].szTypeExts));
    size_t start = 0;
    // Using <= lets the token after the last separator be read. Then start = end + 1 passes the
    // end and stops the loop.
    while (start <= list.size()) {
      size_t end = list.find_first_of(" ;,", start);
      if (end == std::string::npos) end = list.size();
      const std::string token = list.substr(start, end - start);
      if (!token.empty() && SjisStrICmp(token.c_str(), extension) == 0) return t;
      start = end + 1;
    }
  }
  return 0;
}

// Takes the text after the last dot of the file part only. "a.tar.gz" gives "gz", ".bashrc" gives
// "bashrc", and a name with no dot, like an empty path, gives type 0.
int CShareData::GetTypeByPath(const char* path) {
  if (!path || !*path) return 0;
  std::string file;
  SplitFolderAndFile(path, nullptr, &file);
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos) return GetTypeByExtension("");
  return GetTypeByExtension(file.c_str() + dot + 1);
}

// Reports true if the common help file or the type's own help file is set.
bool CShareData::IsExtHelpSet(int t) {
  if (!m_pShareData) return false;
  if (m_pShareData->Common.szExtHelp[0]) return true;
  return ValidType(t) && m_pShareData->TypeList[t].szExtHelp[0];
}

// Prefers the type's own help file and falls back to the common one, which may be empty.
const char* CShareData::GetExtHelpPath(int t) {
  if (!m_pShareData) return "";
  if (ValidType(t) && m_pShareData->TypeList[t].szExtHelp[0]) return m_pShareData->TypeList[t].szExtHelp;
  return m_pShareData->Common.szExtHelp;
}

bool CShareData::IsExtHtmlHelpSet(int t) {
  if (!m_pShareData) return false;
  if (m_pShareData->Common.szExtHtmlHelp[0]) return true;
  return ValidType(t) && m_pShareData->TypeList[t].szExtHtmlHelp[0];
}

const char* CShareData::GetExtHtmlHelpPath(int t) {
  if (!m_pShareData) return "";
  if (ValidType(t) && m_pShareData->TypeList[t].szExtHtmlHelp[0]) return m_pShareData->TypeList[t].szExtHtmlHelp;
  return m_pShareData->Common.szExtHtmlHelp;
}

// Uses the type's own flag only when that type has its own HTML help file, matching the choice
// made in GetExtHtmlHelpPath. With no record attached it returns true.
bool CShareData::IsHtmlHelpSingle(int t) {
  if (!m_pShareData) return true;
  if (ValidType(t) && m_pShareData->TypeList[t].szExtHtmlHelp[0]) return m_pShareData->TypeList[t].bHtmlHelpIsSingle;
  return m_pShareData->Common.bHtmlHelpIsSingle;
}

// A type of 0, or a null picture, selects the built-in date picture; any other type uses the given
// picture.
const char* CShareData::FormatDateWith(const SYSTEMTIME& time, char* buffer, int size, int type, const char* picture) {
  return CopyOut(Picture(time, type == 0 || !picture ? "yyyy'年'M'月'd'日'"_sj : picture), buffer, size);
}

const char* CShareData::FormatTimeWith(const SYSTEMTIME& time, char* buffer, int size, int type, const char* picture) {
  return CopyOut(Picture(time, type == 0 || !picture ? "H:mm:ss" : picture), buffer, size);
}

// Formats from a local copy of the stored picture and type. With no record attached it uses the
// built-in picture.
const char* CShareData::FormatDate(const SYSTEMTIME& time, char* buffer, int size) {
  if (!m_pShareData) return FormatDateWith(time, buffer, size, 0, nullptr);
  char picture[sizeof m_pShareData->Common.szDateFormat];
  CopyText(picture, m_pShareData->Common.szDateFormat);
  return FormatDateWith(time, buffer, size, m_pShareData->Common.nDateFormatType, picture);
}

const char* CShareData::FormatTime(const SYSTEMTIME& time, char* buffer, int size) {
  if (!m_pShareData) return FormatTimeWith(time, buffer, size, 0, nullptr);
  char picture[sizeof m_pShareData->Common.szTimeFormat];
  CopyText(picture, m_pShareData->Common.szTimeFormat);
  return FormatTimeWith(time, buffer, size, m_pShareData->Common.nTimeFormatType, picture);
}

// Slot -1 names the key-macro file, and other slots use their stored file name, where an empty
// name returns 0. Returns the length written, or minus the needed length when buffer is null or
// too small. That lets a caller ask with a null buffer first, then pass len + 1.
int CShareData::GetMacroFilePath(int slot, char* buffer, int size) {
  if (!m_pShareData || slot < -1 || slot >= kMacroSlots) return 0;
  char name[kMaxPath];
  if (slot == -1) {
    CopyText(name, "RecKey.mac");
  } else {
    CopyText(name, m_pShareData->MacroSlots[slot].File);
    if (name[0] == '\0') return 0;
  }
  std::string result;
  char* folder = m_pShareData->szMACROFOLDER;
  // Terminates the stored folder in place before AppendCharIfMissing, which also writes into the
  // shared record, so an added '/' remains there.
  folder[kMaxPath - 1] = '\0';
  // A name starting with '/' or an empty macro folder yields the name alone. Otherwise a relative
  // folder is prefixed with ExecutableFolder: folder "macro" and name "a.mac" give the executable
  // folder + "macro/a.mac".
  if (name[0] == '/' || folder[0] == '\0') {
    result = name;
  } else {
    AppendCharIfMissing(folder, kMaxPath, '/');
    if (folder[0] != '/') result = ExecutableFolder();
    result += folder;
    result += name;
  }
  const int len = static_cast<int>(result.size());
  // Uses >= so the terminator also has to fit in size.
  if (!buffer || len >= size) return -len;
  std::memcpy(buffer, result.c_str(), len + 1);
  return len;
}

bool CShareData::IsMacroReloadOnExecute(int slot) {
  if (!m_pShareData || slot < 0 || slot >= kMacroSlots) return false;
  const MacroSlotRecord& m = m_pShareData->MacroSlots[slot];
  // Reload applies only to a slot that has a file and whose flag is exactly 1.
  return m.File[0] != '\0' && m.ReloadWhenExecute == 1;
}

int CShareData::SetExchangeLine(const char* line, int length) {
  if (!m_pShareData || !line || length < 0) return 0;
  // Copies at most kExchangeTextSize bytes but returns length as given, even when it is larger.
  const int n = length < kExchangeTextSize ? length : kExchangeTextSize;
  std::memcpy(m_pShareData->szExchangeText, line, n);
  return length;
}
