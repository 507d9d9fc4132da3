// The menu tree's frame, timed with glFinish: advancing and drawing twenty menus in two groups
// (stencil layers: every menu drawn twice) against the same menus in one group (one plain pass).
// Prints both and the ratio it is judged by.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_device.h"
#include "media/device/d3d_application.h"
#include "menu2/appearance.h"
#include "menu2/draw_menus.h"
#include "menu2/menu_input.h"
#include "platform/d3d9/gl/gl_device.h"

namespace {

constexpr int kMenus = 20;
constexpr int kCells = 24;  // rectangles a menu draws: its back, cells and cursor
constexpr int kFrames = 200;

// A menu stand-in: a grid of half-transparent cells over an opaque back.
class Menu : public menu2::CWidget {
 public:
  explicit Menu(int index) : CWidget(static_cast<float>(40 + index * 40), 60.0f) {}
  void Draw() override {
    IDirect3DDevice9* device = TheD3DApplication->device;
    device->SetTexture(0, nullptr);
    device->SetFVF(menu2::kColourFvf);
    for (int cell = 0; cell < kCells; ++cell) {
      const float l = x + static_cast<float>(cell % 4) * 40,
                  t = y + static_cast<float>(cell / 4) * 60;
      const D3DCOLOR colour = cell == 0 ? 0xFF304060 : 0x80A0A0C0;
      const menu2::ColourVertex v[4] = {{l, t, 0, 1, colour},
                                        {l + 36, t, 0, 1, colour},
                                        {l + 36, t + 56, 0, 1, colour},
                                        {l, t + 56, 0, 1, colour}};
      device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(menu2::ColourVertex));
    }
  }
  uint32_t Input(const menu2::SInputEvent&, uint32_t flags) override { return flags; }
};

// The best of several runs of `kFrames` frames, in milliseconds a frame.
double TimeFrames(GlDevice* device) {
  menu2::CWidgets* root = menu2::GetMenuRoot();
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
      menu2::AdvanceMenus(root, 1.0 / 60);
      device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
      menu2::DrawMenus(root);
      menu2::StepMenuFrameCounter(root);
    }
    device->FlushBatch();
    glFinish();
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best * 1e3 / kFrames;
}

// Twenty menus; from `secondGroupFrom` on they open a group above the first ten.
double Measure(GlDevice* device, int secondGroupFrom) {
  std::vector<std::unique_ptr<Menu>> menus;
  for (int i = 0; i < kMenus; ++i) {
    menus.push_back(std::make_unique<Menu>(i));
    if (i == secondGroupFrom) menus.back()->NewTopGroup();
  }
  return TimeFrames(device);
}

}  // namespace

int main() {
  GlDevice* device = OpenBenchDevice(true);
  if (device == nullptr) return 1;
  const double plain = Measure(device, kMenus);
  const double layered = Measure(device, kMenus / 2);
  device->EndScene();
  std::printf("twenty menus, one group (plain pass): %.3f ms a frame\n", plain);
  std::printf("twenty menus, two groups (stencil layers): %.3f ms a frame\n", layered);
  std::printf("layered / plain: %.2fx (at most 2.2x)\n", layered / plain);
  D3D_DestroyApplication();
  return 0;
}
