// The keyword file: random bytes read as a "*.kwd" file. The keywords read, written and read again,
// are the same, and written again give the same bytes. The one keyword the file cannot carry back
// is "//" (a last line without its line end): written, it has a line end and is a comment.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/settings/keyword_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  KeywordFileContents first = ReadKeywordFile({reinterpret_cast<const char*>(data), size});
  for (const std::string& keyword : first.keywords) {
    if (keyword.empty() || keyword.size() > 1023 || keyword.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
      std::abort();
    }
  }
  std::erase(first.keywords, std::string("//"));
  const std::string written = WriteKeywordFile("set", first.keywords);
  const KeywordFileContents second = ReadKeywordFile(written);
  if (second.keywords != first.keywords || second.longLines != 0) std::abort();
  if (WriteKeywordFile("set", second.keywords) != written) std::abort();
  return 0;
}
