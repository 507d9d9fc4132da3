// What the model tests share: the sample models' paths, model text written beside the program, the
// log lines of a call, and a walk that collects an object's containers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/mesh/d3d_object.h"
#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"

namespace mesh_test {

inline std::string SamplePath(const std::string& name) {
  return platform::ToGamePath(std::string(CORVALIS_SAMPLE_DATA) + "/pack/mesh/" + name);
}

// Collects the lines logged while it lives.
class LogLines {
 public:
  LogLines() {
    SetDebugOutputSink([this](std::string_view text) { lines.emplace_back(text); });
  }
  ~LogLines() { SetDebugOutputSink(nullptr); }
  bool Has(const std::string& part) const {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

inline std::vector<D3DObjMeshContainer*> Containers(D3DObject* object) {
  std::vector<D3DObjMeshContainer*> found;
  D3DObject::ForEachMeshContainer(
      object, object->rootFrame,
      [](D3DObject*, D3DObjFrame*, D3DObjMeshContainer* c, void* context) {
        static_cast<std::vector<D3DObjMeshContainer*>*>(context)->push_back(c);
        return true;
      },
      &found);
  return found;
}

// Model files written beside the program for one test, removed with every object afterwards.
class ModelFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = platform::GetProgramFolder() + "MeshTest";
    std::filesystem::create_directories(platform::ToDiskPath(folder_));
  }
  void TearDown() override {
    D3D_ReleaseAllObjects();
    std::filesystem::remove_all(platform::ToDiskPath(folder_));
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(platform::ToDiskPath(folder_ + "\\" + name), std::ios::binary) << text;
    return folder_ + "\\" + name;
  }
  D3DObject* Load(const std::string& path) {
    D3DObject* object = nullptr;
    EXPECT_EQ(D3DObject::Load(path.c_str(), &object), S_OK) << path;
    return object;
  }
  std::string folder_;
};

}  // namespace mesh_test
