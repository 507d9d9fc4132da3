// The built sample pack mounted for one test, and the game paths of files under its mesh folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/pack.h"
#include "core/path_table.h"
#include "platform/fs/paths.h"

namespace scene_test {

inline void MountSamplePack() {
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  ASSERT_EQ(MountPacks(platform::ToGamePath(CORVALIS_SAMPLE_PACK).c_str()), 1);
  ThePack().JoinMergeThreads();
}

inline void UnmountSamplePack() {
  ThePack().UnmountAll();
  CloseMountEvents();
}

// The path of a file under the mesh folder.
inline std::string MeshPath(const char* name) {
  char path[kPathBufferSize];
  EXPECT_NE(BuildPathTo(PathKey::kMesh, path, name), nullptr);
  return path;
}

class SamplePack : public ::testing::Test {
 protected:
  void SetUp() override { MountSamplePack(); }
  void TearDown() override { UnmountSamplePack(); }
};

}  // namespace scene_test
