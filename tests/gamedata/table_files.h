// Table files written by a test beside the test program, and the log lines their readers write.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/path_table.h"
#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"

namespace gamedata_test {

inline std::string U32(uint32_t value) { return std::string(reinterpret_cast<char*>(&value), 4); }

// The memory image of a record (or several).
template <typename Record>
std::string Bytes(const std::vector<Record>& rows) {
  return std::string(reinterpret_cast<const char*>(rows.data()), rows.size() * sizeof(Record));
}

inline std::string Fld0(const std::string& data) {
  return "FLD0" + U32(static_cast<uint32_t>(data.size() + 8)) + data;
}
inline std::string Fld1(uint32_t record_size, uint32_t count, const std::string& data) {
  return "FLD1" + U32(static_cast<uint32_t>(data.size() + 16)) + U32(record_size) + U32(count) +
         data;
}
// An FLD1 file whose header is right for its records.
template <typename Record>
std::string Fld1Of(const std::vector<Record>& rows) {
  return Fld1(sizeof(Record), static_cast<uint32_t>(rows.size()), Bytes(rows));
}

class TableFileHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
  }
  void TearDown() override {
    SetDebugOutputSink({});
    for (const std::string& path : written_) std::filesystem::remove(path);
  }

  void WriteTable(const char* name, const std::string& bytes) {
    const std::string path = platform::ToDiskPath(BuildPath(PathKey::kData, name));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    written_.push_back(path);
  }

  std::string log_;

 private:
  std::vector<std::string> written_;
};

}  // namespace gamedata_test
