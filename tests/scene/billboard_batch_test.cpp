// Billboards through their layer's manager on the recording device: batches, corners, colours,
// lifetimes, sprite frames and after-images.
#include <memory>

#include "media/device/d3d_texture.h"
#include "scene/effects/billboard.h"
#include "scene/effects/billboard_after_image.h"
#include "scene/effects/billboard_sprite.h"
#include "scene/effects/billboard_vertices.h"
#include "scene/effects/vertex_manager.h"
#include "tests/scene/effect_device_fixture.h"

namespace {

using effect_test::EffectEngine;

// Steps and draws billboards on a device that records draws instead of rendering, so batch sizes,
// corner positions and colours can be read back as numbers. A test hands billboards to their
// layer's manager, steps the effects once so that they can be drawn, draws the layer and inspects
// the records. Lifetime and after-image tests look at the manager's slots instead, where an ended
// billboard leaves a null entry.
constexpr int32_t kLayer = 3;

BillboardSpawn Spawn(float x = 0, float y = 0, float z = 0, uint32_t color = 0xFFFFFFFF) {
  BillboardSpawn s;
  s.position[0] = x, s.position[1] = y, s.position[2] = z;
  s.halfSize[0] = s.halfSize[1] = 1;
  s.color = color;
  return s;
}

// A record standing for a loaded texture; the billboard takes the count.
D3DTexture* FakeTexture() {
  auto* t = new D3DTexture();
  t->width = t->height = t->imageWidth = t->imageHeight = 64;
  return t;
}

class Billboards : public EffectEngine {
 protected:
  // Takes a further count for the billboard, so the caller still owns the one it came with and
  // must release it after the last billboard is added.
  CBillboard* Add(CBillboard* b, D3DTexture* texture = nullptr) {
    CVertexMgr::AddBillboard(b);
    if (texture != nullptr) texture->AddRef();
    b->texture = texture;
    return b;
  }
  void DrawLayer(int32_t layer = kLayer) {
    device_->draws.clear();
    DrawEffects(layer, 0xFFFFFFFF);
  }
};

TEST_F(Billboards, OneTextureIsDrawnInBatchesOfAtMost256Quads) {
  D3DTexture* texture = FakeTexture();
  for (int i = 0; i < 300; ++i) Add(new CBillboard(Spawn(), 1.0, kLayer), texture);
  texture->Release();
  UpdateEffects(0);
  DrawLayer();
  ASSERT_EQ(device_->draws.size(), 2u);
  // 300 quads split into 256 and 44, which at two triangles each gives 512 and 88 primitives.
  EXPECT_EQ(device_->draws[0].primitiveCount, 512u);
  EXPECT_EQ(device_->draws[1].primitiveCount, 88u);
  EXPECT_EQ(device_->draws[0].fvf, kScreenVertexFVF);
}

TEST_F(Billboards, EveryChangeOfTextureStartsADrawAndNothingIsSorted) {
  D3DTexture* a = FakeTexture();
  D3DTexture* b = FakeTexture();
  // Sorting by texture would join the two uses of the first texture and leave two draws instead of
  // three.
  for (D3DTexture* t : {a, b, a}) Add(new CBillboard(Spawn(), 1.0, kLayer), t);
  a->Release();
  b->Release();
  UpdateEffects(0);
  DrawLayer();
  EXPECT_EQ(device_->draws.size(), 3u);
}

TEST_F(Billboards, BillboardBehindTheCameraAddsNothingButStillEndsTheBatchBeforeIt) {
  D3DTexture* a = FakeTexture();
  Add(new CBillboard(Spawn(), 1.0, kLayer), a);
  Add(new CBillboard(Spawn(0, 0, -20), 1.0, kLayer));  // behind the eye, untextured
  Add(new CBillboard(Spawn(), 1.0, kLayer), a);
  a->Release();
  UpdateEffects(0);
  DrawLayer();
  // The hidden billboard has no texture, so the texture changes twice around it and the visible
  // quads cannot share a draw: two draws of 4 vertices, not one of 8.
  ASSERT_EQ(device_->draws.size(), 2u);
  EXPECT_EQ(device_->draws[0].vertexCount, 4u);
  EXPECT_EQ(device_->draws[1].vertexCount, 4u);
}

TEST_F(Billboards, PivotPlacesThePositionInsideTheQuad) {
  BillboardSpawn s = Spawn();
  s.pivot[0] = -1, s.pivot[1] = 1;
  Add(new CBillboard(s, 1.0, kLayer));
  UpdateEffects(0);
  DrawLayer();
  ASSERT_EQ(device_->draws.size(), 1u);
  ProjectedPoint p;
  ASSERT_TRUE(ProjectEffectPoint(D3DXVECTOR3(0, 0, 0), &p));
  const auto& bottomLeft = device_->draws[0].At<ScreenVertex>(2);
  const auto& topRight = device_->draws[0].At<ScreenVertex>(1);
  EXPECT_FLOAT_EQ(bottomLeft.x, p.x);
  EXPECT_FLOAT_EQ(bottomLeft.y, p.y);
  EXPECT_GT(topRight.x, p.x);
  // Screen y grows downward, so the higher point has the smaller y.
  EXPECT_LT(topRight.y, p.y);
}

TEST_F(Billboards, LayerFourPremultipliesItsColours) {
  Add(new CBillboard(Spawn(0, 0, 0, 0x80FF8000), 1.0, 4));
  UpdateEffects(0);
  DrawLayer(4);
  ASSERT_EQ(device_->draws.size(), 1u);
  // Alpha 0x80 is 128 of 255: red 255 becomes 128 (0x80), green 128 becomes 64 (0x40), blue stays
  // 0 and alpha itself is kept.
  EXPECT_EQ(device_->draws[0].At<ScreenVertex>(0).diffuse, 0x80804000u);
}

// An alpha track that runs until its own fade is done, a second after the lifetime.
bool FadeForASecond(float* current, const float*, double t, double T, const MotionArgument&,
                    const float*, const float*) {
  *current = 0.5f;
  return t < T + 1;
}

// The first steps bring the time to 0, 0.2 and 0.3, so the plain billboard passes its 0.25 in the
// third. The fading one goes on until its track reports the end: nine more steps reach 1.2, still
// under 1.25, and the tenth reaches 1.3.
TEST_F(Billboards, LifetimeEndsTheBillboardUnlessATrackKeepsRunning) {
  CBillboard* plain = Add(new CBillboard(Spawn(), 0.25, kLayer));
  CBillboard* fading = Add(new CBillboard(Spawn(), 0.25, kLayer));
  fading->alphaTrack.function = FadeForASecond;
  fading->evaluatorBits = 1u << 6;
  CVertexMgr* manager = g_billboardManagers[kLayer];
  UpdateEffects(0);
  UpdateEffects(0.2);
  EXPECT_EQ(manager->billboards[0], plain);
  UpdateEffects(0.1);
  EXPECT_EQ(manager->billboards[0], nullptr) << "ended at the first step past its lifetime";
  EXPECT_EQ(manager->billboards[1], fading);
  EXPECT_EQ(fading->color >> 24, 127u);
  for (int i = 0; i < 9; ++i) UpdateEffects(0.1);
  EXPECT_EQ(manager->billboards[1], fading);
  UpdateEffects(0.1);
  // Asked of the global entry, since the local pointer must not be used once the manager has
  // ended.
  EXPECT_EQ(g_billboardManagers[kLayer], nullptr) << "the manager ends with its last billboard";
}

TEST_F(Billboards, StayBitKeepsTheMarkerUntilItIsRemoved) {
  CBillboard* marker = Add(new CBillboard(Spawn(), 0.1, kLayer));
  marker->evaluatorBits = kStayAfterLifetime;
  g_markerBillboard = marker;
  // Five steps reach 0.5, well past the lifetime of 0.1, so it is the stay bit that keeps the
  // marker.
  for (int i = 0; i < 5; ++i) UpdateEffects(0.1);
  EXPECT_TRUE(IsMarkerBillboardAlive());
  CVertexMgr::RemoveBillboard(g_billboardManagers[kLayer], marker);
  EXPECT_FALSE(IsMarkerBillboardAlive());
  g_markerBillboard = nullptr;
}

TEST_F(Billboards, SpriteSheetShowsItsFramesAndWrapsAfterThePeriod) {
  SpriteSheet sheet;
  sheet.endMode = 1;
  sheet.period = 1;
  sheet.cellWidth = sheet.cellHeight = 0.25f;
  sheet.columns = 4;
  sheet.frameCount = 8;
  struct Case {
    double time;
    int frame;
  };
  for (const Case c : {Case{0.05, 0}, Case{0.99, 7}, Case{1.5, 3}}) {
    float cell[4];
    ASSERT_TRUE(GetSpriteCell(sheet, c.time, cell));
    // Frames fill a row of four before the next row starts: frame 7 is column 3 of row 1, so its
    // cell begins at 0.75, 0.25.
    EXPECT_FLOAT_EQ(cell[0], 0.25f * float(c.frame % 4)) << "time " << c.time;
    EXPECT_FLOAT_EQ(cell[1], 0.25f * float(c.frame / 4)) << "time " << c.time;
  }
}

TEST_F(Billboards, SpriteSheetWithoutFramesOrColumnsAddsNoVertices) {
  for (const auto& [frames, columns] : {std::pair{0u, 4}, std::pair{8u, 0}}) {
    SpriteSheet sheet;
    sheet.frameCount = frames;
    sheet.columns = columns;
    sheet.cellWidth = sheet.cellHeight = 0.25f;
    float cell[4];
    EXPECT_FALSE(GetSpriteCell(sheet, 0.5, cell));
    Add(new CBBSprite(kLayer, sheet, 1.0, Spawn()));
  }
  UpdateEffects(0);
  UpdateEffects(0.5);
  DrawLayer();
  EXPECT_TRUE(device_->draws.empty());
}

// A step of 0.25 spans two whole intervals of 0.1, yet each step adds a single copy. Copies live
// for 1.0 and the test runs for 0.85, so none ends and the live count is the mover plus one per
// step.
TEST_F(Billboards, AfterImageBillboardLeavesAtMostOneCopyPerStep) {
  auto* moving = new CBBAfter(Spawn(), 2.0, kLayer);
  moving->afterImageInterval = 0.1;
  moving->afterImageLifetime = 1.0;
  moving->positionTrack.function = DriftVec3;
  moving->positionTrack.data1[0] = 1;
  Add(moving, FakeTexture());
  moving->texture->Release();  // the billboard's count stays
  CVertexMgr* manager = g_billboardManagers[kLayer];
  UpdateEffects(0);
  UpdateEffects(0);
  for (int step = 1; step <= 3; ++step) {
    UpdateEffects(0.25);
    // Ended billboards keep their slot in the list, so the free slots are taken off to count the
    // live ones.
    const size_t live = manager->billboards.size() - manager->freeIndices.size();
    EXPECT_EQ(live, static_cast<size_t>(1 + step)) << "step " << step;
  }
  CBillboard* copy = manager->billboards[1];
  EXPECT_EQ(copy->texture, moving->texture);
  EXPECT_EQ(copy->texture->count, 4) << "the mover and three copies";
  const float where = copy->position[0];
  UpdateEffects(0.1);
  EXPECT_EQ(copy->position[0], where) << "a copy stays where it was left";
}

}  // namespace
