/*
 * Gathers a file's bytes in a 64 KiB buffer and passes them to a platform::AtomicFileWriter
 * through a shared, replaceable output of two functions. Write fills the buffer, Flush hands it on
 * in one write, and Commit flushes the rest, commits, records the stamp and whether the target was
 * touched, and then drops the writer. Tests swap the output with SetOutputForTesting to make
 * writing or committing fail.
 */
#include "editor/foundation/text/file_writer.h"

#include <cstring>

#include "editor/foundation/text/editor_path.h"

namespace {

// Lines are short; the file gets them in large writes.
constexpr int kBufferSize = 1 << 16;

bool RealWrite(platform::AtomicFileWriter& file, std::span<const unsigned char> bytes) { return file.Write(bytes); }
platform::WriteStatus RealCommit(platform::AtomicFileWriter& file) { return file.Commit(); }

// A function-local static shared by every writer, made on first use: a test's replacement applies
// to all writers until the previous output is put back.
CFileWriter::Output& CurrentOutput() {
  static CFileWriter::Output output{&RealWrite, &RealCommit};
  return output;
}

}  // namespace

CFileWriter::Output CFileWriter::SetOutputForTesting(const Output& output) {
  const Output previous = CurrentOutput();
  // A null member falls back to the real function, so a test may replace write alone or commit
  // alone.
  CurrentOutput() = Output{output.write ? output.write : &RealWrite, output.commit ? output.commit : &RealCommit};
  return previous;
}

CFileWriter::CFileWriter(const char* pszPath) {
  if (!pszPath || !*pszPath) throw CError_FileOpen();
  // An existing file that its mode bits mark read-only is not ours to replace, even for root.
  if (CheckPathAccess(pszPath, 0) && !CheckPathAccess(pszPath, 2)) throw CError_FileOpen();
  m_file =
      std::make_unique<platform::AtomicFileWriter>(pszPath, platform::PathMode::kExact, platform::Rewrite::kKeepNames);
  if (!m_file->IsOpen()) throw CError_FileOpen();
  m_pBuffer = std::make_unique<char[]>(kBufferSize);
}

CFileWriter::~CFileWriter() = default;

void CFileWriter::Flush() {
  if (m_nBuffered == 0) return;
  const int n = m_nBuffered;
  // The count is cleared before the write, so a write that throws leaves no bytes to be passed on
  // again.
  m_nBuffered = 0;
  if (!CurrentOutput().write(*m_file, std::span(reinterpret_cast<const unsigned char*>(m_pBuffer.get()), n))) {
    throw CError_FileWrite();
  }
}

void CFileWriter::Write(const char* pData, int nDataLen) {
  // Empty pieces, and writes after Commit has dropped the file, are ignored.
  if (!m_file || nDataLen <= 0) return;
  // With 60000 bytes buffered and 10000 more, the buffer is flushed first and the 10000 then go
  // into it; a piece of 65536 bytes or more goes straight to the file after the flush, so the
  // order of bytes is kept.
  if (nDataLen > kBufferSize - m_nBuffered) {
    Flush();
    if (nDataLen >= kBufferSize) {
      if (!CurrentOutput().write(*m_file, std::span(reinterpret_cast<const unsigned char*>(pData), nDataLen))) {
        throw CError_FileWrite();
      }
      return;
    }
  }
  std::memcpy(m_pBuffer.get() + m_nBuffered, pData, nDataLen);
  m_nBuffered += nDataLen;
}

void CFileWriter::Commit() {
  if (!m_file) throw CError_FileWrite();
  Flush();
  const platform::WriteStatus status = CurrentOutput().commit(*m_file);
  m_bTargetTouched = m_file->TargetTouched();
  m_cWritten = m_file->WrittenStamp();
  // Reset before the status is checked, so the writer is gone whether Commit succeeded or not, and
  // a second Commit throws.
  m_file.reset();
  if (status != platform::WriteStatus::kOk) throw CError_FileWrite();
}
