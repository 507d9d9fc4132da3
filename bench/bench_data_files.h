// Table files a bench writes into the game's data folder beside its program, where the game reads
// them before the pack's own: removed when the bench ends, so that a bench run after it reads the
// sample's tables and not these.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/path_table.h"
#include "platform/fs/paths.h"

class bench_data_files_t {
 public:
  bench_data_files_t() = default;
  bench_data_files_t(const bench_data_files_t&) = delete;
  bench_data_files_t& operator=(const bench_data_files_t&) = delete;
  ~bench_data_files_t() {
    std::error_code ignored;
    for (const std::string& path : written_) std::filesystem::remove(path, ignored);
  }

  // "data\<name>.dat" holding the bytes.
  void write(const char* name, const std::string& bytes) {
    const std::string path = platform::ToDiskPath(BuildPath(PathKey::kData, name));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    written_.push_back(path);
  }
  // The rows as a table file of the FLD1 form: its header gives the record size and count.
  template <typename Record>
  void write_table(const char* name, const std::vector<Record>& rows) {
    const uint32_t header[4] = {0x31444C46,
                                static_cast<uint32_t>(sizeof(Record) * rows.size() + 16),
                                sizeof(Record), static_cast<uint32_t>(rows.size())};
    write(name, std::string(reinterpret_cast<const char*>(header), sizeof header) + bytes_of(rows));
  }
  template <typename Record>
  static std::string bytes_of(const std::vector<Record>& rows) {
    return std::string(reinterpret_cast<const char*>(rows.data()), rows.size() * sizeof(Record));
  }

 private:
  std::vector<std::string> written_;
};
