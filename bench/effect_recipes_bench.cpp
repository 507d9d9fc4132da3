// The shared effect recipes: 200 smoke particles, 200 fire balls and 200 band rings a frame made
// through the smoke recipe, the billboard builder and the band-ring recipe, against the same
// spawn records, tracks and ring models handed to the engine directly, each frame's pieces
// deleted again; both with the sample's effect pictures loaded once. Prints both times and the
// ratio it is judged by (recipes / direct, at most 1.2 wanted).
#include <cmath>
#include <cstdio>
#include <numbers>

#include "bench/bench_device.h"
#include "bench/best_ratio.h"
#include "bench/meadow_bench.h"
#include "core/random.h"
#include "efEffect/band_rings.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/smoke_particles.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/effect_texture.h"
#include "scene/effects/vertex_manager.h"

namespace {

constexpr int kEach = 200;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr uint32_t kSmoke = 0xA0C85032, kBall = 0xC8F0321F;

D3DXVECTOR3 Spot(int i) { return {float(i % 20) - 10, 0, float(i / 20) - 5}; }

size_t RecipeFrame() {
  for (int i = 0; i < kEach; ++i) {
    const D3DXVECTOR3 at = Spot(i);
    SpawnSmokeParticle(at, 1, kSmoke, nullptr, false, 5, 2, 0.6, 0);
    const double life = (0.9 + 0.2 * RandomDouble01()) * 1.4;
    const float half = (0.75f + 0.5f * RandomFloat()) * 0.45f;
    const float th = kTwoPi * RandomFloat();
    BillboardBuilder(3, life)
        .at(at)
        .size(half)
        .colour(kBall)
        .texture("ball_03")
        .hop({std::cos(th) * 9, 9, std::sin(th) * 9}, t_lerp)
        .fade(0.1f, 0.9f)
        .spawn();
    BandRing(2, 0.7, {24, 1.3f, 1.0f, 4, kSmoke, 0.625f, 0.15707963f})
        .at(at)
        .scale(0.78f, 1.5f, 0.78f)
        .scale_to(2.6f, 0.75f, 2.6f, t_lerp)
        .fade(0.2f, 0.6f, t_pow2)
        .depth_test(false)
        .spawn();
  }
  ClearAllEffects();
  return 1;
}

// A billboard handed to its manager, then textured and given its tracks.
template <typename SetUp>
void Direct(const BillboardSpawn& spawn, double life, int32_t layer, const char* texture,
            SetUp setUp) {
  auto* b = new CBillboard(spawn, life, layer);
  if (CVertexMgr::AddBillboard(b) == nullptr) return;
  LoadEffectTexture(texture, &b->texture);
  setUp(*b);
}

size_t DirectFrame() {
  for (int i = 0; i < kEach; ++i) {
    const D3DXVECTOR3 at = Spot(i);
    BillboardSpawn smoke;
    std::copy_n(&at.x, 3, smoke.position);
    const float s0 = (0.4f + 0.2f * RandomFloatClosed());
    smoke.halfSize[0] = smoke.halfSize[1] = s0;
    smoke.angle = kTwoPi * RandomFloatClosed();
    smoke.color = kSmoke;
    const float th = kTwoPi * RandomFloat();
    const float k = 5 * RandomFloatClosed();
    const float m = -1.3f - 0.3f * RandomFloatClosed();
    const float lift = 5 + 3 * RandomFloatClosed();
    Direct(smoke, 0.6, 2, "smoke_00", [&](CBillboard& b) {
      const float v[3] = {std::cos(th) * k / 0.6f, 1 / 0.6f, std::sin(th) * k / 0.6f};
      b.zTest = 0;
      b.positionTrack = {BallisticVec3,
                         {t_lerp},
                         {v[0], v[1], v[2]},
                         {v[0] * m / 0.6f, lift / 0.36f, v[2] * m / 0.6f}};
      b.sizeTrack = {LerpVec2, {t_lerp}, {2.4f * s0, 2.4f * s0}, {}};
      b.alphaTrack = {EnvelopeFloat, {t_lerp}, {0.2f}, {0.6f}};
    });
    BillboardSpawn ball;
    std::copy_n(&at.x, 3, ball.position);
    const double life = (0.9 + 0.2 * RandomDouble01()) * 1.4;
    ball.halfSize[0] = ball.halfSize[1] = (0.75f + 0.5f * RandomFloat()) * 0.45f;
    ball.color = kBall;
    const float turn = kTwoPi * RandomFloat();
    Direct(ball, life, 3, "ball_03", [&](CBillboard& b) {
      b.positionTrack = {HopVec3, {t_lerp}, {std::cos(turn) * 9, 9, std::sin(turn) * 9}, {}};
      b.alphaTrack = {EnvelopeFloat, {t_lerp}, {0.1f}, {0.9f}};
    });
    EffectModelSpawn band;
    std::copy_n(&at.x, 3, band.position);
    band.scale[0] = band.scale[2] = 0.78f;
    band.scale[1] = 1.5f;
    band.angle = kTwoPi * RandomFloatClosed();
    band.firstRowColor = kSmoke & 0x00FFFFFF;
    band.lastRowColor = 0x64C85032;
    band.uvRect[2] = 4;
    auto* ring = new CEffectModel(band, 0.7, 2);
    if (!ring->model.BuildRing(24, 1.3f, 1.0f) || !ring->model.FadeAlphaRows(0, 0x64, t_lerp)) {
      delete ring;
      continue;
    }
    LoadEffectTexture("effect09", &ring->texture);
    ring->zTest = 0;
    ring->alphaCurve = t_lerp;
    ring->scaleTrack = {LerpVec3, {t_lerp}, {2.6f, 0.75f, 2.6f}, {}};
    ring->angleTrack = {LerpFloat, {t_lerp}, {band.angle + 0.15707963f}, {}};
    ring->alphaFactorTrack = {EnvelopeFloat, {t_pow2}, {0.2f}, {0.6f}};
  }
  ClearAllEffects();
  return 1;
}

}  // namespace

int main() {
  if (OpenBenchDevice(false) == nullptr || !MountBenchSamplePack()) return 1;
  // One count of each picture held for the whole run, so that no frame decodes them again.
  D3DTexture* pictures[3] = {};
  LoadEffectTexture("smoke_00", &pictures[0]);
  LoadEffectTexture("ball_03", &pictures[1]);
  LoadEffectTexture("effect09", &pictures[2]);
  RecipeFrame();
  DirectFrame();
  const best_times_t best = BestTimes(RecipeFrame, DirectFrame, 100);
  std::printf(
      "%d smoke particles, fire balls and band rings each through the recipes: %.3f ms a frame; "
      "the same records handed to the engine directly: %.3f ms; ratio %.2f (at most 1.2 wanted)\n",
      kEach, best.a * 1e3, best.b * 1e3, best.ratio());
  for (D3DTexture*& picture : pictures) ReleaseTextureHandle(&picture);
  D3D_DestroyApplication();
  return 0;
}
