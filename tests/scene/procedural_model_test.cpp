// Procedural models on a device that keeps its buffers in memory: the grid and its triangles, the
// ring and band shapes, row colours and alphas, resizing, the model task's life, animation,
// orientation and draw states, and the burst into triangle billboards.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "scene/effects/billboard_shapes.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/procedural_model.h"
#include "scene/effects/vertex_manager.h"
#include "tests/scene/model_device.h"

namespace effect_test {
namespace {

// Checks models and their tasks by reading the bytes they wrote into memory buffers and the states
// recorded at each draw. A model builds a grid of vertices and indices, and the shape and colour
// calls rewrite the vertices in place. A task wraps a model with a duration, tracks and draw
// states; tests either step it through UpdateEffects or set its local time and call Update(0).
// Vertices are stored row by row with one more per row than there are columns, which the vertex
// numbers in the tests rely on.
constexpr float kPi = std::numbers::pi_v<float>;

// Reads the bytes directly instead of locking, so looking at the vertices does not change the lock
// count. The cast holds because the fixture's device creates no other kind of vertex buffer. The
// pointer is good for as long as the model keeps that buffer.
const ModelVertex* Vertices(const C3DModel& model) {
  return reinterpret_cast<const ModelVertex*>(
      static_cast<MemoryVertexBuffer*>(model.buffers->vertices.buffer)->bytes.data());
}
const uint16_t* Indices(const C3DModel& model) {
  return reinterpret_cast<const uint16_t*>(
      static_cast<MemoryIndexBuffer*>(model.buffers->indices.buffer)->bytes.data());
}

void ExpectPoint(const ModelVertex& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

using ProceduralModel = ModelEngine;

TEST_F(ProceduralModel, GridHasTwoTrianglesPerCellInManagedBuffersLockedWithoutSystemLock) {
  C3DModel model;
  // One row of 4 cells has 2 * 5 = 10 vertices and 4 * 6 = 24 indices.
  ASSERT_TRUE(model.Create(1, 4));
  EXPECT_EQ(model.buffers->vertices.count, 10u);
  EXPECT_EQ(model.buffers->indices.count, 24u);
  EXPECT_EQ(model_->lastPool, D3DPOOL_MANAGED);
  EXPECT_EQ(static_cast<MemoryIndexBuffer*>(model.buffers->indices.buffer)->lastFlags,
            D3DLOCK_NOSYSLOCK);
  const uint16_t* index = Indices(model);
  // Cell 0 has corners 0 and 1 in the upper row and 5 and 6 in the lower one, split along the edge
  // from 1 to 5. The last cell, with corners 3, 4, 8 and 9, therefore ends with 4, 9, 8.
  const uint16_t expected[6] = {0, 1, 5, 1, 6, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(index[i], expected[i]) << i;
  EXPECT_EQ(index[23], 8) << "the last cell's last corner";
}

TEST_F(ProceduralModel, AGridBeyondSixteenBitIndicesIsRefusedAndDrawsNothing) {
  // The limit is 65536 vertices, whose highest index is 65535. 255 x 255 cells need 256 * 256 and
  // just fit, as do 2 * 32768; one more row or column does not. The huge sizes guard the
  // arithmetic: UINT32_MAX + 1 wraps to 0, and so does the index count of 65536 x 65536 in 32
  // bits.
  struct Case {
    uint32_t rows, columns;
    bool made;
  } cases[] = {{255, 255, true},  {256, 255, false},      {1, 32767, true},     {1, 32768, false},
               {300, 300, false}, {UINT32_MAX, 1, false}, {65536, 65536, false}};
  for (const Case& c : cases) {
    C3DModel model;
    EXPECT_EQ(model.Create(c.rows, c.columns), c.made) << c.rows << " x " << c.columns;
    if (c.made) continue;
    EXPECT_EQ(model.buffers, nullptr);
    // Drawing a model without buffers has to be harmless, since a caller may ignore the failed
    // Create.
    model.Draw();
    EXPECT_TRUE(model_->bufferDraws.empty());
  }
}

TEST_F(ProceduralModel, RefusedBuffersLeaveAModelThatDrawsNothing) {
  model_->refuseBuffers = true;
  C3DModel model;
  EXPECT_FALSE(model.BuildRing(8, 0.5f, 1));
  // Colour calls need vertices to write to, so they report failure too when the build was refused.
  EXPECT_FALSE(model.SetColor(0xFF00FF00));
  model.Draw();
  EXPECT_TRUE(model_->bufferDraws.empty());
}

TEST_F(ProceduralModel, BandRunsFromThePoleToTheEquator) {
  C3DModel model(0x80402010);
  // 4 columns and 2 rows give 5 vertices per row, so the last row starts at 10. The pole is a full
  // row of 5 vertices at one point, and vertex 11 has u = 1/4 and v = 2/2.
  ASSERT_TRUE(model.BuildBand(4, 2, 0, kPi / 2));
  const ModelVertex* v = Vertices(model);
  for (int k = 0; k <= 4; ++k) ExpectPoint(v[k], 0, 1, 0);
  ExpectPoint(v[10], 0, 0, 1);   // last row, column 0: phi = -pi/2
  ExpectPoint(v[11], -1, 0, 0);  // column 1: phi = 0
  EXPECT_FLOAT_EQ(v[11].u, 0.25f);
  EXPECT_FLOAT_EQ(v[11].v, 1.0f);
  EXPECT_EQ(v[7].diffuse, 0x80402010u);
}

TEST_F(ProceduralModel, RingHasItsInnerCircleOnTopAndItsOuterCircleBelow) {
  C3DModel model;
  // 17 vertices per circle: the inner one is 0 to 16, the outer one starts at 17. Vertex 4 is a
  // quarter turn on, at +x, and vertex 16 closes the circle with u = 1.
  ASSERT_TRUE(model.BuildRing(16, 0.5f, 1.0f));
  const ModelVertex* v = Vertices(model);
  ExpectPoint(v[0], 0, 1, -0.5f);
  ExpectPoint(v[17], 0, 0, -1);
  ExpectPoint(v[4], 0.5f, 1, 0);
  EXPECT_FLOAT_EQ(v[16].u, 1.0f);
  EXPECT_FLOAT_EQ(v[17].v, 1.0f);
}

TEST_F(ProceduralModel, RowColoursAndAlphasFadeAcrossTheRows) {
  C3DModel model;
  // 3 vertices per row, so 0, 3 and 6 start the rows and 8 is the last vertex.
  ASSERT_TRUE(model.BuildBand(2, 2, 0, kPi));
  const float a[4] = {1, 0, 0, 1}, b[4] = {0, 0, 1, 0};
  ASSERT_TRUE(model.FadeColorRows(t_lerp, a, b));
  const ModelVertex* v = Vertices(model);
  EXPECT_EQ(v[0].diffuse, 0xFFFF0000u);
  // Half of 255 is 127.5, which rounds up to 0x80 in alpha, red and blue.
  EXPECT_EQ(v[3].diffuse, 0x80800080u) << "half way, rounded";
  EXPECT_EQ(v[8].diffuse, 0x000000FFu);
  EXPECT_EQ(model.colour, 0xFFFF0000u);

  // The middle row shows that clamping comes after the fade: half way from 300 to -100 is 100,
  // while clamping the ends first would give about 127.
  ASSERT_TRUE(model.FadeAlphaRows(300, -100, t_lerp));
  EXPECT_EQ(v[0].diffuse >> 24, 255u) << "clamped";
  EXPECT_EQ(v[3].diffuse >> 24, 100u);
  EXPECT_EQ(v[6].diffuse >> 24, 0u);
  EXPECT_EQ(v[3].diffuse & 0xFFFFFF, 0x800080u) << "colour kept";

  ASSERT_TRUE(model.SetAlpha(999));
  EXPECT_EQ(v[8].diffuse, 0xFF0000FFu);
  EXPECT_EQ(model.colour, 0xFFFF0000u);
}

TEST_F(ProceduralModel, ResizeKeepsTheFirstElementsAndZeroReleases) {
  CBasicIndexBuffer buffer;
  ASSERT_TRUE(buffer.Resize(3));
  auto* first = static_cast<uint16_t*>(buffer.Lock());
  first[0] = 7, first[1] = 8, first[2] = 9;
  buffer.Unlock();
  ASSERT_TRUE(buffer.Resize(2));
  // The buffer is locked again because the earlier pointer belongs to memory that Resize may have
  // replaced.
  const auto* kept = static_cast<uint16_t*>(buffer.Lock());
  EXPECT_EQ(kept[0], 7);
  EXPECT_EQ(kept[1], 8);
  buffer.Unlock();
  // The new buffer has to be obtained before the old one is given up, so a refusal leaves count at
  // 2. Resize(0) succeeds even now, as it needs no new buffer.
  model_->refuseBuffers = true;
  EXPECT_FALSE(buffer.Resize(5));
  EXPECT_EQ(buffer.count, 2u) << "the old buffer stays";
  EXPECT_TRUE(buffer.Resize(0));
  EXPECT_EQ(buffer.buffer, nullptr);
}

EffectModelSpawn Spawn(uint32_t first, uint32_t last) {
  EffectModelSpawn s;
  s.firstRowColor = first;
  s.lastRowColor = last;
  return s;
}

TEST_F(ProceduralModel, TaskEndsAtItsDurationUnlessItsAfterLifeKeepsIt) {
  auto* plain = new CEffectModel(Spawn(~0u, ~0u), 0.5, 3);
  auto* kept = new CEffectModel(Spawn(~0u, ~0u), 0.5, 3);
  kept->afterLifeParameter = 2;
  // The test comes before the decrement, so a parameter of 2 answers yes at 0.5 and at 0.75,
  // leaving 0, and no at 1.0.
  kept->afterLife = [](CEffectModel* task) { return task->afterLifeParameter-- > 0; };
  UpdateEffects(0);  // the first update starts the clocks
  UpdateEffects(0.25);
  // Table entries minus free indices is the number of living effects.
  EXPECT_EQ(EffectTableCount() - FreeEffectIndexCount(), 2);
  UpdateEffects(0.25);  // local time 0.5: the duration is reached
  EXPECT_EQ(EffectTableCount() - FreeEffectIndexCount(), 1) << "the plain model ended";
  (void)plain;
  UpdateEffects(0.25);
  EXPECT_EQ(kept->afterLifeParameter, 0u);
  UpdateEffects(0.25);
  EXPECT_EQ(EffectTableCount() - FreeEffectIndexCount(), 0) << "kept twice, then ended";
}

TEST_F(ProceduralModel, LayerOneIsAppendedPastFreeIndices) {
  auto* first = new CEffectModel(Spawn(~0u, ~0u), 1, 3);
  auto* second = new CEffectModel(Spawn(~0u, ~0u), 1, 3);
  delete first;
  ASSERT_EQ(FreeEffectIndexCount(), 1);
  // The first two tasks hold indices 0 and 1, and deleting the first frees 0. Layer 1 still takes
  // 2, the next one at the end, while the layer 3 task after it picks up 0.
  auto* layerOne = new CEffectModel(Spawn(~0u, ~0u), 1, 1);
  EXPECT_EQ(layerOne->index, 2);
  auto* layerThree = new CEffectModel(Spawn(~0u, ~0u), 1, 3);
  EXPECT_EQ(layerThree->index, 0) << "other layers reuse the freed index";
  (void)second;
}

TEST_F(ProceduralModel, AlphaFactorFadesTheRowsFromTheStartAlphas) {
  auto* task = new CEffectModel(Spawn(0xFF102030, 0x80102030), 1, 3);
  ASSERT_TRUE(task->model.BuildRing(4, 0.5f, 1));
  // Both rows start with alpha 0xFF here, so the lower alpha found in the last row must come from
  // the task's own row colours.
  task->model.SetColor(0xFF102030);
  task->alphaFactorTrack = {LerpFloat, {t_none}, {0}, {}};  // 0.5 at half the duration
  // Setting the local time and updating by 0 evaluates the tracks at exactly this moment, without
  // the clock's first-update rule.
  task->localTime = 0.5;
  ASSERT_TRUE(task->Update(0));
  const ModelVertex* v = Vertices(task->model);
  // The factor is half way from 1 to 0. Half of 255 is cut to 127, or 0x7F, and half of 0x80 is
  // 0x40. Vertex 9 is the last of 2 rows of 5.
  EXPECT_EQ(v[0].diffuse, 0x7F102030u);
  EXPECT_EQ(v[9].diffuse, 0x40102030u);
  EXPECT_EQ(task->firstRowColor >> 24, 127u);
  EXPECT_EQ(task->lastRowColor >> 24, 64u);
}

TEST_F(ProceduralModel, ColoursTouchTheBufferOnlyWhenThePackedValuesChange) {
  auto* task = new CEffectModel(Spawn(0xFF000000, 0xFF000000), 1, 3);
  ASSERT_TRUE(task->model.BuildRing(4, 0.5f, 1));
  task->firstRowColorTrack = {LerpVec4, {t_none}, {1, 1, 1, 1}, {}};
  task->lastRowColorTrack = {LerpVec4, {t_none}, {1, 1, 1, 1}, {}};
  // Taken after the ring is built, so that the locks of the build are not counted.
  int locks = model_->locks;
  task->localTime = 0.5;
  task->Update(0);
  EXPECT_EQ(model_->locks, locks + 1) << "equal rows: one whole-buffer pass";
  EXPECT_EQ(Vertices(task->model)[9].diffuse, 0xFF7F7F7Fu);
  locks = model_->locks;
  task->Update(0);
  EXPECT_EQ(model_->locks, locks) << "unchanged: untouched";
  // Without its track the last row stays at the value of the previous update. At 0.75 the first
  // row is 191.25, cut to 0xBF, so the rows now differ.
  task->lastRowColorTrack = kNoMotion;
  task->localTime = 0.75;
  task->Update(0);
  EXPECT_EQ(Vertices(task->model)[0].diffuse, 0xFFBFBFBFu);
  EXPECT_EQ(Vertices(task->model)[9].diffuse, 0xFF7F7F7Fu) << "the still row keeps its colour";
}

TEST_F(ProceduralModel, OrientationScalesThenTurnsThenMoves) {
  EffectModelSpawn s = Spawn(~0u, ~0u);
  s.position[0] = 5, s.scale[0] = 2, s.scale[1] = 3, s.angle = kPi / 2;
  // A local object is enough here, as the test asks for its matrix and does not run it through the
  // table.
  CEffectModel task(s, 1, 3);
  task.axis[0] = 1, task.axis[1] = 0, task.axis[2] = 0;
  task.alignToAxis = 1;
  D3DXMATRIX world;
  task.ComputeOrientation(&world);
  // The point at height 1 is scaled to 3, laid along the x axis and then moved by 5, giving x = 8.
  // The quarter turn about that axis does not move a point lying on it.
  D3DXVECTOR3 up(0, 1, 0), out;
  D3DXVec3TransformCoord(&out, &up, &world);
  EXPECT_NEAR(out.x, 5 + 3, 1e-5f) << "the model's height lies along the axis";
  EXPECT_NEAR(out.y, 0, 1e-5f);
  task.alignToAxis = 0;  // a quarter turn about the x axis takes up to +z
  task.ComputeOrientation(&world);
  D3DXVec3TransformCoord(&out, &up, &world);
  EXPECT_NEAR(out.z, 3, 1e-5f);
  EXPECT_NEAR(out.x, 5, 1e-5f);
}

TEST_F(ProceduralModel, DrawSetsItsStatesForTheModelAndRestoresThem) {
  EffectModelSpawn s = Spawn(~0u, ~0u);
  // The rectangle is left, top, right, bottom. The texture matrix gets the sizes 2.25 - 0.25 = 2
  // and 1.5 - 0.5 = 1 as scale, and the left and top corner as offset in its third row, where a
  // two-component transform takes it from.
  s.uvRect[0] = 0.25f, s.uvRect[1] = 0.5f, s.uvRect[2] = 2.25f, s.uvRect[3] = 1.5f;
  auto* task = new CEffectModel(s, 1, 3);
  ASSERT_TRUE(task->model.BuildRing(8, 0.5f, 1));
  task->cullBackFaces = 1;
  task->zTest = 0;
  task->clipPlaneOn = 1;
  task->clipPlane[1] = 1, task->clipPlane[3] = -0.5f;
  task->addressMode = D3DTADDRESS_CLAMP;
  // Differs from the culling that the model sets itself, so a missing restore would be noticed.
  model_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  ASSERT_TRUE(task->Draw());
  ASSERT_EQ(model_->bufferDraws.size(), 1u);
  const BufferDraw& d = model_->bufferDraws[0];
  // 8 columns make 2 * 9 vertices and 8 * 2 triangles.
  EXPECT_EQ(d.vertexCount, 18u);
  EXPECT_EQ(d.primitiveCount, 16u);
  // Position, diffuse colour and one texture coordinate pair: 12 + 4 + 8 = 24 bytes, matching the
  // stride.
  EXPECT_EQ(d.fvf, 0x142u);
  EXPECT_EQ(model_->stride, 24u);
  EXPECT_EQ(d.lighting, 0u);
  EXPECT_EQ(d.cull, uint32_t(D3DCULL_CCW));
  EXPECT_EQ(d.zEnable, 0u);
  EXPECT_EQ(d.clipEnable, 1u);
  EXPECT_FLOAT_EQ(d.clipPlane[3], -0.5f);
  EXPECT_EQ(d.transformFlags, uint32_t(D3DTTFF_COUNT2));
  EXPECT_EQ(d.addressU, uint32_t(D3DTADDRESS_CLAMP));
  EXPECT_FLOAT_EQ(d.uv._11, 2);
  EXPECT_FLOAT_EQ(d.uv._22, 1);
  EXPECT_FLOAT_EQ(d.uv._31, 0.25f);
  EXPECT_FLOAT_EQ(d.uv._32, 0.5f);
  // These queries run after Draw has returned, unlike the recorded values above, which were taken
  // during the draw call.
  uint32_t value = 0;
  model_->states.GetRenderState(D3DRS_CLIPPLANEENABLE, &value);
  EXPECT_EQ(value, 0u);
  model_->states.GetRenderState(D3DRS_CULLMODE, &value);
  EXPECT_EQ(value, uint32_t(D3DCULL_CW)) << "cull mode restored";
  model_->states.GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, &value);
  EXPECT_EQ(value, uint32_t(D3DTTFF_DISABLE));
  model_->states.GetRenderState(D3DRS_LIGHTING, &value);
  EXPECT_EQ(value, 1u);
}

TEST_F(ProceduralModel, ShatterMakesOneTriangleBillboardPerTriangleAroundItsCorners) {
  C3DModel model(0xFF808080);
  // Equal radii make an upright wall of height 1, with 4 cells and so 8 triangles.
  ASSERT_TRUE(model.BuildRing(4, 1, 1));
  D3DXMATRIX lift;
  D3DXMatrixTranslation(&lift, 0, 10, 0);
  ASSERT_TRUE(model.Shatter("", 2, 3, &lift, nullptr, 1.0));
  CVertexMgr* manager = g_billboardManagers[3];
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->billboards.size(), 8u);
  auto* first = dynamic_cast<CTriangle*>(manager->billboards[0]);
  ASSERT_NE(first, nullptr);
  // Triangle 0, 1, 5: two corners on the top circle, one below.
  EXPECT_NEAR(first->start.position[1], 10 + 2.0f / 3, 1e-5f);
  // Corners are kept relative to the triangle's centre, so they add up to zero. The centre's
  // height is (1 + 1 + 0) / 3, plus the lift of 10.
  EXPECT_NEAR(first->corners[0][1] + first->corners[1][1] + first->corners[2][1], 0, 1e-5f);
  EXPECT_EQ(first->cornerColors[2], 0xFF808080u);
  // Duration and speed vary by up to 30 percent around the values passed in: 0.7 to 1.3 for 1.0,
  // and 1.4 to 2.6 for a speed of 2.
  EXPECT_GE(first->duration, 0.7);
  EXPECT_LE(first->duration, 1.3);
  // Away from the model's centre (0, 10.5, -0.2): column 4 repeats column 0.
  const D3DXVECTOR3 velocity(first->positionTrack.data1[0], first->positionTrack.data1[1],
                             first->positionTrack.data1[2]);
  // The triangle's centre is (1/3, 10 + 2/3, -2/3). The model's centre is the mean of its
  // vertices, and since the closing column counts -1 twice, its z is -1/5 and not 0.
  D3DXVECTOR3 away(1.0f / 3, 10 + 2.0f / 3 - 10.5f, -2.0f / 3 + 0.2f), across;
  const float speed = D3DXVec3Length(&velocity);
  EXPECT_GE(speed, 1.4f - 1e-5f);
  EXPECT_LE(speed, 2.6f + 1e-5f);
  // A zero cross product allows the opposite direction too, so the positive dot product is needed
  // to show that the triangle flies outwards.
  D3DXVec3Cross(&across, &velocity, &away);
  EXPECT_NEAR(D3DXVec3Length(&across), 0, 1e-4f);
  EXPECT_GT(D3DXVec3Dot(&velocity, &away), 0);
  EXPECT_EQ(first->positionTrack.argument.curve, t_sqrt);
  EXPECT_FLOAT_EQ(first->alphaTrack.data2[0], 0.7f);
}

}  // namespace
}  // namespace effect_test
