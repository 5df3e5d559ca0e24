#include "editor/view/tools/command_output_stream.h"

#include "editor/foundation/text/char_codes.h"
#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/program_output.h"
#include "editor/foundation/text/sjis_char.h"

namespace {

constexpr char kEsc = 0x1B;
enum JisMode { kJisAscii = 0, kJisKanji = 1, kJisKana = 2 };

bool IsEucHigh(unsigned char c) { return c >= 0xA1 && c <= 0xFE; }
// A byte a kanji run pairs with the next one when that is such a byte too.
bool IsJisPairByte(unsigned char c) { return c >= 0x21 && c <= 0x7E; }

// Where a read cut an EUC character off: the start of that character, else the size. Characters
// are taken as the conversion takes them: 0x8E and any byte; 0x8F and two high bytes; two high
// bytes; any other byte alone.
size_t EucWholeLength(std::string_view raw) {
  const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
  const size_t n = raw.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    size_t size = 1;
    if (c == 0x8E) {
      if (i + 1 >= n) return i;
      size = 2;
    } else if (c == 0x8F) {
      // Whether two high bytes follow decides between three bytes and 0x8F alone.
      if (i + 1 >= n || (IsEucHigh(p[i + 1]) && i + 2 >= n)) return i;
      size = IsEucHigh(p[i + 1]) && IsEucHigh(p[i + 2]) ? 3 : 1;
    } else if (IsEucHigh(c)) {
      if (i + 1 >= n) return i;
      // A high byte before a byte that cannot follow it stands alone, as the conversion takes it.
      size = IsEucHigh(p[i + 1]) ? 2 : 1;
    }
    i += size;
  }
  return n;
}

// Where a read cut a UTF-8 character off: the start of that character, else the size.
size_t Utf8WholeLength(std::string_view raw) {
  const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
  const size_t n = raw.size();
  for (size_t back = 1; back <= 4 && back <= n; ++back) {
    const unsigned char c = p[n - back];
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? n - back : n;
  }
  return n;
}

const char* JisEscapeOf(int mode) {
  switch (mode) {
    case kJisKanji:
      return "\x1B$B";
    case kJisKana:
      return "\x1B(I";
    default:
      return "";
  }
}

// How much of raw converts now, starting in *mode, and the mode there: never inside an escape
// sequence, and in kanji mode never between the two bytes of a character. Characters of a kanji
// run are taken as the conversion takes them: two bytes 0x21-0x7E are one, any other byte (a line
// end, a blank, a control byte, one above 0x7E) is alone and the next byte starts a character.
size_t JisWholeLength(std::string_view raw, int* mode, bool final) {
  const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
  const size_t n = raw.size();
  size_t i = 0;
  while (i < n) {
    if (p[i] == kEsc) {
      if (n - i < 3) {
        if (final) return n;
        break;
      }
      const std::string_view sequence = raw.substr(i + 1, 2);
      int next = -1;
      if (sequence == "$B" || sequence == "$@") next = kJisKanji;
      if (sequence == "(I") next = kJisKana;
      if (sequence == "(B" || sequence == "(J") next = kJisAscii;
      if (next >= 0) {
        *mode = next;
        i += 3;
        continue;
      }
      // Not an escape sequence the conversion knows: a byte like any other.
    }
    if (*mode == kJisKanji && IsJisPairByte(p[i]) && i + 1 >= n) {
      // The first byte of a pair whose second byte has not come.
      return final ? n : i;
    }
    i += *mode == kJisKanji && IsJisPairByte(p[i]) && i + 1 < n && IsJisPairByte(p[i + 1]) ? 2 : 1;
  }
  return i;
}

}  // namespace

void CCommandOutputStream::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  if (m_code < 0 && !m_holding) {
    size_t first = 0;
    while (first < bytes.size() && static_cast<unsigned char>(bytes[first]) <= 0x7F && bytes[first] != kEsc) ++first;
    m_text.append(bytes.substr(0, first));
    if (first < bytes.size()) {
      m_holding = true;
      m_raw.append(bytes.substr(first));
    }
    Emit(false);
    if (m_holding && m_raw.size() >= kDetectBytes) Decide(false);
    return;
  }
  m_raw.append(bytes);
  if (m_holding) {
    if (m_raw.size() >= kDetectBytes) Decide(false);
    return;
  }
  Convert(false);
  Emit(false);
}

void CCommandOutputStream::Pause() {
  if (m_holding) Decide(false);
}

void CCommandOutputStream::Finish() {
  if (m_holding) {
    Decide(true);
  } else {
    Convert(true);
  }
  Emit(true);
}

void CCommandOutputStream::Decide(bool complete) {
  m_holding = false;
  m_code = ProgramOutputCode(m_raw, complete);
  Convert(complete);
  Emit(complete);
}

void CCommandOutputStream::Convert(bool final) {
  if (m_raw.empty()) return;
  if (m_code == kCodeSjis || m_code < 0) {
    // Shift-JIS passes as it is; its characters are kept whole when the pieces are cut.
    m_text += m_raw;
    m_raw.clear();
    return;
  }
  size_t length = m_raw.size();
  std::string source;
  if (m_code == kCodeJis) {
    const int startMode = m_jisMode;
    length = JisWholeLength(m_raw, &m_jisMode, final);
    // Each part converts on its own: it is opened in the state the last one left and closed.
    source = JisEscapeOf(startMode);
    source.append(m_raw, 0, length);
    if (m_jisMode != kJisAscii) source += "\x1B(B";
  } else {
    if (!final) length = m_code == kCodeEuc ? EucWholeLength(m_raw) : Utf8WholeLength(m_raw);
    source.assign(m_raw, 0, length);
  }
  m_raw.erase(0, length);
  if (source.empty()) return;
  CMemory text(source.data(), static_cast<int>(source.size()));
  if (m_code == kCodeJis) {
    text.JIStoSJIS(false);
  } else if (m_code == kCodeEuc) {
    text.EUCtoSJIS();
  } else {
    text.UTF8toSJIS();
  }
  m_text += text.View();
}

void CCommandOutputStream::Emit(bool final) {
  const auto* p = reinterpret_cast<const unsigned char*>(m_text.data());
  size_t end = m_text.size();
  if (end == 0) return;
  if (!final) {
    size_t i = 0, last = 0;
    while (i < end) {
      last = i;
      i += static_cast<size_t>(SjisCharSize(p, static_cast<int>(end), static_cast<int>(i)));
    }
    // A lead byte whose trail byte has not come, then a CR whose LF may follow.
    if (last == end - 1 && IsSjisLeadByte(p[last])) --end;
    if (end > 0 && p[end - 1] == '\r') --end;
  }
  size_t start = 0, i = 0;
  while (i < end) {
    const auto step = static_cast<size_t>(SjisCharSize(p, static_cast<int>(end), static_cast<int>(i)));
    if (i + step - start > kMostPieceBytes) {
      size_t cut = i;
      if (p[cut] == '\n' && p[cut - 1] == '\r' && cut - 1 > start) --cut;
      m_sink(std::string_view(m_text).substr(start, cut - start));
      start = cut;
      i = cut;
      continue;
    }
    i += step;
  }
  if (start < end) m_sink(std::string_view(m_text).substr(start, end - start));
  m_text.erase(0, end);
}
