// Walk-mesh files written by a test: meshes as text (with the templates the file must declare) or
// as binary tokens, and game files placed beside the test program.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/path_table.h"
#include "platform/fs/paths.h"
#include "tests/platform/xfile/x_binary_writer.h"

namespace battle_test {

// Turns meshes held in memory into the bytes of a DirectX .x file, in the text or the binary
// encoding, and writes them where the game looks up its files. A test fills way_mesh_t values,
// passes them to WayText or WayBinary and hands the result to WriteGameFile. Both encodings put
// the first mesh at the top level and each later one in a frame named F1, F2 and so on. Face
// indices are copied as given, with no check against the vertex count, so a test can describe a
// malformed mesh too.
struct way_mesh_t {
  std::vector<std::array<float, 3>> vertices;
  std::vector<std::vector<uint32_t>> faces;
};

// The [...] leaves Mesh and Frame open to child objects, which is what allows a mesh inside a
// frame.
inline const char kWayTemplates[] = R"(template Vector {
 <3D82AB5E-62DA-11cf-AB39-0020AF71E433>
 FLOAT x; FLOAT y; FLOAT z;
}
template MeshFace {
 <3D82AB5F-62DA-11cf-AB39-0020AF71E433>
 DWORD nFaceVertexIndices;
 array DWORD faceVertexIndices[nFaceVertexIndices];
}
template Mesh {
 <3D82AB44-62DA-11cf-AB39-0020AF71E433>
 DWORD nVertices; array Vector vertices[nVertices];
 DWORD nFaces; array MeshFace faces[nFaces];
 [...]
}
template Frame {
 <3D82AB46-62DA-11cf-AB39-0020AF71E433>
 [...]
}
)";

// A list of n items in the text form: each followed by ",", the last by ";".
template <typename Item, typename Write>
std::string TextList(const std::vector<Item>& items, Write write) {
  // Each item's text already ends in its own ";", so separators double up: two triangles give
  // 3;0,1,2;,3;0,2,3;; in all.
  std::string text;
  for (size_t i = 0; i < items.size(); ++i)
    text += write(items[i]) + (i + 1 < items.size() ? "," : ";");
  // An empty list still needs its closing ";".
  return items.empty() ? ";" : text;
}

inline std::string MeshText(const way_mesh_t& mesh) {
  std::string text = "Mesh {\n" + std::to_string(mesh.vertices.size()) + ";\n";
  // std::to_string writes six decimals, so 2.5 becomes 2.500000 and finer digits are lost here,
  // while the binary form keeps the whole float.
  text += TextList(mesh.vertices, [](const std::array<float, 3>& v) {
    return std::to_string(v[0]) + ";" + std::to_string(v[1]) + ";" + std::to_string(v[2]) + ";";
  });
  text += "\n" + std::to_string(mesh.faces.size()) + ";\n";
  text += TextList(mesh.faces, [](const std::vector<uint32_t>& face) {
    std::string indices = std::to_string(face.size()) + ";";
    for (size_t i = 0; i < face.size(); ++i) indices += (i ? "," : "") + std::to_string(face[i]);
    return indices + ";";
  });
  return text + "\n}\n";
}

// The meshes as a text file: the first at the top level, the others nested in a frame.
inline std::string WayText(const std::vector<way_mesh_t>& meshes) {
  std::string text = std::string("xof 0303txt 0032\n") + kWayTemplates;
  for (size_t i = 0; i < meshes.size(); ++i) {
    text += i == 0 ? MeshText(meshes[i])
                   : "Frame F" + std::to_string(i) + " {\n" + MeshText(meshes[i]) + "}\n";
  }
  return text;
}

// The same meshes as binary tokens, the templates declared in binary too.
inline std::string WayBinary(const std::vector<way_mesh_t>& meshes) {
  using platform::xfile::BinaryWriter;
  BinaryWriter w;
  // The token numbers match the text templates above: 31 is template, 41 DWORD, 42 FLOAT, 52
  // array, 14 and 15 the square brackets, 18 a dot and 20 the semicolon.
  const auto floats3 = [&w](const char* name, const GUID& id) {
    w.Token(31).Name(name).Open().Guid(id);
    for (const char* member : {"x", "y", "z"}) w.Token(42).Name(member).Token(20);
    w.Close();
  };
  floats3("Vector", platform::xfile::TID_D3DRMVector);
  w.Token(31).Name("MeshFace").Open().Guid(platform::xfile::TID_D3DRMMeshFace);
  w.Token(41).Name("nFaceVertexIndices").Token(20);
  w.Token(52)
      .Token(41)
      .Name("faceVertexIndices")
      .Token(14)
      .Name("nFaceVertexIndices")
      .Token(15)
      .Token(20);
  w.Close();
  // Mesh comes after Vector and MeshFace because its arrays refer to both by name.
  w.Token(31).Name("Mesh").Open().Guid(platform::xfile::TID_D3DRMMesh);
  w.Token(41).Name("nVertices").Token(20);
  w.Token(52).Name("Vector").Name("vertices").Token(14).Name("nVertices").Token(15).Token(20);
  w.Token(41).Name("nFaces").Token(20);
  w.Token(52).Name("MeshFace").Name("faces").Token(14).Name("nFaces").Token(15).Token(20);
  // Spells [...], the mark of an open template.
  w.Token(14).Token(18).Token(18).Token(18).Token(15);
  w.Close();
  w.Token(31).Name("Frame").Open().Guid(platform::xfile::TID_D3DRMFrame);
  w.Token(14).Token(18).Token(18).Token(18).Token(15);
  w.Close();
  for (size_t i = 0; i < meshes.size(); ++i) {
    if (i > 0) w.Name("Frame").Name("F" + std::to_string(i)).Open();
    std::vector<float> points;
    for (const auto& v : meshes[i].vertices) points.insert(points.end(), v.begin(), v.end());
    // All faces go into one integer list, each led by its size: {0,1,2} and {0,2,3} give
    // 3,0,1,2,3,0,2,3.
    std::vector<uint32_t> faces;
    for (const auto& face : meshes[i].faces) {
      faces.push_back(static_cast<uint32_t>(face.size()));
      faces.insert(faces.end(), face.begin(), face.end());
    }
    w.Name("Mesh")
        .Open()
        .Integers({static_cast<uint32_t>(meshes[i].vertices.size())})
        .Floats(points);
    w.Integers({static_cast<uint32_t>(meshes[i].faces.size())});
    // Without faces the count 0 stands alone and no empty list follows it.
    if (!faces.empty()) w.Integers(faces);
    w.Close();
    // Closes the frame opened above under the same condition.
    if (i > 0) w.Close();
  }
  return std::string(w.Bytes().begin(), w.Bytes().end());
}

// Writes a game file beside the test program (found before the packs).
inline void WriteGameFile(const std::string& gamePath, const std::string& bytes) {
  const std::filesystem::path path =
      platform::ToDiskPath(BuildPath(PathKey::kProgramFile, gamePath.c_str()));
  // An output stream creates the file but not its folders.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace battle_test
