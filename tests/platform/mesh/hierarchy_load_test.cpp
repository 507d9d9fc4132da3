// Loading model files into frame trees: frames, the mesh with split vertices, materials, adjacency
// and skin; the user-data reader's blocks; the controller; the text and binary forms giving the same
// mesh; broken files refused with everything given back to the allocator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_hierarchy.h"
#include "test_allocator.h"

namespace {

namespace xf = platform::xfile;

// Feeds model files from memory to the hierarchy loader and inspects the resulting frame tree,
// mesh, skin and controller. Loaded runs a load, owns the result and, when destroyed, checks that
// the allocator got each frame and container back. This text is shared by several tests and leaves
// the Mesh block open, so that each user can append more children before closing it. BodyBinary
// repeats it by hand in binary tokens, so a change to one has to be made in the other as well.
const std::string kBodyMesh = R"(
 Mesh Body {
  4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
  2; 3;0,1,2;, 3;0,2,3;;
  MeshNormals { 2; 0;0;-1;, 0;0;1;; 2; 3;0,0,0;, 3;1,1,1;; }
  MeshTextureCoords { 4; 0;1;, 1;1;, 1;0;, 0;0;; }
  MeshMaterialList { 2; 2; 1, 0;;
   Material A { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { "a.png"; } }
   Material B { 0;0;1;1;; 1; 0;0;0;; 0;0;0;; } }
  SkinWeights { "Root"; 2; 0, 1; 1.0, 0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  SkinWeights { "Bone1"; 3; 1, 2, 3; 0.5, 1.0, 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1;; }
)";

// Declares templates for the two blocks meant for the user-data reader, then a tree in which Bone1
// sits one unit up in y. Its skin offset above holds -1, which cancels that. The text after
// kBodyMesh adds the material names, closes Mesh and Root, and animates Bone1 from y = 1 to y = 2
// over 30 ticks.
const std::string kModel = std::string(R"(xof 0303txt 0032
template AnimationEvents {
 <46787183-A277-4CCB-B4FB-FA4ECA5676F6>
 STRING animationSet; DWORD playbackType; DWORD nKeys; array DWORD keys[nKeys][3];
}
template MeshMaterialName { <DC475F64-B932-4f21-95D2-9254B8D0157D> DWORD nMaterials; array STRING names[nMaterials]; }
AnimTicksPerSecond { 30; }
Frame Root {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
 Frame Bone1 { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,1,0,1;; } }
)") + kBodyMesh + R"(
  MeshMaterialName { 2; "red"; "blue"; }
 }
}
AnimationSet Walk {
 Animation { { Bone1 } AnimationKey { 2; 2; 0;3;0,1,0;;, 30;3;0,2,0;;; } }
}
AnimationEvents { "Walk"; 1; 0;; }
)";

// Records which blocks reach the reader, and where.
class TestUserData : public ID3DXLoadUserData {
 public:
  HRESULT LoadTopLevelData(ID3DXFileData* data) override { return Note("top", data); }
  HRESULT LoadFrameChildData(D3DXFRAME* frame, ID3DXFileData* data) override {
    return Note("frame", data);
  }
  HRESULT LoadMeshChildData(D3DXMESHCONTAINER* c, ID3DXFileData* data) override {
    return Note(std::string("mesh ") + c->Name, data);
  }
  std::vector<std::string> seen;

 private:
  // Turns a block into one line of text, made of where it arrived, its type and its size in bytes,
  // so that a test can compare the whole sequence of calls at once.
  HRESULT Note(const std::string& where, ID3DXFileData* data) {
    GUID type{};
    data->GetType(&type);
    size_t size = 0;
    const void* bytes = nullptr;
    data->Lock(&size, &bytes);
    seen.push_back(where +
                   (xf::SameGuid(type, xf::TID_MeshMaterialName)  ? " names "
                    : xf::SameGuid(type, xf::TID_AnimationEvents) ? " events "
                                                                  : " other ") +
                   std::to_string(size));
    return S_OK;
  }
};

// One load and its clean-up. Failed loads go through the same destructor, so they are checked for
// leaks too.
struct Loaded {
  TestAllocator allocator;
  D3DXFRAME* root = nullptr;
  ID3DXAnimationController* controller = nullptr;
  HRESULT hr = E_FAIL;

  Loaded(const void* bytes, size_t size, ID3DXLoadUserData* user = nullptr) {
    hr = D3DXLoadMeshHierarchyFromXInMemory(bytes, static_cast<uint32_t>(size), D3DXMESH_MANAGED,
                                            nullptr, &allocator, user, &root, &controller);
  }
  // The text may be a temporary that is gone once the constructor returns, so the loaded tree must
  // not point into it.
  explicit Loaded(const std::string& text, ID3DXLoadUserData* user = nullptr)
      : Loaded(text.data(), text.size(), user) {}
  ~Loaded() {
    // The controller goes first, because it writes into the matrices of the frames destroyed next.
    if (controller) controller->Release();
    D3DXFrameDestroy(root, &allocator);
    EXPECT_EQ(allocator.frames, 0);
    EXPECT_EQ(allocator.containers, 0);
  }
  // Call it only after hr was checked, since it follows the found frame without a null test. The
  // cast relies on TestAllocator having made the container.
  TestContainer* Body() const {
    return static_cast<TestContainer*>(D3DXFrameFind(root, "Root")->pMeshContainer);
  }
};

// Has to match the vertex format position, normal, one texture coordinate: 12 + 12 + 8 = 32 bytes,
// in this order, because the locked buffer is read through it.
struct TexturedVertex {
  float p[3], n[3], uv[2];
};

// Follows one quad through the whole load. Its two faces have different normals and materials,
// which forces both vertex splitting and face sorting. Adjacency still has to join the faces
// although, after the split, the shared edge has different vertex indices on each side.
TEST(HierarchyLoad, FramesMeshMaterialsSkinAndUserBlocks) {
  TestUserData user;
  Loaded l(kModel, &user);
  ASSERT_EQ(l.hr, D3D_OK);
  ASSERT_STREQ(l.root->Name, "Root");
  D3DXFRAME* bone = D3DXFrameFind(l.root, "Bone1");
  ASSERT_EQ(bone, l.root->pFrameFirstChild);
  EXPECT_EQ(bone->TransformationMatrix._42, 1.0f);
  EXPECT_EQ(D3DXFrameNumNamedMatrices(l.root), 2u);

  TestContainer* c = l.Body();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "Body");
  ID3DXMesh* mesh = c->MeshData.pMesh;
  EXPECT_EQ(mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
  // Positions 0 and 2 meet two normals: each gets a copy at the end.
  ASSERT_EQ(mesh->GetNumVertices(), 6u);
  ASSERT_EQ(mesh->GetNumFaces(), 2u);
  TexturedVertex* v = nullptr;
  mesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&v));
  // Vertex 4 is the copy of position 0 for the second face, with the normal pointing to +z; vertex
  // 0 keeps the first face's -z. Vertex 5 copies position 2, including its texture coordinates.
  EXPECT_EQ(v[4].p[0], 0.0f);
  EXPECT_EQ(v[4].n[2], 1.0f);
  EXPECT_EQ(v[5].p[1], 1.0f);
  EXPECT_EQ(v[5].uv[0], 1.0f);
  EXPECT_EQ(v[0].n[2], -1.0f);
  mesh->UnlockVertexBuffer();

  // Faces sorted by material: the second face (material 0) comes first.
  uint16_t* ib = nullptr;
  mesh->LockIndexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&ib));
  // The second face, 0 2 3 in the file, becomes 4 5 3: position 3 is used by that face alone and
  // needs no copy.
  EXPECT_EQ(std::vector<uint16_t>(ib, ib + 6), (std::vector<uint16_t>{4, 5, 3, 0, 1, 2}));
  mesh->UnlockIndexBuffer();
  uint32_t ranges = 0;
  // Without a table the call reports just the number of ranges; the second call fills a table of
  // that size.
  mesh->GetAttributeTable(nullptr, &ranges);
  ASSERT_EQ(ranges, 2u);
  D3DXATTRIBUTERANGE table[2];
  mesh->GetAttributeTable(table, &ranges);
  EXPECT_EQ(table[1].AttribId, 1u);
  // Material 1 owns the file's first face, now second, which uses vertices 0 to 2.
  EXPECT_EQ(table[1].FaceStart, 1u);
  EXPECT_EQ(table[1].VertexStart, 0u);
  EXPECT_EQ(table[1].VertexCount, 3u);
  // The two faces meet along the edge from position 0 to position 2.
  EXPECT_EQ(c->adjacency,
            (std::vector<uint32_t>{1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0}));

  ASSERT_EQ(c->NumMaterials, 2u);
  EXPECT_EQ(c->materials[0].MatD3D.Diffuse.r, 1.0f);
  EXPECT_EQ(c->materials[0].MatD3D.Power, 5.0f);
  EXPECT_EQ(c->textures[0], "a.png");
  EXPECT_EQ(c->materials[1].MatD3D.Diffuse.b, 1.0f);
  EXPECT_EQ(c->textures[1], "");

  ID3DXSkinInfo* skin = c->pSkinInfo;
  ASSERT_NE(skin, nullptr);
  ASSERT_EQ(skin->GetNumBones(), 2u);
  EXPECT_STREQ(skin->GetBoneName(1), "Bone1");
  EXPECT_EQ(skin->GetBoneOffsetMatrix(1)->_42, -1.0f);
  // The copies of positions 0 and 2 are moved as their originals are.
  EXPECT_EQ(skin->GetNumBoneInfluences(0), 3u);
  // Bone1 lists positions 1, 2 and 3, and the copy of position 2 makes four. Root lists 0 and 1
  // and gains the copy of position 0.
  EXPECT_EQ(skin->GetNumBoneInfluences(1), 4u);
  uint32_t most = 0;
  skin->GetMaxVertexInfluences(&most);
  // Vertex 1 is the one shared by both bones, at a weight of 0.5 each.
  EXPECT_EQ(most, 2u);

  // Both sizes happen to be 13. The names take a 4-byte count plus "red" and "blue" with their
  // terminators, 4 + 4 + 5; the events take "Walk" with its terminator and two 4-byte numbers, 5 +
  // 4 + 4.
  EXPECT_EQ(user.seen, (std::vector<std::string>{"mesh Body names 13", "top events 13"}));
}

TEST(HierarchyLoad, ControllerPlaysTheFileSetOnItsFrames) {
  Loaded l(kModel);
  ASSERT_EQ(l.hr, D3D_OK);
  ASSERT_NE(l.controller, nullptr);
  ASSERT_EQ(l.controller->GetNumAnimationSets(), 1u);
  EXPECT_EQ(l.controller->GetMaxNumTracks(), 2u);
  ID3DXAnimationSet* set = nullptr;
  // Returns a counted reference, which the Release below gives back.
  ASSERT_EQ(l.controller->GetAnimationSet(0, &set), D3D_OK);
  EXPECT_STREQ(set->GetName(), "Walk");
  EXPECT_DOUBLE_EQ(set->GetPeriod(), 1.0);  // 30 ticks at 30 a second
  EXPECT_DOUBLE_EQ(set->GetSourceTicksPerSecond(), 30.0);
  set->Release();
  // Half a second is tick 15 of 30, halfway from y = 1 to y = 2. No track is set up here, so the
  // loader must already have put the set on an enabled one.
  l.controller->AdvanceTime(0.5, nullptr);
  const D3DXMATRIX& m = D3DXFrameFind(l.root, "Bone1")->TransformationMatrix;
  EXPECT_NEAR(m._42, 1.5f, 1e-5f);
  EXPECT_NEAR(m._11, 1.0f, 1e-5f);  // scale and rotation kept from the frame
}

// Binary tokens, as the format writes them.
class BinaryWriter {
 public:
  // Starts with the 16-byte header and leaves out the literal's null byte. The writing methods
  // return the writer, so calls chain in file order.
  BinaryWriter() {
    const char* header = "xof 0303bin 0032";
    bytes_.insert(bytes_.end(), header, header + 16);
  }
  // A name is its token, a 32-bit length and the bare characters without a terminator.
  BinaryWriter& Name(const std::string& s) {
    return U16(1).U32(static_cast<uint32_t>(s.size())).Raw(s);
  }
  // Like a name, but with a closing token after the characters.
  BinaryWriter& String(const std::string& s) {
    return U16(2).U32(static_cast<uint32_t>(s.size())).Raw(s).U16(20);
  }
  // Writes one run of numbers behind a single count. Binary files have no separators, so one run
  // may span several neighbouring fields, such as a face count and the faces after it.
  BinaryWriter& Integers(const std::vector<uint32_t>& v) {
    U16(6).U32(static_cast<uint32_t>(v.size()));
    for (uint32_t x : v) U32(x);
    return *this;
  }
  BinaryWriter& Floats(const std::vector<float>& v) {
    U16(7).U32(static_cast<uint32_t>(v.size()));
    for (float f : v) {
      uint32_t bits = 0;
      // Copies the float's bit pattern; a cast would convert the value and turn 0.5 into 0.
      std::memcpy(&bits, &f, 4);
      U32(bits);
    }
    return *this;
  }
  BinaryWriter& Open() { return U16(10); }
  BinaryWriter& Close() { return U16(11); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  BinaryWriter& Raw(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  // Low byte first on any host. U32 builds on this with the low half first, so 0x12345678 becomes
  // 78 56 34 12.
  BinaryWriter& U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  BinaryWriter& U32(uint32_t v) {
    return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16));
  }
  std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> BodyBinary() {
  const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<float> offset = identity;
  // Element 13 is row 4, column 2 of the matrix, the y translation, as in Bone1's text form.
  offset[13] = -1;
  BinaryWriter w;
  w.Name("Frame").Name("Root").Open();
  w.Name("Mesh").Name("Body").Open();
  // Vertex count, positions, then the face count followed by each face as a corner count and its
  // indices.
  w.Integers({4})
      .Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0})
      .Integers({2, 3, 0, 1, 2, 3, 0, 2, 3});
  w.Name("MeshNormals")
      .Open()
      .Integers({2})
      .Floats({0, 0, -1, 0, 0, 1})
      .Integers({2, 3, 0, 0, 0, 3, 1, 1, 1})
      .Close();
  w.Name("MeshTextureCoords").Open().Integers({4}).Floats({0, 1, 1, 1, 1, 0, 0, 0}).Close();
  // Two materials, two faces, then the material index of each face: 1 and 0.
  w.Name("MeshMaterialList").Open().Integers({2, 2, 1, 0});
  // Eleven floats in a row: four for the colour, one for the power, three for the specular and
  // three for the emissive colour.
  w.Name("Material").Name("A").Open().Floats({1, 0, 0, 1, 5, 0, 0, 0, 0, 0, 0});
  // The second Close ends material A; the list itself stays open for material B.
  w.Name("TextureFilename").Open().String("a.png").Close().Close();
  w.Name("Material").Name("B").Open().Floats({0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0}).Close();
  w.Close();
  std::vector<float> rootWeights = {1.0f, 0.5f};
  // Weights and matrix are both floats and adjacent in the block, so they go out as one run, 2 +
  // 16 values for Root.
  rootWeights.insert(rootWeights.end(), identity.begin(), identity.end());
  w.Name("SkinWeights").Open().String("Root").Integers({2, 0, 1}).Floats(rootWeights).Close();
  std::vector<float> boneWeights = {0.5f, 1.0f, 1.0f};
  boneWeights.insert(boneWeights.end(), offset.begin(), offset.end());
  w.Name("SkinWeights").Open().String("Bone1").Integers({3, 1, 2, 3}).Floats(boneWeights).Close();
  // Closes the mesh and then the frame.
  w.Close().Close();
  return w.Bytes();
}

// Everything the container holds, as bytes.
std::string Describe(const TestContainer& c) {
  // Appends raw bytes, so two containers compare equal only when their floats agree to the last
  // bit. The container must have a skin, since the bone loop follows pSkinInfo without a null
  // test.
  ID3DXMesh* mesh = c.MeshData.pMesh;
  std::string out = std::to_string(mesh->GetFVF()) + "/" + std::to_string(mesh->GetOptions()) + "/";
  void* p = nullptr;
  mesh->LockVertexBuffer(D3DLOCK_READONLY, &p);
  out.append(static_cast<const char*>(p), mesh->GetNumVertices() * mesh->GetNumBytesPerVertex());
  mesh->LockIndexBuffer(D3DLOCK_READONLY, &p);
  // Three indices a face at two bytes each, so this holds for meshes with 16-bit indices.
  out.append(static_cast<const char*>(p), mesh->GetNumFaces() * 3 * 2);
  uint32_t n = 0;
  mesh->GetAttributeTable(nullptr, &n);
  std::vector<D3DXATTRIBUTERANGE> table(n);
  mesh->GetAttributeTable(table.data(), &n);
  out.append(reinterpret_cast<const char*>(table.data()), n * sizeof(D3DXATTRIBUTERANGE));
  out.append(reinterpret_cast<const char*>(c.adjacency.data()), c.adjacency.size() * 4);
  for (size_t m = 0; m < c.materials.size(); ++m)
    out.append(reinterpret_cast<const char*>(&c.materials[m].MatD3D), sizeof(D3DMATERIAL9))
        .append(c.textures[m]);
  for (uint32_t b = 0; b < c.pSkinInfo->GetNumBones(); ++b) {
    const uint32_t k = c.pSkinInfo->GetNumBoneInfluences(b);
    std::vector<uint32_t> vertices(k);
    std::vector<float> weights(k);
    c.pSkinInfo->GetBoneInfluence(b, vertices.data(), weights.data());
    out.append(c.pSkinInfo->GetBoneName(b));
    // 64 bytes are the sixteen floats of the offset matrix.
    out.append(reinterpret_cast<const char*>(c.pSkinInfo->GetBoneOffsetMatrix(b)), 64);
    out.append(reinterpret_cast<const char*>(vertices.data()), k * 4)
        .append(reinterpret_cast<const char*>(weights.data()), k * 4);
  }
  return out;
}

TEST(HierarchyLoad, TextAndBinaryFormsGiveTheSameMesh) {
  // The first brace added closes the mesh that kBodyMesh leaves open, the second closes Root.
  Loaded text("xof 0303txt 0032\nFrame Root {" + kBodyMesh + "}\n}\n");
  ASSERT_EQ(text.hr, D3D_OK);
  const std::vector<uint8_t> binary = BodyBinary();
  Loaded fromBinary(binary.data(), binary.size());
  ASSERT_EQ(fromBinary.hr, D3D_OK);
  EXPECT_EQ(Describe(*fromBinary.Body()), Describe(*text.Body()));
  EXPECT_EQ(text.controller, nullptr);  // no animation set, no controller
}

// A mesh outside any frame gets an unnamed frame of its own, and the next top-level frame becomes
// that frame's sibling, so the caller still receives a single root.
TEST(HierarchyLoad, TopLevelMeshesAndFramesBecomeSiblings) {
  Loaded l(std::string("xof 0303txt 0032\n") +
           "Mesh Loose { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n" + "Frame Second {}\n");
  ASSERT_EQ(l.hr, D3D_OK);
  EXPECT_STREQ(l.root->Name, "");
  ASSERT_NE(l.root->pMeshContainer, nullptr);
  // No normals or texture coordinates in the file, so the vertices hold positions alone.
  EXPECT_EQ(l.root->pMeshContainer->MeshData.pMesh->GetFVF(), D3DFVF_XYZ);
  EXPECT_EQ(l.root->pMeshContainer->NumMaterials,
            1u);  // a mesh without a list gets one default material
  ASSERT_NE(l.root->pFrameSibling, nullptr);
  EXPECT_STREQ(l.root->pFrameSibling->Name, "Second");
}

TEST(HierarchyLoad, BrokenFilesAreRefusedAndEverythingIsGivenBack) {
  // Two sound frames come before the broken mesh. Root stays open here and is closed after the
  // mesh text is inserted.
  const std::string frames = "xof 0303txt 0032\nFrame Root { Frame Inner {} ";
  const struct {
    const char* what;
    std::string mesh;
  } cases[] = {
      {"face index beyond the vertices", "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }"},
      {"two-corner polygon", "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }"},
      {"material index beyond the count",
       "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 1;; } }"},
      {"normals for another number of faces",
       "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 0;; } }"},
      {"normal index beyond the normals",
       "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; } "
       "}"},
      {"texture coordinates for fewer vertices",
       "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshTextureCoords { 1; 0;0;; } }"},
      {"skin weight of a missing vertex",
       "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; "
       "SkinWeights { \"Root\"; 1; 7; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }"},
      {"not a model file", "}}}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Destroyed at the end of each round, so the leak check runs separately for each broken file.
    Loaded l(frames + c.mesh + " }\n");
    EXPECT_TRUE(FAILED(l.hr));
    // A failed load must hand out no partial tree, which the caller would otherwise have to free.
    EXPECT_EQ(l.root, nullptr);
  }
  // An allocator that refuses a container fails the load too.
  TestAllocator refusing;
  refusing.failContainers = true;
  D3DXFRAME* root = nullptr;
  // The same text loads successfully in the text and binary comparison, so the refused container
  // is the only reason for failure here.
  const std::string file = "xof 0303txt 0032\nFrame Root {" + kBodyMesh + "}\n}\n";
  // Called directly because Loaded makes its own allocator. No controller is asked for, so that
  // argument is null.
  EXPECT_EQ(D3DXLoadMeshHierarchyFromXInMemory(file.data(), static_cast<uint32_t>(file.size()), 0,
                                               nullptr, &refusing, nullptr, &root, nullptr),
            E_FAIL);
  EXPECT_EQ(root, nullptr);
  // Checked by hand, as no Loaded destructor does it here: the frame made for Root has to come
  // back although its mesh container was refused.
  EXPECT_EQ(refusing.frames, 0);
}

}  // namespace
