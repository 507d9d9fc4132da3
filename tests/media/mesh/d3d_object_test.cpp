// Loading models into objects: the sample models' hierarchy, materials and custom data, loading from
// a pack, sharing by name, duplication, failures that leave nothing behind, frame search, skinning
// and vertex alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/pack.h"
#include "core/path_table.h"
#include "media/mesh/d3d_object_allocator.h"
#include "mesh_fixture.h"
#include "platform/d3dx/d3dx_skin.h"
#include "tools/pak/pak_writer.h"

namespace {

using mesh_test::Containers;
using mesh_test::LogLines;
using mesh_test::SamplePath;

class ObjectTest : public mesh_test::ModelFiles {};

TEST_F(ObjectTest, SkinnedSampleHierarchyMaterialsAndCustomData) {
  D3DObject* walker = Load(SamplePath("walker.x"));
  ASSERT_NE(walker, nullptr);
  // The object is named by its file without the folder, and that is the name D3D_FindObject looks
  // for.
  EXPECT_EQ(walker->name, "walker.x");
  ASSERT_STREQ(walker->rootFrame->Name, "Walker");
  // With the last argument false the whole name must match, though not its case.
  D3DObjFrame* hip = D3DObjFrame::Find(walker->rootFrame, "hip", false);
  D3DObjFrame* arm = D3DObjFrame::Find(walker->rootFrame, "ARM", false);
  ASSERT_NE(hip, nullptr);
  ASSERT_EQ(arm, hip->FirstChild());
  // The arm joins the hip one unit up. The skinning tests depend on this offset.
  EXPECT_EQ(arm->TransformationMatrix._42, 1.0f);

  const auto containers = Containers(walker);
  ASSERT_EQ(containers.size(), 1u);
  D3DObjMeshContainer* body = containers[0];
  EXPECT_STREQ(body->Name, "Body");
  ASSERT_TRUE(body->IsSkinned());
  // A skinned container keeps two meshes: the rest mesh is read and the other one written, so
  // repeated skinning starts from the rest pose each time and does not add up.
  EXPECT_NE(body->restMesh, body->MeshData.pMesh);
  EXPECT_EQ(body->attributeTable.size(), 2u);
  // The bones are pointers to the frames' own combined matrices, so UpdateMatrices reaches the
  // skinning without a copy, and the frames must outlive the container's use of them.
  EXPECT_EQ(body->boneMatrices, (std::vector<D3DXMATRIX*>{&hip->combined, &arm->combined}));
  ASSERT_EQ(body->NumMaterials, 2u);
  // The mesh's own name block wins over the names of its Material objects.
  EXPECT_EQ(body->materialNames, (std::vector<std::string>{"body", "sleeve"}));
  // The ambient colour is filled from the diffuse one, since a Material in an .x file has no
  // ambient field.
  EXPECT_EQ(body->materials[1].MatD3D.Ambient.b, body->materials[1].MatD3D.Diffuse.b);
  EXPECT_EQ(body->materials[1].MatD3D.Diffuse.b, 0.8f);
  // Adjacency holds three entries per face, so 12 entries stand for four triangles.
  EXPECT_EQ(body->adjacency.size(), 12u);

  // Scale 1, a quarter turn about y, then 5 along z: x goes to -z, and the origin to z = 5.
  D3DXVECTOR3 x{1, 0, 0}, moved;
  // Worked through: (1, 0, 0) turns to (0, 0, -1), and the move along z gives -1 + 5 = 4.
  D3DXVec3TransformCoord(&moved, &x, &walker->baseTransform);
  EXPECT_NEAR(moved.x, 0.0f, 1e-5f);
  EXPECT_NEAR(moved.z, 4.0f, 1e-5f);

  ASSERT_NE(walker->controller, nullptr);
  EXPECT_EQ(walker->setNames, (std::vector<std::string>{"Idle", "Wave"}));
  // Both bits must be set; comparing with the mask instead of testing for non-zero rules out
  // having just one of them.
  EXPECT_EQ(walker->flags & 0x01000002u, 0x01000002u);
  // Loading chooses no set and starts no track, so a model stands still until SetAnimation is
  // called.
  EXPECT_EQ(walker->currentSet, -1);
  EXPECT_EQ(walker->running[0] + walker->running[1], 0u);
  ASSERT_TRUE(walker->eventTable);
  // Events are stored under the set's name. Type 1 goes with the set that stops at its end, and
  // the end key is not counted among the two keys.
  EXPECT_EQ(walker->eventTable->at("Wave")->playbackType, 1u);
  EXPECT_EQ(walker->eventTable->at("Wave")->keys.size(), 2u);
}

TEST_F(ObjectTest, StaticSampleMaterialNamesFromTextureNames) {
  D3DObject* crate = Load(SamplePath("crate.x"));
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->controller, nullptr);
  const auto containers = Containers(crate);
  ASSERT_EQ(containers.size(), 1u);
  EXPECT_FALSE(containers[0]->IsSkinned());
  EXPECT_EQ(containers[0]->MeshData.pMesh->GetNumFaces(), 12u);
  // "crate#wood.png" names the material; "@glow.png" names none. The unnamed Material objects
  // leave those names alone.
  EXPECT_EQ(containers[0]->materialNames, (std::vector<std::string>{"wood", ""}));
  // The file name has been split into a texture and a material name by now, and the stored
  // material keeps no pointer to it.
  EXPECT_EQ(containers[0]->materials[0].pTextureFilename, nullptr);
}

TEST(TextureNames, HashNamesTheMaterialAndPicksTheTexture) {
  struct Case {
    const char* file;
    const char* texture;
    const char* material;
  };
  // The folder is dropped and the part before the hash gets the extension back: "wall" and ".png"
  // make "wall.png". With nothing before the hash the texture is empty, not ".png". An empty or
  // absent material part leaves the output alone.
  const Case cases[] = {
      {"wall#stone.png", "wall.png", "stone"},
      {"tex\\wall#stone.png", "wall.png", "stone"},
      {"#stone.png", "", "stone"},
      {"wall#.png", "wall.png", "(kept)"},
      {"plain.png", "plain.png", "(kept)"},
      {"@glow.png", "@glow.png", "(kept)"},
  };
  for (const Case& c : cases) {
    // The material is preset anew for each case, so "(kept)" afterwards proves that the function
    // did not write to it.
    std::string texture, material = "(kept)";
    SplitTextureName(c.file, &texture, &material);
    EXPECT_EQ(texture, c.texture) << c.file;
    EXPECT_EQ(material, c.material) << c.file;
  }
}

TEST_F(ObjectTest, LoadsFromAPackThroughTheMeshPath) {
  std::vector<pak::Entry> files;
  for (const char* name : {"walker.x", "crate.x"}) {
    std::ifstream in(platform::ToDiskPath(SamplePath(name)), std::ios::binary);
    files.push_back(pak::MakeFile(name, std::string(std::istreambuf_iterator<char>(in), {})));
  }
  const std::string volume = folder_ + "\\meshes.pak";
  ASSERT_TRUE(pak::WriteDiskFile(platform::ToDiskPath(volume),
                                 pak::BuildVolume({pak::MakeFolder("mesh", files)})));
  SetDataRoots("MeshTest\\product", "MeshTest\\earlier");
  ASSERT_EQ(MountPacks(volume.c_str()), 1);
  // Mounting finishes in the background, so the test waits up to 500 times 10 ms, five seconds,
  // before loading.
  for (int i = 0; i < 500 && !ArePacksMounted(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The path is built from the bare name, so the folder and extension come from the mesh path key
  // and must match the entry in the pack.
  D3DObject* walker = Load(BuildPath(PathKey::kMesh, "walker"));
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(walker->setNames.size(), 2u);
  // The pack table outlives this test, so it is emptied before another test looks for files.
  ThePack().UnmountAll();
  CloseMountEvents();
}

TEST_F(ObjectTest, FoundByNameWithoutCaseAndWithoutACount) {
  D3DObject* crate = Load(SamplePath("crate.x"));
  EXPECT_EQ(D3D_FindObject("CRATE.X"), crate);
  // The lookup adds no reference, so a caller must not release what it found unless it added one.
  EXPECT_EQ(crate->count, 1);
  EXPECT_EQ(D3D_FindObject("walker.x"), nullptr);
  // The last release takes the object and its containers off the global lists at once. The pointer
  // is dead from here on, so the check goes by name.
  crate->Release();
  EXPECT_EQ(D3D_FindObject("crate.x"), nullptr);
  EXPECT_TRUE(MeshContainerList().empty());
}

TEST_F(ObjectTest, DuplicateHasItsOwnTreeAndOutlivesItsSource) {
  D3DObject* source = Load(SamplePath("walker.x"));
  ASSERT_NE(source, nullptr);
  // The source is playing when it is copied, which shows what carries over: the chosen set does,
  // the running tracks do not.
  ASSERT_EQ(source->SetAnimation("Wave", 0.0), S_OK);
  D3DObject* copy = D3DObject::Duplicate(source);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->rootFrame, source->rootFrame);
  EXPECT_NE(copy->controller, source->controller);
  EXPECT_EQ(copy->setNames, source->setNames);
  EXPECT_EQ(copy->currentSet, 1);
  EXPECT_EQ(copy->running[0] + copy->running[1], 0u);
  D3DXTRACK_DESC desc{};
  for (uint32_t track = 0; track < 2; ++track) {
    copy->controller->GetTrackDesc(track, &desc);
    EXPECT_FALSE(desc.Enable) << track;
  }
  D3DObjMeshContainer* body = Containers(copy)[0];
  EXPECT_NE(body, Containers(source)[0]);
  EXPECT_EQ(body->materialNames, (std::vector<std::string>{"body", "sleeve"}));
  // The copy's bones must point into its own frames; pointers into the source's tree would dangle
  // after the release below.
  EXPECT_EQ(body->boneMatrices[1], &D3DObjFrame::Find(copy->rootFrame, "Arm", false)->combined);
  EXPECT_EQ(MeshContainerList().size(), 2u);

  // The copy's sets are the source's; their event keys must stay valid once the source is gone.
  source->Release();
  std::vector<int32_t> values;
  copy->userContext = &values;
  copy->userCallback = [](D3DObject*, const char*, const void* data, void* context) {
    // The end key arrives with null data and is passed over, so the list holds the values of real
    // keys alone.
    if (data)
      static_cast<std::vector<int32_t>*>(context)->push_back(
          static_cast<const AnimationEventData*>(data)->value);
  };
  ASSERT_EQ(copy->SetAnimation("Wave", 0.0), S_OK);
  copy->AdvanceTime(0.9);
  EXPECT_EQ(values,
            (std::vector<int32_t>{1, 9}));  // no sound manager: the sound key reaches the callback
  copy->Release();
  EXPECT_TRUE(ObjectList().empty());
  EXPECT_TRUE(MeshContainerList().empty());
}

TEST_F(ObjectTest, FailedLoadsLeaveNothingBehind) {
  // The file is well formed, but its weights name a bone that has no frame, so the load fails
  // late, after the frame and mesh have been read.
  const std::string orphanBone = R"(xof 0303txt 0032
Frame Root {
 Mesh Strip {
  3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,2,1;;
  XSkinMeshHeader { 1; 1; 1; }
  SkinWeights { "Nobody"; 1; 0; 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
 }
})";
  const struct {
    std::string path;
    const char* logged;
  } cases[] = {
      {folder_ + "\\absent.x", "D3DObject::LoadObject: E_FAIL"},
      {Write("orphan.x", orphanBone), "D3DObject::LoadObject: E_FAIL"},
      {Write("junk.x", "xof 0303txt 0032\nFrame {"), "D3DObject::Load: "},
  };
  for (const auto& c : cases) {
    LogLines log;
    // The pointer starts out non-null, so finding null afterwards proves that a failed load clears
    // the caller's pointer.
    D3DObject* object = reinterpret_cast<D3DObject*>(1);
    EXPECT_TRUE(FAILED(D3DObject::Load(c.path.c_str(), &object))) << c.path;
    EXPECT_EQ(object, nullptr);
    EXPECT_TRUE(log.Has(c.logged)) << c.path;
    // Frames and containers made before the failure must be off the lists too, or later walks over
    // them would meet a half-built object.
    EXPECT_TRUE(ObjectList().empty());
    EXPECT_TRUE(MeshContainerList().empty());
  }
}

TEST(FrameFind, ExactOrBySuffixIgnoringCase) {
  D3DObjFrame root("Root");
  D3DObjFrame body("Body_Head");
  D3DObjFrame arm("Arm");
  // The frames are linked by hand as root, then arm, then body as the arm's sibling, so the search
  // has to go on past the first child.
  root.pFrameFirstChild = &arm;
  arm.pFrameSibling = &body;
  EXPECT_EQ(D3DObjFrame::Find(&root, "head", true), &body);
  EXPECT_EQ(D3DObjFrame::Find(&root, "head", false), nullptr);
  EXPECT_EQ(D3DObjFrame::Find(&root, "body_head", false), &body);
  // A wanted name longer than a frame's name must simply not match; a suffix comparison would
  // otherwise start before the beginning of the name.
  EXPECT_EQ(D3DObjFrame::Find(&root, "longer than any name", true), nullptr);
}

// This must match the vertex layout of the walker's meshes, eight floats or 32 bytes, because the
// tests index locked buffers with it.
struct SkinVertex {
  float p[3], n[3], uv[2];
};

TEST_F(ObjectTest, SkinningFollowsTheBonesFrames) {
  D3DObject* walker = Load(SamplePath("walker.x"));
  ASSERT_NE(walker, nullptr);
  D3DObjFrame* arm = D3DObjFrame::Find(walker->rootFrame, "Arm", false);
  // The arm turns a quarter turn about z where it joins the hip.
  D3DXMATRIX turn, lift;
  D3DXMatrixRotationZ(&turn, static_cast<float>(M_PI / 2));
  D3DXMatrixTranslation(&lift, 0, 1, 0);
  // Row vectors apply the left matrix first: the arm turns about its own joint and is then lifted
  // to the hip's height.
  D3DXMatrixMultiply(&arm->TransformationMatrix, &turn, &lift);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  // An identity root keeps the result in model space for the hand-worked values. The frames must
  // be updated before UpdateSkin, which reads their combined matrices.
  D3DObjFrame::UpdateMatrices(walker->rootFrame, &identity);
  D3DObjMeshContainer* body = Containers(walker)[0];
  ASSERT_EQ(D3DObjMeshContainer::UpdateSkin(body), S_OK);

  // Rest y 0: the hip only; y 1: half hip, half arm; y 2: the arm only. Worked by hand.
  auto expected = [](float x, float y) -> std::pair<float, float> {
    if (y == 0) return {x, 0};
    // The hip leaves (x, 1) in place and the arm takes it to (0, 1 + x), so equal weights give
    // their mean. For x = 1 that is (0.5, 1.5).
    if (y == 1) return {x / 2, (2 + x) / 2};
    // In the arm's space the point is (x, 1); the turn makes it (-1, x) and the lift (-1, 1 + x).
    return {-1, 1 + x};
  };
  SkinVertex* rest = nullptr;
  SkinVertex* skinned = nullptr;
  ASSERT_EQ(body->restMesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&rest)),
            S_OK);
  ASSERT_EQ(
      body->MeshData.pMesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&skinned)),
      S_OK);
  for (uint32_t v = 0; v < body->restMesh->GetNumVertices(); ++v) {
    // The same index is used in both meshes, so skinning must keep the order of the vertices.
    const auto [x, y] = expected(rest[v].p[0], rest[v].p[1]);
    EXPECT_NEAR(skinned[v].p[0], x, 1e-5f) << v;
    EXPECT_NEAR(skinned[v].p[1], y, 1e-5f) << v;
  }
  body->MeshData.pMesh->UnlockVertexBuffer();
  body->restMesh->UnlockVertexBuffer();
}

// Skinning again with no bone moved is skipped: a mark written into the skinned mesh stays until a
// bone moves or the meshes are made anew.
TEST_F(ObjectTest, SkinningWaitsForABoneToMove) {
  D3DObject* walker = Load(SamplePath("walker.x"));
  ASSERT_NE(walker, nullptr);
  D3DObjFrame* arm = D3DObjFrame::Find(walker->rootFrame, "Arm", false);
  D3DObjMeshContainer* body = Containers(walker)[0];
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  // Returns the depth found before writing the mark: 99 means the earlier mark survived and
  // skinning was skipped, the rest depth means the vertices were written again.
  const auto skin_with_mark = [&] {
    D3DObjFrame::UpdateMatrices(walker->rootFrame, &identity);
    EXPECT_EQ(D3DObjMeshContainer::UpdateSkin(body), S_OK);
    SkinVertex* skinned = nullptr;
    EXPECT_EQ(body->MeshData.pMesh->LockVertexBuffer(0, reinterpret_cast<void**>(&skinned)), S_OK);
    const float was = skinned[0].p[2];
    skinned[0].p[2] = 99;
    body->MeshData.pMesh->UnlockVertexBuffer();
    return was;
  };
  const float rest_z = skin_with_mark();
  EXPECT_EQ(skin_with_mark(), 99) << "nothing moved";
  // The arm moves along y alone, so a fresh skinning gives the first depth again and can be
  // compared exactly.
  arm->TransformationMatrix._42 += 0.5f;
  EXPECT_EQ(skin_with_mark(), rest_z) << "the arm moved";
  // No bone moves here, so replacing the meshes must by itself make the skin due again.
  ASSERT_EQ(D3DObjMeshContainer::ReplaceMeshes(body, CloneMeshAsIs), S_OK);
  EXPECT_EQ(skin_with_mark(), rest_z) << "the meshes made anew";
}

TEST_F(ObjectTest, AlphaAddsWhiteColoursThenScalesTheirAlpha) {
  D3DObject* crate = Load(SamplePath("crate.x"));
  D3DObjMeshContainer* box = Containers(crate)[0];
  // A negative offset means that the vertices have no colour element yet; the first pass of the
  // loop adds it.
  EXPECT_LT(D3D_GetMeshElementOffset(box->MeshData.pMesh, D3DDECLUSAGE_COLOR, 0), 0);
  const struct {
    int32_t asked;
    int32_t stored;
  } cases[] = {{128, 128}, {300, 255}, {-5, 0}};
  // The cases run on the same crate in turn, so the later ones change the alpha of colours that
  // already exist.
  for (const auto& c : cases) {
    ASSERT_TRUE(
        D3DObject::ForEachMeshContainer(crate, crate->rootFrame, SetContainerAlphaCallback,
                                        reinterpret_cast<void*>(static_cast<intptr_t>(c.asked))));
    EXPECT_EQ(box->alpha, c.stored);
    // The mesh is fetched anew on each pass, because adding an element to the vertices calls for a
    // new mesh.
    ID3DXMesh* mesh = box->MeshData.pMesh;
    const int32_t offset = D3D_GetMeshElementOffset(mesh, D3DDECLUSAGE_COLOR, 0);
    ASSERT_GE(offset, 0);
    uint8_t* vertices = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&vertices));
    uint32_t colour = 0;
    // Vertex 5 stands for the rest. The stride comes from the mesh, since the added colour has
    // made its vertices longer.
    std::memcpy(&colour, vertices + 5 * mesh->GetNumBytesPerVertex() + offset, 4);
    mesh->UnlockVertexBuffer();
    // Alpha is the top byte over white: 128 gives 0x80FFFFFF, 300 is held at 255 and gives
    // 0xFFFFFFFF, and -5 gives 0x00FFFFFF.
    EXPECT_EQ(colour, (static_cast<uint32_t>(c.stored) << 24) | 0xFFFFFFu) << c.asked;
  }
}

}  // namespace
