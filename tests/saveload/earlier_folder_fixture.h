// The save suites' fixture with the earlier game's save folder as well, empty at the start of
// each test and removed at its end.
#pragma once

#include "tests/saveload/save_fixture.h"

namespace save_test {

inline std::string EarlierDisk(int32_t slot, const char* extension = nullptr) {
  return DiskPath(SlotFileName(PathKey::kEarlierSave, slot, extension));
}

class EarlierFolderFixture : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    earlierFolder_ = std::filesystem::path(EarlierDisk(0)).parent_path();
    std::filesystem::remove_all(earlierFolder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(earlierFolder_);
    SaveFixture::TearDown();
  }

  std::filesystem::path earlierFolder_;
};

}  // namespace save_test
