/*
 * This file runs the editor's open, empty, set and close cycle over the toolkit's clipboard. One
 * process-wide state records whether the clipboard is open, which owner opened it, and the
 * contents being built. The first change after opening creates pending data: empty after
 * EmptyClipboard, otherwise a copy of every MIME type held now. CloseClipboard hands that data
 * over and records it as handed, which OwnsClipboard compares against. Text formats convert
 * between Shift-JIS or UTF-16LE bytes and the toolkit's text, and registered formats travel as
 * numbered MIME types.
 */
#include "platform/input/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/window/gui_app.h"
#include "platform/text/sjis.h"

namespace platform {
namespace {

constexpr UINT kFirstRegistered = 0xC000;
// Registered numbers run from 0xC000 up to, but not including, 0x10000.
constexpr UINT kRegisteredCount = 0x4000;
constexpr std::string_view kMimePrefix = "application/x-tovara-";

struct ClipboardState {
  bool open = false;
  HWND owner = nullptr;
  // The contents being made between EmptyClipboard (or the first SetClipboardData) and
  // CloseClipboard; null when nothing changed.
  std::unique_ptr<QMimeData> pending;
  // What this process last handed the clipboard; null once the clipboard dropped it.
  QPointer<QMimeData> handed;
};

// The names registered in this process, from any thread.
struct FormatNames {
  // Guards only the name table; the registry calls are the only ones that lock it.
  std::mutex mutex;
  std::map<UINT, std::string> names;
};

FormatNames& Names() {
  static FormatNames names;
  return names;
}

ClipboardState& State() {
  static ClipboardState state;
  return state;
}

bool IsTextFormat(UINT format) { return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT; }
bool IsRegistered(UINT format) { return format >= kFirstRegistered && format < kFirstRegistered + kRegisteredCount; }

QString MimeType(UINT format) { return QString::fromLatin1(kMimePrefix.data(), kMimePrefix.size()) + QString::number(format); }

// The registered number a MIME type names, or 0.
UINT FormatOfMimeType(const QString& type) {
  const QString prefix = QString::fromLatin1(kMimePrefix.data(), kMimePrefix.size());
  if (!type.startsWith(prefix)) return 0;
  bool ok = false;
  const uint n = type.mid(prefix.size()).toUInt(&ok);
  // The round trip rejects spellings that parse but are not canonical. For example, "…-049152"
  // parses to 49152, but 49152 prints as "49152", so the result is 0.
  return ok && IsRegistered(n) && QString::number(n) == type.mid(prefix.size()) ? n : 0;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// FNV-1a over the name without ASCII case.
UINT NameHash(std::string_view name) {
  // These are the 32-bit FNV offset basis and prime. Each byte is uppercased before mixing, so
  // "Foo" and "FOO" get the same hash.
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(AsciiUpper(c));
    h *= 16777619u;
  }
  return h;
}

const QMimeData* Current() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->mimeData() : nullptr;
}

QMimeData* Pending() {
  ClipboardState& s = State();
  // Without EmptyClipboard, the first change starts from a copy of the current contents, so
  // SetClipboardData adds to them.
  if (!s.pending) {
    s.pending = std::make_unique<QMimeData>();
    if (const QMimeData* current = Current()) {
      for (const QString& type : current->formats()) s.pending->setData(type, current->data(type));
    }
  }
  return s.pending.get();
}

// The text of a text format's bytes, up to its first NUL.
QString TextOf(UINT format, std::string_view data) {
  if (format == CF_UNICODETEXT) {
    std::u16string units;
    // Bytes are read as little-endian pairs, and an odd trailing byte is ignored. For example, 41
    // 00 42 00 00 00 gives "AB".
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
      const char16_t u = static_cast<char16_t>(static_cast<unsigned char>(data[i]) | static_cast<unsigned char>(data[i + 1]) << 8);
      if (u == 0) break;
      units.push_back(u);
    }
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
  }
  // When there is no NUL, find returns npos and substr keeps the whole text.
  data = data.substr(0, data.find('\0'));
  return QString::fromStdString(SjisToUtf8(data));
}

std::string BytesOf(UINT format, const QString& text) {
  if (format == CF_UNICODETEXT) {
    std::string bytes;
    for (QChar c : text) {
      bytes.push_back(static_cast<char>(c.unicode() & 0xFF));
      bytes.push_back(static_cast<char>(c.unicode() >> 8));
    }
    // The text itself has no terminator, so one NUL character (two zero bytes) is appended.
    bytes.append(2, '\0');
    return bytes;
  }
  std::string bytes = Utf8ToSjis(text.toStdString());
  bytes.push_back('\0');
  return bytes;
}

std::vector<UINT> AvailableFormats(const QMimeData* data) {
  std::vector<UINT> formats;
  if (!data) return formats;
  // The three text formats come first, then the registered formats in the order the data lists its
  // MIME types.
  if (data->hasText()) formats.insert(formats.end(), {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT});
  for (const QString& type : data->formats()) {
    if (UINT n = FormatOfMimeType(type)) formats.push_back(n);
  }
  return formats;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  if (!IsGuiThread()) return 0;
  ClipboardState& s = State();
  // The same owner may open again while the clipboard is open; a different owner is refused.
  if (s.open && s.owner != owner) return 0;
  s.open = true;
  s.owner = owner;
  return 1;
}

BOOL CloseClipboard() {
  ClipboardState& s = State();
  if (!IsGuiThread() || !s.open) return 0;
  s.open = false;
  s.owner = nullptr;
  if (s.pending) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
      // The pointer is recorded before ownership passes to the clipboard. The QPointer turns null
      // once the clipboard deletes that data.
      s.handed = s.pending.get();
      clipboard->setMimeData(s.pending.release());
    }
    // After a release this does nothing. With no clipboard, it discards the changes.
    s.pending.reset();
  }
  return 1;
}

BOOL EmptyClipboard() {
  ClipboardState& s = State();
  if (!IsGuiThread() || !s.open) return 0;
  // Replaces any pending changes, so data already set during this open is dropped.
  s.pending = std::make_unique<QMimeData>();
  return 1;
}

BOOL SetClipboardData(UINT format, std::string_view data) {
  ClipboardState& s = State();
  if (!IsGuiThread() || !s.open) return 0;
  if (IsTextFormat(format)) {
    // setText replaces the one plain text, so whichever of the three text formats is set last
    // wins.
    Pending()->setText(TextOf(format, data));
  } else if (IsRegistered(format)) {
    Pending()->setData(MimeType(format), QByteArray(data.data(), static_cast<qsizetype>(data.size())));
  } else {
    return 0;
  }
  return 1;
}

std::optional<std::string> GetClipboardData(UINT format) {
  // Reads the clipboard's current contents, not the pending ones, so data set during this open
  // shows up only after CloseClipboard.
  if (!IsGuiThread() || !State().open) return std::nullopt;
  const QMimeData* data = Current();
  if (!data) return std::nullopt;
  if (IsTextFormat(format)) {
    if (!data->hasText()) return std::nullopt;
    return BytesOf(format, data->text());
  }
  if (!IsRegistered(format) || !data->hasFormat(MimeType(format))) return std::nullopt;
  const QByteArray bytes = data->data(MimeType(format));
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (!IsGuiThread()) return 0;
  const std::vector<UINT> formats = AvailableFormats(Current());
  return std::find(formats.begin(), formats.end(), format) != formats.end() ? 1 : 0;
}

UINT EnumClipboardFormats(UINT format) {
  if (!IsGuiThread() || !State().open) return 0;
  const std::vector<UINT> formats = AvailableFormats(Current());
  // With text and one registered format R present, the list is {1, 7, 13, R}. Enum(0) gives 1,
  // Enum(13) gives R, and Enum(R) gives 0, as does any format not in the list.
  if (format == 0) return formats.empty() ? 0 : formats.front();
  auto it = std::find(formats.begin(), formats.end(), format);
  return it == formats.end() || it + 1 == formats.end() ? 0 : *(it + 1);
}

UINT RegisterClipboardFormat(std::string_view name) {
  if (name.empty()) return 0;
  std::lock_guard lock(Names().mutex);
  auto& names = Names().names;
  // The starting number comes from the name alone, so every process picks it the same way. On a
  // collision, the numbers that follow are tried in turn.
  UINT format = kFirstRegistered + NameHash(name) % kRegisteredCount;
  // Another name on the same number (rare) moves to the next free one.
  for (UINT tries = 0; tries < kRegisteredCount; ++tries) {
    auto it = names.find(format);
    if (it == names.end()) {
      names.emplace(format, std::string(name));
      return format;
    }
    // A name already registered, compared without ASCII case, gets back its existing number.
    if (SameName(it->second, name)) return format;
    // Wraps from 0xFFFF back to 0xC000.
    format = format + 1 == kFirstRegistered + kRegisteredCount ? kFirstRegistered : format + 1;
  }
  // Reached only when other names hold every one of the 0x4000 numbers.
  return 0;
}

std::string RegisteredFormatMimeType(UINT format) {
  return IsRegistered(format) ? MimeType(format).toStdString() : std::string();
}

UINT RegisteredFormatOfMimeType(std::string_view mimeType) {
  return FormatOfMimeType(QString::fromLatin1(mimeType.data(), static_cast<qsizetype>(mimeType.size())));
}

bool OwnsClipboard() {
  if (!IsGuiThread()) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  if (clipboard->ownsClipboard()) return true;
  // The desktop's own answer is false where no other program can take it (offscreen).
  const QMimeData* handed = State().handed.data();
  // A pointer comparison: it holds only while the clipboard still has the exact data this process
  // last set.
  return handed && handed == clipboard->mimeData();
}

ClipboardSnapshot SnapshotClipboard() {
  ClipboardSnapshot snapshot;
  if (!IsGuiThread()) return snapshot;
  const QMimeData* data = Current();
  if (!data) return snapshot;
  for (const QString& type : data->formats()) {
    const QByteArray bytes = data->data(type);
    snapshot.push_back({type.toStdString(), std::string(bytes.constData(), static_cast<size_t>(bytes.size()))});
  }
  return snapshot;
}

bool PutClipboardSnapshot(const ClipboardSnapshot& snapshot) {
  ClipboardState& s = State();
  QClipboard* clipboard = IsGuiThread() ? QGuiApplication::clipboard() : nullptr;
  // Refused while the clipboard is open, so pending contents are never bypassed.
  if (!clipboard || s.open || snapshot.empty()) return false;
  auto data = std::make_unique<QMimeData>();
  for (const ClipboardEntry& entry : snapshot) {
    data->setData(QString::fromStdString(entry.mimeType),
                  QByteArray(entry.bytes.data(), static_cast<qsizetype>(entry.bytes.size())));
  }
  // Recorded so that OwnsClipboard reports these contents as this process's own.
  s.handed = data.get();
  clipboard->setMimeData(data.release());
  return true;
}

std::string GetClipboardFormatName(UINT format) {
  std::lock_guard lock(Names().mutex);
  const auto& names = Names().names;
  auto it = names.find(format);
  // Only names registered in this process are known. A format seen only as a MIME type gives an
  // empty name.
  return it == names.end() ? std::string() : it->second;
}

}  // namespace platform
