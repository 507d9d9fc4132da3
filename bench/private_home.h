// A bench's own home folder in the temporary folder, so that its saves and settings never touch the
// user's: made empty, set as HOME and the documents folder with the game's data roots, and removed
// when the bench ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/path_table.h"

class private_home_t {
 public:
  explicit private_home_t(const char* bench_name)
      : path_(std::filesystem::temp_directory_path() / bench_name) {
    std::filesystem::remove_all(path_);
    setenv("HOME", path_.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (path_ + "/Documents").c_str(), 1);
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  }
  ~private_home_t() { std::filesystem::remove_all(path_); }
  private_home_t(const private_home_t&) = delete;
  private_home_t& operator=(const private_home_t&) = delete;

 private:
  std::string path_;
};
