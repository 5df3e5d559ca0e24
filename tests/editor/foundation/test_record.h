// A settings record for one test, made as std::make_unique makes one. A record is 1.7 MB, and under
// the address sanitizer every block that large is mapped afresh and faulted in page by page, which
// cost a small test more than its own work: the blocks of ended tests are kept for the next records.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "editor/foundation/settings/shared_settings.h"

namespace test_record {

struct Blocks {
  std::mutex mutex;
  std::vector<SharedSettings*> free;
};
inline Blocks& KeptBlocks() {
  static Blocks* blocks = new Blocks;  // for the program's life: records may end in static destructors
  return *blocks;
}

struct Return {
  void operator()(SharedSettings* record) const noexcept {
    Blocks& blocks = KeptBlocks();
    std::lock_guard lock(blocks.mutex);
    std::destroy_at(record);
    blocks.free.push_back(record);
  }
};

}  // namespace test_record

using TestRecord = std::unique_ptr<SharedSettings, test_record::Return>;

inline TestRecord MakeTestRecord() {
  test_record::Blocks& blocks = test_record::KeptBlocks();
  SharedSettings* record = nullptr;
  {
    std::lock_guard lock(blocks.mutex);
    if (!blocks.free.empty()) {
      record = blocks.free.back();
      blocks.free.pop_back();
    }
  }
  if (!record) return TestRecord(new SharedSettings());
  return TestRecord(std::construct_at(record));
}
