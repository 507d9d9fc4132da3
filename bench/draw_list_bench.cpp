// One frame's depth sort of 2,000 field drawables whose draw does nothing, against projecting the
// same 2,000 points in a bare array with one call and sorting them by depth. Both start from the
// order the last frame left. Prints the ratio it is judged by.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "battle/field/draw_list.h"
#include "bench/bench_device.h"
#include "bench/best_ratio.h"

namespace {

constexpr int kDrawables = 2000;

class idle_drawable_t : public orvane::field::drawable_t {
 public:
  void draw() override {}
  void draw_pass(int32_t, const bool&) override {}
};

struct BareSort {
  std::vector<D3DXVECTOR3> points;
  std::vector<D3DXVECTOR3> screen;
  D3DVIEWPORT9 viewport{};
  D3DXMATRIX projection, view, world;
  size_t operator()() {
    D3DXVec3ProjectArray(screen.data(), sizeof(D3DXVECTOR3), points.data(), sizeof(D3DXVECTOR3),
                         &viewport, &projection, &view, &world, kDrawables);
    std::sort(screen.begin(), screen.end(),
              [](const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.z > b.z; });
    return screen.size();
  }
};

}  // namespace

int main() {
  if (OpenBenchDevice(false) == nullptr) return 1;
  D3D_SetView({0, 80, -120}, {0, 0, 0}, {0, 1, 0});
  D3D_SetProjection(0.8f, 16.0f / 9.0f, 1, 2000);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  IDirect3DDevice9* device = TheD3DApplication->device;
  device->SetTransform(D3DTS_WORLD, &identity);

  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-200.0f, 200.0f);
  std::vector<std::unique_ptr<idle_drawable_t>> drawables;
  orvane::field::draw_list_t list;
  for (int i = 0; i < kDrawables; ++i) {
    drawables.push_back(std::make_unique<idle_drawable_t>());
    drawables.back()->position = {spread(random), 0, spread(random)};
    list.add(drawables.back().get());
  }
  list.sort_and_draw();

  BareSort bare;
  for (const auto& entry : list.entries) bare.points.push_back(entry.drawable->position);
  bare.screen.resize(kDrawables);
  device->GetViewport(&bare.viewport);
  device->GetTransform(D3DTS_PROJECTION, &bare.projection);
  device->GetTransform(D3DTS_VIEW, &bare.view);
  bare.world = identity;

  const auto frame = [&list] {
    list.sort_and_draw();
    return list.entries.size();
  };
  const best_times_t best = BestTimes(frame, bare, 2000);
  std::printf("sort_and_draw of %d drawables: %.1f us; bare project and sort: %.1f us\n",
              kDrawables, best.a * 1e6, best.b * 1e6);
  std::printf("draw list / bare array time: %.2f (goal 1.5 or less)\n", best.ratio());
  list.clear();
  D3D_DestroyApplication();
  return 0;
}
