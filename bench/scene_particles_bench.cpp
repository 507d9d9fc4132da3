// Scene particles: streaks of the scenario's particle layer at a high rate, spawned, advanced and
// drawn per frame at 1024 x 576, against as many billboards updated and drawn per frame by their
// layer's manager in the same run; both timed with glFinish. Prints the quads drawn per second of
// each and the ratio it is judged by (particle quads per second / billboards per second, at least
// 0.8 wanted).
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>

#include "bench/bench_device.h"
#include "bench/best_ratio.h"
#include "media/device/d3d_texture.h"
#include "scene/effects/billboard.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/scene_particles.h"
#include "scene/effects/vertex_manager.h"

namespace {

constexpr int32_t kLayer = 3;
constexpr uint32_t kScenarioGroup = 0x80000000u;
constexpr uint32_t kBattleGroup = 1;
constexpr double kStep = 1.0 / 60;

// Streaks falling for about a second at 9,000 a second.
void StartStreaks() {
  SetSceneInfo(3, 1, 4, 45, "*");
  SetSceneArea(20, 20, -20);
  StartSceneManager(true);
}

// A billboard of the battle group for every particle drawn, where the particle is now, of its size
// and colour: the same quads on the screen, drifting slowly down.
void CopyParticles() {
  uint8_t vertices[4 * 32];
  for (const auto& p : g_sceneManager->particles) {
    if ((p->flags & kBillboardHeld) == 0 || p->BuildVertices(vertices) != 4) continue;
    BillboardSpawn now = p->start;
    std::copy_n(p->position, 3, now.position);
    auto* b = new CBillboard(now, 1e9, kLayer);
    b->positionTrack.function = DriftVec3;
    b->positionTrack.data1[1] = -0.1f;
    CVertexMgr::AddBillboard(b);
  }
}

GlDevice* g_device = nullptr;

size_t Frame(uint32_t group) {
  g_effectPauseMask = group;
  UpdateEffects(kStep);
  DrawEffects(kLayer, group);
  g_device->FlushBatch();  // the device holds back its last draws until a flush
  glFinish();
  return 1;
}

// The particles drawn in the last frame: alive and in front of the camera.
int DrawnParticles() {
  int drawn = 0;
  uint8_t vertices[4 * 32];
  for (const auto& b : g_sceneManager->particles)
    if ((b->flags & kBillboardHeld) != 0 && b->BuildVertices(vertices) == 4) ++drawn;
  return drawn;
}

}  // namespace

int main() {
  GlDevice* device = g_device = OpenBenchDevice(true);
  if (device == nullptr) return 1;
  SetFrontCamera(device, D3DBLEND_ONE);
  StartStreaks();
  for (int i = 0; i < 120; ++i) Frame(kScenarioGroup);  // to the steady state and its camera
  const int particles = DrawnParticles();
  CopyParticles();
  Frame(kBattleGroup);
  Frame(kBattleGroup);
  const best_times_t best =
      BestTimes([] { return Frame(kScenarioGroup); }, [] { return Frame(kBattleGroup); }, 60);
  const double particleRate = particles / best.a, billboardRate = particles / best.b;
  std::printf(
      "%d scene particles drawn of %zu held: %.3f ms a frame (%.0f quads/s); as many billboards "
      "through their manager: %.3f ms (%.0f quads/s); ratio %.2f (at least 0.8 wanted)\n",
      particles, g_sceneManager->particles.size(), best.a * 1e3, particleRate, best.b * 1e3,
      billboardRate, particleRate / billboardRate);
  ClearAllEffects();
  D3D_DestroyApplication();
  return 0;
}
