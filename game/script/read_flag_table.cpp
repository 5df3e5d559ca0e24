/*
 * Keeps one byte per script line recording whether its message has been shown, inside the engine
 * memory block. Queries and marks check the line range first, and the table is loaded from or
 * written to a file as one block.
 */
#include "game/script/read_flag_table.h"

#include "game/script/engine_memory.h"
#include "sdk/framework/file_buffer.h"

std::array<uint8_t, kReadFlagCount>& ReadFlagTable = EngineMemory().readFlags;

namespace {
bool HasFlag(int32_t line) { return line >= 1 && static_cast<size_t>(line) < kReadFlagCount; }
}  // namespace

bool IsLineRead(int32_t line) { return HasFlag(line) && ReadFlagTable[static_cast<size_t>(line)] != 0; }

void MarkLineRead(int32_t line) {
  if (HasFlag(line)) ReadFlagTable[static_cast<size_t>(line)] = 1;
}

void ClearReadFlags() { ReadFlagTable.fill(0); }

void LoadReadFlags(const std::string& path) {
  if (!ReadFileExactly(path, ReadFlagTable)) ClearReadFlags();
}

int WriteReadFlags(const std::string& path) {
  CFileBuffer file;
  return file.Write(path, ReadFlagTable.data(), kReadFlagCount);
}
