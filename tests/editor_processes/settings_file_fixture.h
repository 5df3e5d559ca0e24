// Settings files a test writes before an editor process starts, and reads after it ended.
#pragma once

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "editor/foundation/settings/share_data.h"

// A whole settings file: the defaults, with the change made to them.
inline void WriteSettingsFile(const std::filesystem::path& path,
                              const std::function<void(SharedSettings&)>& change = {}) {
  auto record = std::make_unique<SharedSettings>();
  CShareData::InitDefaults(*record);
  if (change) change(*record);
  CShareData writer;
  writer.Attach(record.get(), "SettingsFixture-writer");
  ASSERT_TRUE(writer.IOSettings(false, path.string()));
}

// What the settings file holds, read over the defaults.
inline std::unique_ptr<SharedSettings> ReadSettingsFile(const std::filesystem::path& path) {
  auto record = std::make_unique<SharedSettings>();
  CShareData::InitDefaults(*record);
  CShareData reader;
  reader.Attach(record.get(), "SettingsFixture-reader");
  EXPECT_TRUE(reader.IOSettings(true, path.string()));
  return record;
}
