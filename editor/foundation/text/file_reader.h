// Reading a text file line by line in any of the seven codes: the code is detected when asked, a
// byte-order mark of that code is skipped, lines are split in the file's own encoding (16-bit
// units for UTF-16) and each is handed out in Shift-JIS with its line end in single-byte form.
// The file is read in blocks of at most kBlockSize bytes (large: a read costs a system call, and a
// large file takes thousands of them in small blocks); a line longer than a block is put together
// across reads, and a line end cut by a block boundary stays one line end.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/foundation/text/file_errors.h"
#include "editor/foundation/text/line_end.h"
#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/text_utils.h"
#include "platform/system/file.h"

// The line splitters of UTF-16 text, over 16-bit units in the file's byte order: from *pnPos (in
// units) the line runs to the first unit 0x000D or 0x000A; *pnLineLen gets its length in units
// and *pcEol its line end; *pnPos moves past the line end. Null when *pnPos is at nUnitCount.
const char* SplitLineUtf16Le(const char* pUnits, int nUnitCount, int* pnPos, int* pnLineLen, CLineEnd* pcEol);
const char* SplitLineUtf16Be(const char* pUnits, int nUnitCount, int* pnPos, int* pnLineLen, CLineEnd* pcEol);

class CHelperThreads;

class CFileReader {
 public:
  // The document's positions are int, as every offset, length and count of its text is: a line's
  // bytes with the NUL after them (at most CMemory::kMaxDataLength), the line and display-line
  // counts (at most one a byte of the text), and what the wrap reaches beyond an offset (the widest
  // wrap and a step of bytes). A file opens when the text it can make leaves this much room below
  // the buffer's limit: no position of its text then overflows, however it is made up.
  static constexpr int64_t kPositionRoom = 64 * 1024;
  // The largest file that opens when read in the code (99, or any code outside 0-6: the largest of
  // all). Its Shift-JIS text is never longer than the file, but for UTF-8: there a byte that starts
  // no sequence becomes the two-byte geta mark, and a line converts in a block twice its length.
  static int64_t MaxFileSize(int nCode);
  // The largest read; a smaller file is read in one block of its size.
  static constexpr int32_t kBlockSize = 256 * 1024;
  // Flag bits of Open.
  static constexpr int32_t kDecodeMimeHeaders = 1;  // MIME header words in JIS text

  CFileReader();
  ~CFileReader();
  CFileReader(const CFileReader&) = delete;
  CFileReader& operator=(const CFileReader&) = delete;

  // Opens a regular file by its exact path for reading in the code (0-6, or 99 to detect it from
  // its first kDetectFileBytes bytes; anything else reads as Shift-JIS) and reads the first block.
  // Returns the code in use; *pbBomPresent (when given) tells whether a mark of that code was
  // skipped. Throws CError_FileOpen when already open, when the file cannot be opened (a folder or
  // a pipe cannot), when its mode bits deny reading, when it is larger than MaxFileSize of its code
  // (told before a byte is read, but for a code detected from the first block), and while another
  // holder has it under an exclusive platform::FileLock (an editor process in lock mode 16);
  // CError_FileRead when the first read or the block's memory fails.
  int Open(const char* pszPath, int nCode, int32_t nFlags, bool* pbBomPresent = nullptr);

  // The next line in Shift-JIS with its line end (single-byte form), its length in *pnLen and its
  // line end in *pcEol; null at the end (a file ending with a line end yields no empty last line).
  // The bytes stay valid until the next call. Throws CError_FileRead when a read or memory fails.
  const char* ReadLine(int* pnLen, CLineEnd* pcEol);

  // 0-100: how much of the file's text has been handed out.
  int GetProgressPercent() const;
  // The bytes of the file handed out so far, line ends and marks included.
  int64_t GetBytesHandedOut() const { return m_nFileOffset - (m_nBlockFill - m_nReadPos); }
  // Characters the conversions to Shift-JIS could not represent (each became the geta mark), since
  // Open. The reader itself says nothing about them.
  int GetUnconvertedCount() const { return m_nUnconverted; }
  // The size of the open file, as it was at Open.
  int32_t GetFileSize() const { return m_nFileSize; }
  // Last-write time of the open file in nanoseconds since the epoch; false when not open.
  bool GetLastWriteTime(int64_t* pModifiedNs) const;
  // The file as it was when Open opened it, before a byte was read: a change made while it is read
  // differs from it.
  const platform::FileStamp& GetOpenStamp() const { return m_cOpenStamp; }

  void Close();

 private:
  enum : int32_t { kClosed = 0, kReading = 2, kEndOfFile = 3 };

  void FillBuffer();
  void FreeBuffer();
  // The next line of the block from the read position, in bytes; a 16-bit code counts whole units
  // only, except for an odd last byte of the file, which ends the last line.
  const char* SplitLine(int* pnLineLen, CLineEnd* pcEol);
  // Converts the raw line in the line buffer to Shift-JIS; false when memory ran out.
  bool ConvertLine();
  // UTF-8 is converted a run of whole lines at a time: a line of a few dozen bytes alone would
  // leave the conversion's wide steps unused. The line whose raw bytes start at pRaw, from the run
  // (converted first when the run does not hold it): its Shift-JIS bytes with the line end in
  // *ppLine and their count in *pnLen. False when the line is to be converted alone.
  bool TakeConvertedLine(const char* pRaw, int nRawLen, CLineEnd eol, const char** ppLine, int* pnLen);
  // Converts the block's whole lines from nAt on into the run. False when there are none, when
  // memory ran out, or when a character of them could not be converted: its line alone must count
  // it, so that the count stays that of the lines handed out.
  bool ConvertRun(int32_t nAt);
  // In a large file, the run's bytes [nAt, nEnd) are converted in parts at once, on helper threads
  // too; false when they are not (a small file or run, no helper), else *pnUnconverted counts the
  // characters of the run that could not be converted (the run is null when memory ran out).
  bool ConvertRunInParts(int32_t nAt, int32_t nEnd, int* pnUnconverted);

  CMemory m_cLineBuffer;
  // Where the line ends of the block lie, found ahead of the lines that end there.
  CLineEndFinder m_lineEnds;
  // The run of converted lines: the Shift-JIS of whole lines of the block, up to block offset
  // m_nRunRawEnd. Its line ends are the block's own bytes, so it splits into the same lines. Its
  // next line starts at m_nRunPos, and that line's raw bytes at block offset m_nRunRawNext (-1:
  // no run; a refill moves the block's bytes and ends it).
  CMemory m_cRun;
  CLineEndFinder m_runEnds;
  int32_t m_nRunPos = 0;
  int32_t m_nRunRawNext = -1;
  int32_t m_nRunRawEnd = 0;
  // The block's lines before this offset are converted alone (no run could be made of them).
  int32_t m_nAloneBefore = 0;
  // What a large file's runs are converted with: the parts after the first, and the helpers (made
  // at the first such run; null too where the editor may use one processor only).
  std::vector<CMemory> m_runParts;
  std::unique_ptr<CHelperThreads> m_pConverters;
  bool m_bConvertersAsked = false;
  platform::ReadOnlyFile m_file;
  int32_t m_nFileSize = 0;
  int32_t m_nProgressTotal = 0;
  int32_t m_nConsumed = 0;
  int32_t m_nLineCount = -1;
  int32_t m_nCode = 0;
  int32_t m_bBomPresent = 0;
  int32_t m_nFlags = 0;
  int32_t m_nState = kClosed;
  char* m_pBlock = nullptr;
  int32_t m_nBlockCapacity = 0;
  int32_t m_nBlockFill = 0;
  int32_t m_nReadPos = 0;
  int64_t m_nFileOffset = 0;  // where the next read starts
  int32_t m_nUnconverted = 0;
  platform::FileStamp m_cOpenStamp;
};
