// Model draw groups: the order of plain and sorted groups, the on-screen test of a model's sphere,
// a kind without subsets, a draw callback standing in for the default draw, the hierarchy walk, and
// the groups' pictures on the headless device.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/d3dx/d3dx_mesh.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/hierarchy_walk.h"
#include "scene/field/model_draw_groups.h"
#include "tests/scene/field_device_fixture.h"

namespace {

using field_test::FirstRecords;
using field_test::MeshFrame;
using field_test::Quad;

// The subsets the draw callbacks saw, in order, as (model, subset).
struct Drawn {
  // Static because the draw callback is a plain function without a user pointer. The list outlives
  // a test, so SetUp has to clear it.
  static inline std::vector<std::pair<CModel*, uint32_t>> order;
  // What the callback returns: non-zero replaces the default draw, zero lets it follow.
  static inline int32_t answer = 1;
  static int32_t Record(CModel* model, D3DObjFrame*, D3DObjMeshContainer*, SSubsetDraw* record) {
    order.emplace_back(model, record->index);
    return answer;
  }
};

// Loads small quad models whose subsets report to the callback, so a test can compare the order of
// draws without looking at pixels.
class DrawGroupsTest : public field_test::FieldDevice {
 protected:
  void SetUp() override {
    FieldDevice::SetUp();
    // A skip in the base set-up returns from that function alone, so it has to be asked for here
    // before the camera is placed.
    if (IsSkipped()) return;
    Drawn::order.clear();
    Drawn::answer = 1;
    PlaceCamera({0, 20, -20}, {0, 0, 0});
  }
  // A model of quads whose subsets all report to `Drawn`, with the given kinds and layers.
  CModel* Model(const std::string& name, const std::vector<Quad>& quads,
                const std::vector<std::pair<EMDLBLEND, int32_t>>& subsets) {
    // The frame is given as many subsets as there are kind and layer pairs, so that records[i]
    // exists for each pair in the loop.
    CModel* model = LoadModel(name, MeshFrame("F", quads, static_cast<uint32_t>(subsets.size())));
    std::vector<SSubsetDraw>& records = FirstRecords(model);
    for (size_t i = 0; i < subsets.size(); ++i) {
      records[i].blend = subsets[i].first;
      records[i].layer = subsets[i].second;
      records[i].draw = Drawn::Record;
    }
    // Has to follow the loop, since the kinds and layers were changed after the model was loaded.
    RebuildBlendLayers();
    return model;
  }
};

// Layer 0 holds a's subset 1 and b's subset 0, layer 1 holds a's subset 0. The expected order
// therefore splits model a: its second subset comes first and its first subset last.
TEST_F(DrawGroupsTest, PlainGroupsGoLayerByLayerThenModelByModelAndSkipKindsWithoutSubsets) {
  CModel* a =
      Model("a.x", {{-4, 0, 0, 0}, {-4, 0, 4, 1}}, {{MDLBLEND_COPY, 1}, {MDLBLEND_COPY, 0}});
  CModel* b = Model("b.x", {{4, 0, 0, 0}}, {{MDLBLEND_COPY, 0}});
  DrawBlendGroup(nullptr, 9, MDLBLEND_COPY, kAllLayers);
  const std::vector<std::pair<CModel*, uint32_t>> expected{{a, 1}, {b, 0}, {a, 0}};
  EXPECT_EQ(Drawn::order, expected);

  Drawn::order.clear();
  // A kind that no subset uses has -1 as its highest layer, so a loop from 0 up to it runs zero
  // times.
  EXPECT_EQ(MaxBlendLayer(MDLBLEND_ADD), -1);
  DrawBlendGroup(nullptr, 9, MDLBLEND_ADD, kAllLayers);
  DrawSortedBlendGroup(nullptr, 9, MDLBLEND_ADD, kAllLayers);
  DrawBlendGroup(nullptr, 2, MDLBLEND_COPY, kAllLayers);  // no subset has the poket flag
  EXPECT_TRUE(Drawn::order.empty());
}

// The camera looks from (0, 20, -20) at the origin, so x does not count towards depth. The quads
// at z = 6 lie 46 / sqrt(2), about 32.5, deep, and the one at z = -6 about 24. The models left and
// right tie and keep their loading order, although near was loaded before both.
TEST_F(DrawGroupsTest, SortedGroupsDrawFarthestFirstAndEqualDepthsInCollectionOrder) {
  CModel* near = Model("near.x", {{-2, 0, -6, 0}}, {{MDLBLEND_ALPHA, 0}});
  CModel* left = Model("left.x", {{-6, 0, 6, 0}}, {{MDLBLEND_ALPHA, 0}});
  CModel* right = Model("right.x", {{6, 0, 6, 0}, {0, 0, 6, 0}}, {{MDLBLEND_ALPHA, 0}});
  DrawSortedBlendGroup(nullptr, 9, MDLBLEND_ALPHA, kAllLayers);
  const std::vector<std::pair<CModel*, uint32_t>> expected{{left, 0}, {right, 0}, {near, 0}};
  EXPECT_EQ(Drawn::order, expected);
}

// The eye is at z = -1 looking along +z. The model aside is 11 ahead but 300 to the side, and
// behind lies 39 behind the eye; crossing is 1.5 ahead. The group draw has to leave out the same
// two models that IsModelOnScreen rejects.
TEST_F(DrawGroupsTest, ASphereCrossingTheNearPlaneIsOnScreenAndOneBesideTheViewIsNot) {
  PlaceCamera({0, 0, -1}, {0, 0, 10}, 1);
  CModel* crossing = Model("crossing.x", {{0, 0, 0.5f, 0}}, {{MDLBLEND_COPY, 0}});
  CModel* aside = Model("aside.x", {{300, 0, 10, 0}}, {{MDLBLEND_COPY, 0}});
  CModel* behind = Model("behind.x", {{0, 0, -40, 0}}, {{MDLBLEND_COPY, 0}});
  EXPECT_TRUE(IsModelOnScreen(crossing));
  EXPECT_FALSE(IsModelOnScreen(aside));
  EXPECT_FALSE(IsModelOnScreen(behind));
  DrawBlendGroup(nullptr, 9, MDLBLEND_COPY, 0);
  ASSERT_EQ(Drawn::order.size(), 1u);
  EXPECT_EQ(Drawn::order[0].first, crossing);
}

// The callback runs in both passes, 2 subsets each, hence 4 entries. The default draw runs in the
// second pass alone, where the answer is 0, hence 2.
TEST_F(DrawGroupsTest, ACallbackThatAnswersNonZeroStandsInForTheDefaultDraw) {
  Model("one.x", {{0, 0, 0, 0}, {2, 0, 0, 1}}, {{MDLBLEND_COPY, 0}, {MDLBLEND_COPY, 0}});
  int subsetsDrawn = 0;
  // The hook captures a local by reference, so it is taken out again before the test returns.
  D3DXSetSubsetDrawHookForTest([&](const D3DXSubsetDraw&) {
    ++subsetsDrawn;
    return S_OK;
  });
  DrawBlendGroup(nullptr, 9, MDLBLEND_COPY, kAllLayers);
  EXPECT_EQ(subsetsDrawn, 0);
  Drawn::answer = 0;
  DrawBlendGroup(nullptr, 9, MDLBLEND_COPY, kAllLayers);
  D3DXSetSubsetDrawHookForTest(nullptr);
  EXPECT_EQ(subsetsDrawn, 2);
  EXPECT_EQ(Drawn::order.size(), 4u);
}

// What the walk visited, as letters: f frame, c container, r record.
struct Walked {
  static inline std::string seen;
  static inline int32_t atFrame = 1, atContainer = 1, atRecord = 1;
  static int32_t Visit(void*, D3DObjFrame*, D3DObjMeshContainer* c, SSubsetDraw* r, void*) {
    // The deepest pointer that is set tells the kind of visit, so the record is tested before the
    // container.
    seen += r != nullptr ? 'r' : c != nullptr ? 'c' : 'f';
    return r != nullptr ? atRecord : c != nullptr ? atContainer : atFrame;
  }
};

TEST_F(DrawGroupsTest, TheHierarchyWalkEndsAtZeroAndPassesOverAtNegativeResults) {
  std::string frames = MeshFrame("Top", {{0, 0, 0, 0}, {2, 0, 0, 1}}, 2);
  // Inserting before the last closing brace nests Child inside Top instead of placing it beside
  // it.
  frames.insert(frames.rfind('}'), MeshFrame("Child", {{0, 1, 0, 0}}, 1));
  CModel* model = LoadModel("walk.x", frames);
  struct Case {
    int32_t frame, container, record;
    const char* seen;
    int32_t result;
  };
  // A negative answer skips what lies below: -2 at a container passes over its records, -1 at a
  // frame passes over its container, yet the child frame is still visited. The result is the
  // answer without its sign, so -3 gives 3. Zero at the first record ends the whole walk, and
  // Child is not reached.
  for (const Case& c : {Case{1, 1, -3, "fcrrfcr", 3}, Case{1, -2, 1, "fcfc", 2},
                        Case{-1, 1, 1, "ff", 1}, Case{1, 1, 0, "fcr", 0}}) {
    Walked::seen.clear();
    Walked::atFrame = c.frame;
    Walked::atContainer = c.container;
    Walked::atRecord = c.record;
    EXPECT_EQ(WalkHierarchy(model, model->object->rootFrame, Walked::Visit, nullptr), c.result);
    EXPECT_EQ(Walked::seen, c.seen);
  }
}

}  // namespace
