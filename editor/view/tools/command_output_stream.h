// What a user's command prints, made the editor's text piece by piece as it arrives: the reads go
// in, Shift-JIS pieces for the output window come out.
//
// - The code is decided once per run. Output that is plain ASCII so far goes out as it is. At the
//   first byte above 0x7F or ESC the stream holds the output from there until it has kDetectBytes,
//   the program pauses (Pause) or ends (Finish); what it holds then decides the code
//   (ProgramOutputCode: Shift-JIS, JIS, EUC or UTF-8), which converts the rest of the run.
// - A character is never cut: the bytes of a character (in the program's code) that a read cut off
//   wait for the next read, and so does a JIS escape sequence; a JIS shift state carries over.
// - Pieces are at most kMostPieceBytes bytes of whole Shift-JIS characters and never end between a
//   CR and the LF after it; a CR at the end of what came waits for the next read. Finish sends
//   whatever still waits.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class CCommandOutputStream {
 public:
  using Sink = std::function<void(std::string_view piece)>;
  static constexpr size_t kDetectBytes = 32 * 1024;
  static constexpr size_t kMostPieceBytes = 1023;

  explicit CCommandOutputStream(Sink sink) : m_sink(std::move(sink)) {}
  // Text whose code is known (char_codes.h): nothing is held for a detection.
  CCommandOutputStream(Sink sink, int code) : m_sink(std::move(sink)), m_code(code) {}

  void Feed(std::string_view bytes);
  // The program printed nothing for a while: held output decides the code now.
  void Pause();
  void Finish();
  // The code decided (char_codes.h); -1 while the output has been plain ASCII.
  int Code() const { return m_code; }

 private:
  void Decide(bool complete);
  // Converts what waits in m_raw into m_text (all of it when final).
  void Convert(bool final);
  // Sends the whole pieces of m_text (all of it when final).
  void Emit(bool final);

  Sink m_sink;
  int m_code = -1;
  bool m_holding = false;  // held output waits for the code's decision
  int m_jisMode = 0;       // the JIS shift state where m_raw starts: 0 ASCII, 1 kanji, 2 kana
  std::string m_raw;       // the program's bytes not converted yet
  std::string m_text;      // Shift-JIS not sent yet
};
