// Drawing a grid menu, timed with glFinish: a 500-row menu scrolled to its middle against a 20-row
// menu of the same shown size, in the same run. Only the shown cells are drawn and the parts are
// placed only when marked, so the long menu costs what the short one does. Prints both and the
// ratio it is judged by.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/bench_device.h"
#include "core/path_table.h"
#include "media/device/d3d_application.h"
#include "media/fonts/fonts.h"
#include "menu2/draw_menus.h"
#include "menu2/menu2.h"
#include "platform/d3d9/gl/gl_device.h"

namespace {

constexpr int kFrames = 200;

// One run of `kFrames` frames, in milliseconds a frame.
double TimeFrames(GlDevice* device) {
  menu2::CWidgets* root = menu2::GetMenuRoot();
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
    menu2::DrawMenus(root);
    menu2::StepMenuFrameCounter(root);
  }
  device->FlushBatch();
  glFinish();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3 /
         kFrames;
}

// A menu of ten shown rows in two columns, scrolled to the middle of its rows.
std::shared_ptr<menu2::CMenu2> MakeMenu(int rows) {
  const auto menu = menu2::CMenu2::Create({100, 60}, {600, 240}, nullptr);
  menu->SetColumnCount(2);
  for (int column = 0; column < 2; ++column) {
    const menu2::CMenu2::ScopedColumn scope(*menu, column);
    for (int row = 0; row < rows; ++row) {
      char text[16];
      std::snprintf(text, sizeof text, "item %03d", row);  // the same glyph count in both menus
      menu->AddItem(menu2::CMenu2Item::Construct(text, menu2::kItemCentred));
    }
  }
  menu->SetCursor({0, rows / 2});
  menu->ScrollToCursor();
  return menu;
}

}  // namespace

int main() {
  // The interface pictures are looked for under the data folders (none are there: the parts draw
  // nothing and the cells are what is measured).
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  GlDevice* device = OpenBenchDevice(true);
  if (device == nullptr) return 1;
  auto shortMenu = MakeMenu(20);
  auto longMenu = MakeMenu(500);
  // The best of alternating runs, each menu shown alone; the first pair warms the glyph cache.
  double shortBest = 1e9, longBest = 1e9;
  for (int run = 0; run < 12; ++run) {
    shortMenu->shown = 1;
    longMenu->shown = 0;
    const double shortTime = TimeFrames(device);
    shortMenu->shown = 0;
    longMenu->shown = 1;
    const double longTime = TimeFrames(device);
    if (run == 0) continue;
    shortBest = std::min(shortBest, shortTime);
    longBest = std::min(longBest, longTime);
  }
  device->EndScene();
  shortMenu.reset();
  longMenu.reset();
  std::printf("20-row menu: %.3f ms a frame\n", shortBest);
  std::printf("500-row menu scrolled to its middle: %.3f ms a frame\n", longBest);
  std::printf("long / short: %.2fx (at most 1.1x)\n", longBest / shortBest);
  D3D_ReleaseAllFonts();
  D3D_DestroyApplication();
  return 0;
}
