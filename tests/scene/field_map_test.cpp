// Field maps and models: the scene state the first map resets and the last frees, one model file
// shared by two maps, the mirror a load adds, subset records shared and freed with their last
// model, advancing with the model clock, and a model file that does not load.
#include <gtest/gtest.h>

#include <cfloat>

#include "media/device/d3d_texture.h"
#include "scene/field/field_map.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/model.h"
#include "scene/field/shadow_map.h"
#include "tests/media/mesh/mesh_fixture.h"
#include "tests/scene/field_fixture.h"

namespace {

using field_test::MeshFrame;
using field_test::ModelText;
using field_test::Quad;

// Each map or model a test makes with new is given up through Release. Whatever a failed assertion
// leaves behind is released by the fixture's TearDown, so an early return does not carry over into
// the next test.
class FieldMapTest : public field_test::FieldModels {
 protected:
  // Two frames: a ground of two materials and, as its child, a prop.
  std::string TwoFrameModel(const std::string& name) {
    const std::string prop = MeshFrame("Prop", {{0, 1, 0, 0}}, 1);
    std::string ground = MeshFrame("Ground", {{-4, 0, 0, 0}, {4, 0, 2, 1}}, 2);
    // The last closing brace is the one of the Ground frame, so the prop goes in just before it
    // and becomes a child. Appended after it, the prop would be a second top-level frame, and the
    // tests that take the root frame's container as the ground rely on there being just one.
    ground.insert(ground.rfind('}'), prop);
    return Write(name, ModelText(ground));
  }
};

TEST_F(FieldMapTest, TheLastMapFreesTargetsAndShadowMapAndTheNextFirstMapStartsAtRest) {
  auto* map = new CFieldMap;
  auto* model = new CModel;  // a model outlives the maps
  // These are set after the map is made, because making the first map resets the scene state. The
  // test keeps no pointer to the targets: releasing the map has to clear them.
  SetFieldTarget(FIELD_TARGET_BACKGROUND, new D3DTexture);
  SetFieldTarget(FIELD_TARGET_GLARE, new D3DTexture);
  TheShadowMap.Reset(std::make_unique<SShadowMap>());
  FieldFeatureMask = 0x3B000020;
  FadeRayStart = D3DXVECTOR3{1, 2, 3};

  map->Release();
  for (int32_t slot = 0; slot < FIELD_TARGET_COUNT; ++slot)
    EXPECT_EQ(FieldTarget(static_cast<EFieldTarget>(slot)), nullptr);
  EXPECT_EQ(TheShadowMap.Get(), nullptr);
  EXPECT_EQ(ModelList.size(), 1u);

  // The map list is empty again here, so this one counts as a first map and must wipe the mask and
  // ray start left above.
  auto* next = new CFieldMap;
  EXPECT_EQ(FieldFeatureMask, 0u);
  EXPECT_EQ(FadeRayStart.x, FLT_MAX);
  EXPECT_EQ(FieldMapList.size(), 1u);
  next->Release();
  model->Release();
  EXPECT_TRUE(ModelList.empty());
}

TEST_F(FieldMapTest, AModelIsPreparedOnceWithItsBoundsSubsetsAndLayers) {
  const std::string path = TwoFrameModel("two.x");
  auto* map = new CFieldMap;
  CModel* model = CFieldMap::Load(map, path.c_str(), nullptr, nullptr, false);
  ASSERT_NE(model, nullptr);
  const SModelBounds& bounds = *model->object->bounds;
  // The ground squares are centred at x -4 and 4 and reach 1 to each side, giving -5 to 5. In z
  // they span -1 to 1 and 1 to 3, so the centre is (-1 + 3) / 2 = 1.
  EXPECT_FLOAT_EQ(bounds.minimum.x, -5);
  EXPECT_FLOAT_EQ(bounds.maximum.x, 5);
  EXPECT_FLOAT_EQ(bounds.maximum.y, 1);  // the child frame's prop
  EXPECT_FLOAT_EQ(bounds.centre.z, 1);
  EXPECT_EQ(bounds.maxLayer[MDLBLEND_COPY], 0);
  // -1 marks a blend kind that no subset uses; 0 is already a layer in use.
  EXPECT_EQ(bounds.maxLayer[MDLBLEND_ALPHA], -1);
  EXPECT_EQ(BlendLayerMax[MDLBLEND_COPY], 0);
  EXPECT_EQ(FieldFeatureMask, kFieldLoadFeatures);

  auto* ground = static_cast<D3DObjMeshContainer*>(model->object->rootFrame->pMeshContainer);
  const std::vector<SSubsetDraw>& records = *SubsetRecords(ground);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].index, 1u);
  // Each square writes four vertices of its own, so the second square, with material 1, starts at
  // 1 * 4.
  EXPECT_EQ(records[1].vertices, (std::vector<uint32_t>{4, 5, 6, 7}));
  EXPECT_FLOAT_EQ(records[1].centre.x, 4);
  EXPECT_FLOAT_EQ(records[1].centre.z, 2);
  EXPECT_EQ(records[0].flags, kMaterialExtendDefaultFlags);
  EXPECT_EQ(ground->useCount, 1u);
  map->Release();
  EXPECT_TRUE(ModelList.empty());
}

TEST_F(FieldMapTest, OneModelFileInTwoMapsSharesItsObjectRecordsAndSceneState) {
  const std::string path = TwoFrameModel("shared.x");
  auto* first = new CFieldMap;
  ASSERT_NE(CFieldMap::Load(first, path.c_str(), nullptr, nullptr, false), nullptr);
  FieldFeatureMask = 0x3B000000;  // as the passes pruned it
  MirrorState.normal = D3DXVECTOR3{0, 1, 0};
  EXPECT_EQ(FindFieldMapByModel(path.c_str()), first);

  auto* second = new CFieldMap;
  CModel* model = CFieldMap::Load(second, path.c_str(), nullptr, nullptr, false);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->object, first->model->object);
  EXPECT_EQ(model->object->count, 2);
  auto* ground = static_cast<D3DObjMeshContainer*>(model->object->rootFrame->pMeshContainer);
  EXPECT_EQ(ground->useCount, 2u);
  EXPECT_EQ(FieldFeatureMask, 0x3B000000u);
  EXPECT_EQ(MirrorState.normal.y, 1.0f);

  first->Release();
  EXPECT_NE(SubsetRecords(ground), nullptr);  // the second model still uses them
  EXPECT_EQ(ground->useCount, 1u);
  second->Release();
  // The object is looked up by its bare file name, though it was loaded by full path. Only the
  // second release drops the last use.
  EXPECT_EQ(D3D_FindObject("shared.x"), nullptr);
}

TEST_F(FieldMapTest, MirrorsOfReflectingSubsetsAreSetThenAveragedAndKeptWithoutAny) {
  SModelLoadContext context;
  context.reflectCount = 2;
  context.top = D3DXVECTOR3{4, 3, 8};  // sums of x and z, highest y
  context.bottom = D3DXVECTOR3{4, -1, 8};
  context.normalSum = D3DXVECTOR3{0, 2, 0};
  AddFieldLoadFeatures(context);
  // With two subsets x and z are halved, 4 to 2 and 8 to 4, while the height stays 3 because it is
  // an extreme and no sum.
  EXPECT_EQ(MirrorState.top, (D3DXVECTOR3{2, 3, 4}));
  EXPECT_EQ(MirrorState.bottom, (D3DXVECTOR3{2, -1, 4}));
  EXPECT_EQ(MirrorState.normal, (D3DXVECTOR3{0, 1, 0}));
  // The plane passes through the bottom height: 1 * -1 + d = 0 gives d = 1.
  EXPECT_FLOAT_EQ(MirrorState.plane.d, 1);  // y = -1

  SModelLoadContext other;
  other.reflectCount = 1;
  other.top = D3DXVECTOR3{6, 5, 0};
  other.bottom = D3DXVECTOR3{6, 1, 0};
  other.normalSum = D3DXVECTOR3{1, 0, 0};
  AddFieldLoadFeatures(other);
  // The mean of the stored mirror and the new one: (2 + 6) / 2, (3 + 5) / 2, (4 + 0) / 2.
  EXPECT_EQ(MirrorState.top, (D3DXVECTOR3{4, 4, 2}));
  EXPECT_EQ(MirrorState.bottom, (D3DXVECTOR3{4, 0, 2}));
  EXPECT_EQ(MirrorState.normal, (D3DXVECTOR3{0.5f, 0.5f, 0}));  // not normalised again

  // No reflecting subset means no division by the count and no averaging; averaging in the zeros
  // would have halved the top to (2, 2, 1).
  AddFieldLoadFeatures(SModelLoadContext{});
  EXPECT_EQ(MirrorState.top, (D3DXVECTOR3{4, 4, 2}));
  EXPECT_EQ(FieldFeatureMask, kFieldLoadFeatures);
}

// What the update callbacks were handed.
struct Updates {
  // Static because the callback is a plain function with no object to write to. The lists outlast
  // a test, so a test clears them before it counts calls.
  static inline std::vector<CFieldMap*> maps;
  static inline std::vector<double> steps;
  static int32_t Record(CModel*, D3DObjFrame*, D3DObjMeshContainer*, SSubsetDraw*, CFieldMap* map,
                        double step) {
    maps.push_back(map);
    steps.push_back(step);
    return 0;
  }
};

TEST_F(FieldMapTest, AdvancingFollowsTheClockFromItsStartAndNeverBackwards) {
  const std::string path = Write("one.x", ModelText(MeshFrame("One", {{0, 0, 0, 0}}, 1)));
  auto* model = new CModel;
  ASSERT_EQ(CModel::Load(model, path.c_str(), nullptr, false), S_OK);
  auto* c = static_cast<D3DObjMeshContainer*>(model->object->rootFrame->pMeshContainer);
  (*SubsetRecords(c))[0].update = Updates::Record;
  Updates::maps.clear();
  Updates::steps.clear();

  UpdateSceneModels(nullptr, 0.5);  // no field map: the callbacks get none
  ASSERT_EQ(Updates::maps.size(), 1u);
  EXPECT_EQ(Updates::maps[0], nullptr);
  EXPECT_DOUBLE_EQ(Updates::steps[0], 0.5);

  ModelClock = 5;
  model->flags |= CModel::kFollowsClock;
  model->rate = 2;
  model->time = 0;
  CModel::Advance(model, nullptr, 0.1);  // the whole elapsed clock as its first step
  // (5 - 0) * rate 2 = 10; the 0.1 passed in plays no part once the model follows the clock.
  EXPECT_DOUBLE_EQ(Updates::steps.back(), 10.0);
  EXPECT_DOUBLE_EQ(model->time, 5.0);
  ModelClock = 2;
  CModel::Advance(model, nullptr, 0.1);
  // The clock went back from 5 to 2, so the step is held at 0 instead of (2 - 5) * 2 = -6. The
  // model still takes over the new time, and its next step counts from 2.
  EXPECT_DOUBLE_EQ(Updates::steps.back(), 0.0);
  EXPECT_DOUBLE_EQ(model->time, 2.0);
  model->Release();
}

TEST_F(FieldMapTest, AModelFileThatDoesNotLoadLeavesTheMapWithoutAModelAndTheStateAlone) {
  auto* map = new CFieldMap;
  // Set after the map is made, since a first map clears the mask.
  FieldFeatureMask = 0x20;
  // The header is valid but the frame is never closed, so it is the parsing that fails and not the
  // opening of the file.
  const std::string path = Write("broken.x", "xof 0303txt 0032\nFrame {");
  // Must exist before the load to catch the line it logs.
  mesh_test::LogLines log;
  EXPECT_EQ(CFieldMap::Load(map, path.c_str(), nullptr, nullptr, false), nullptr);
  EXPECT_TRUE(log.Has("D3DObject::Load: "));
  EXPECT_EQ(map->model, nullptr);
  EXPECT_TRUE(ModelList.empty());
  EXPECT_EQ(FieldFeatureMask, 0x20u);
  map->Release();
}

}  // namespace
