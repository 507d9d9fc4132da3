// What the field-model tests share: models of flat quads written beside the program as text .x, and
// the scene state put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/mesh/d3d_object.h"
#include "platform/fs/paths.h"
#include "scene/field/field_map.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/model.h"

namespace field_test {

// A square of side 2 lying at (x, y, z), facing up, drawn with one material of its mesh.
struct Quad {
  float x, y, z;
  uint32_t material;
};

// A material's diffuse colour as the model text writes it: "r;g;b;a;;".
inline std::string ColourText(uint32_t argb) {
  std::string text;
  for (const int shift : {16, 8, 0, 24})
    text += std::to_string(((argb >> shift) & 0xFF) / 255.0) + ";";
  return text + ";";
}

// A frame with one mesh of quads and `materials` untextured materials, white unless `colours`
// gives them a colour (ARGB).
inline std::string MeshFrame(const std::string& name, const std::vector<Quad>& quads,
                             uint32_t materials, const std::vector<uint32_t>& colours = {}) {
  std::string text = "Frame " + name + " {\n Mesh " + name + "Mesh {\n  " +
                     std::to_string(quads.size() * 4) + ";\n";
  for (size_t i = 0; i < quads.size(); ++i) {
    const Quad& q = quads[i];
    for (const auto& [dx, dz] : {std::pair{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}) {
      text += "  " + std::to_string(q.x + dx) + ";" + std::to_string(q.y) + ";" +
              std::to_string(q.z + dz) + ";";
      text += (i + 1 == quads.size() && dx == 1 && dz == -1) ? ";\n" : ",\n";
    }
  }
  text += "  " + std::to_string(quads.size() * 2) + ";\n";
  for (size_t i = 0; i < quads.size(); ++i) {
    const size_t b = i * 4;
    text += "  3;" + std::to_string(b) + "," + std::to_string(b + 1) + "," + std::to_string(b + 2) +
            ";,\n  3;" + std::to_string(b) + "," + std::to_string(b + 2) + "," +
            std::to_string(b + 3) + (i + 1 == quads.size() ? ";;\n" : ";,\n");
  }
  // Every vertex faces up.
  text += "  MeshNormals { 1; 0;1;0;; " + std::to_string(quads.size() * 2) + ";";
  for (size_t f = 0; f < quads.size() * 2; ++f)
    text += std::string(" 3;0,0,0;") + (f + 1 == quads.size() * 2 ? ";" : ",");
  text += " }\n";
  text += "  MeshMaterialList {\n   " + std::to_string(materials) + ";\n   " +
          std::to_string(quads.size() * 2) + ";\n   ";
  for (size_t i = 0; i < quads.size(); ++i) {
    const std::string id = std::to_string(quads[i].material);
    text += id + ", " + id + (i + 1 == quads.size() ? ";\n" : ", ");
  }
  for (uint32_t m = 0; m < materials; ++m)
    text += "   Material { " + ColourText(m < colours.size() ? colours[m] : 0xFFFFFFFF) +
            " 8; 0;0;0;; 0;0;0;; }\n";
  text += "  }\n }\n}\n";
  return text;
}

inline std::string ModelText(const std::string& frames) { return "xof 0303txt 0032\n" + frames; }

// Model files written beside the program for one test; every field map, model and mesh object is
// gone afterwards and the scene state is back at rest.
class FieldModels : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = platform::GetProgramFolder() + "FieldModelTest";
    std::filesystem::create_directories(platform::ToDiskPath(folder_));
    ResetFieldSceneState();
  }
  void TearDown() override {
    while (!FieldMapList.empty())
      while (FieldMapList.front()->Release() > 0) {
      }
    while (!ModelList.empty())
      while (ModelList.front()->Release() > 0) {
      }
    ResetFieldSceneState();
    ModelClock = 0;
    D3D_ReleaseAllObjects();
    std::filesystem::remove_all(platform::ToDiskPath(folder_));
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(platform::ToDiskPath(folder_ + "\\" + name), std::ios::binary) << text;
    return folder_ + "\\" + name;
  }
  // A model of one file, drawn and placed nowhere else.
  CModel* LoadModel(const std::string& name, const std::string& frames) {
    auto* model = new CModel;
    EXPECT_EQ(CModel::Load(model, Write(name, ModelText(frames)).c_str(), nullptr, true), S_OK);
    return model;
  }
  std::string folder_;
};

// The records of the model's first container.
inline std::vector<SSubsetDraw>& FirstRecords(CModel* model) {
  return *SubsetRecords(
      static_cast<D3DObjMeshContainer*>(model->object->rootFrame->pMeshContainer));
}

}  // namespace field_test
