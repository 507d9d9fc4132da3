// What the benches of the game screens share: the device over the sample pack, the process "Script"
// that a dialog expects below it, showing only some widgets of the tree, the best times of frames
// drawn through either of two sets of widgets, and the closing steps.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_device.h"
#include "bench/best_ratio.h"
#include "core/canvas.h"
#include "core/pack.h"
#include "core/process.h"
#include "gamedata/install_game_database.h"
#include "gamedata/player/user.h"
#include "media/fonts/fonts.h"
#include "media/graphic/texture_family.h"
#include "menu2/draw_menus.h"
#include "platform/fs/paths.h"

class script_stand_in_t : public CProcess {
 public:
  script_stand_in_t() : CProcess("Script") {}
};

// Every widget of the tree but the kept ones is hidden.
inline void ShowOnly(menu2::CWidgets* root, const std::vector<menu2::CWidget*>& kept) {
  std::vector<menu2::CWidget*> others;
  root->Walk(false, [&](menu2::CWidget* widget) {
    if (std::find(kept.begin(), kept.end(), widget) == kept.end()) others.push_back(widget);
    return false;
  });
  for (menu2::CWidget* widget : others) widget->shown = 0;
}

// The device and the sample pack with its tables, the canvas at scale 1 over the whole back buffer;
// null (with the reason printed) when either is missing.
inline GlDevice* OpenMenuBench(const char* sample_pack) {
  GlDevice* device = OpenBenchDevice(true);
  if (device == nullptr) return nullptr;
  if (MountPacks(platform::ToGamePath(sample_pack).c_str()) != 1) {
    std::printf("no sample pack\n");
    return nullptr;
  }
  ThePack().JoinMergeThreads();
  InstallGameDatabaseServices();
  CanvasScale = 1.0;
  LetterboxRect = {0, 0, 1024, 576};
  return device;
}

// The frames drawn through the tree, each on a cleared back buffer, until they are really drawn.
inline void DrawMenuFrames(GlDevice* device, menu2::CWidgets* root, int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
    menu2::DrawMenus(root);
    menu2::StepMenuFrameCounter(root);
  }
  FinishBenchDrawing();
}

// The best times of rounds of frames with only the first set of widgets shown, and with only the
// second.
inline best_times_t CompareMenuDraws(GlDevice* device, menu2::CWidgets* root,
                                     const std::vector<menu2::CWidget*>& first,
                                     const std::vector<menu2::CWidget*>& second, int frames,
                                     int rounds) {
  const auto round = [&](const std::vector<menu2::CWidget*>& shown,
                         const std::vector<menu2::CWidget*>& hidden) {
    for (menu2::CWidget* widget : shown) widget->shown = 1;
    for (menu2::CWidget* widget : hidden) widget->shown = 0;
    DrawMenuFrames(device, root, frames);
    return 0;
  };
  return BestTimes([&] { return round(first, second); }, [&] { return round(second, first); },
                   rounds);
}

// The screen's processes and the player data go, then the cached pictures before the device that
// made them, the fonts, the device and the sample pack.
inline void CloseMenuBench(GlDevice* device) {
  ReleaseAllProcesses();
  orvane::usual::clear_users();
  orvane::graphic::texture_cache().release_unused();
  device->EndScene();
  D3D_ReleaseAllFonts();
  D3D_DestroyApplication();
  ThePack().UnmountAll();
  CloseMountEvents();
}
