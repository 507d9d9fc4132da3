// The player's interactive step in the sample garden with 60 placed objects (a floor of 40 tiles,
// two rows of plants) and the placement grid shown for a plant: the step and the placement
// cursor's draws sent to the device, as a share of a 60 Hz frame (goal 0.5 %). The rasterizer's
// fill of the cursor's quads is waited for outside it and reported beside: on the software
// rasterizer it is most of the finished frame, and a graphics card does it in a fraction.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>

#include "bench/bench_device.h"
#include "bench/best_ratio.h"
#include "core/canvas.h"
#include "core/log.h"
#include "core/pack.h"
#include "core/path_table.h"
#include "core/process.h"
#include "gamedata/guild_tables.h"
#include "guild/guild_process.h"
#include "guild/housing_geometry.h"
#include "guild/housing_maps.h"
#include "guild/housing_placement.h"
#include "guild/placement_cursor.h"
#include "guild/schedule.h"
#include "media/input/input.h"
#include "platform/dinput/input_feed.h"
#include "platform/fs/paths.h"
#include "tests/media/input/sdl_input_events.h"

namespace {

using namespace pellix;

constexpr int32_t kTile = 36, kPlant = 37, kHeldPlant = 39;
constexpr int32_t kGarden = 2;
constexpr double kFrame = 1.0 / 60;

// The garden with its floor tiled and its two far rows planted; the number of placed objects, 0
// when the garden could not be built.
size_t FurnishGarden(CGuild*& scene) {
  LogEnabled = 0;
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  MountPacks(platform::ToGamePath(CORVALIS_SAMPLE_PACK).c_str());
  ThePack().JoinMergeThreads();
  orvane::reload_guild_tables();
  new CProcess("Script");  // the stack holds it
  if (!CreateGuildProcess()) return 0;
  scene = GuildProcessSlot()->scene.get();
  if (!scene->Build(10, kGarden, 1, false)) return 0;
  MapDefinition& garden = *scene->housingMap;
  FillMap(kTile, garden, 0);
  for (int32_t row = 3; row <= 4; ++row) {
    for (int32_t col = 0; col < garden.width; ++col) CreateObjData(garden, kPlant, col, row, 0);
  }
  // Rebuilt with what is placed, the player on the first row, facing the plants.
  if (!CreateGuildProcess()) return 0;
  scene = GuildProcessSlot()->scene.get();
  if (!scene->Build(10, kGarden, 1, false) || !BeginGuild()) return 0;
  const std::shared_ptr<CObject> player = scene->player.lock();
  if (player == nullptr) return 0;
  RemoveSchedule(*player);
  player->SetPosV(CellCenter(*scene->housingMap, {4, 1}));
  player->SetDirID(4);
  scene->heldItem = kHeldPlant;
  scene->placementGrid = true;
  return GetMapObjects(0).size();
}

}  // namespace

int main() {
  GlDevice* device = OpenBenchDevice(true);
  if (device == nullptr) return 1;
  LetterboxRect = {0, 0, 1024, 576};
  CanvasScale = 1.0;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ResetInputFeed();
  SetInputWindow(reinterpret_cast<HWND>(0x5678));
  if (DIApplication::Create(nullptr) != S_OK || TheDIApplication->SetMouseDevice() != S_OK ||
      TheDIApplication->SetKeyboardDevice() != S_OK) {
    std::printf("no input devices\n");
    return 1;
  }
  CGuild* scene = nullptr;
  const size_t placed = FurnishGarden(scene);
  if (placed == 0) {
    std::printf("the garden could not be built\n");
    return 1;
  }
  PlaceInFront spot;
  const bool marked =
      FindPlaceInFront(*scene->player.lock(), kHeldPlant, *scene->housingMap, &spot);
  // The pointer over the floor before the player: every step picks the cell under it.
  input_events::MoveTo(512, 330);
  scene->Update(kFrame);
  scene->Draw();
  device->FlushBatch();

  double clock = 0;
  const auto interact = [&] {
    clock += kFrame;
    TheDIApplication->inputClock = clock;
    TheDIApplication->Poll();
    scene->Interact(kFrame);
    return size_t{1};
  };
  // The control's own work: the step, and the cursor's draws made and sent to the device.
  const auto issue = [&] {
    interact();
    DrawPlacementCursor(*scene);
    device->FlushBatch();
    return size_t{1};
  };
  // The same until the rasterizer has filled the cursor's quads.
  const auto finish = [&] {
    issue();
    glFinish();
    return size_t{1};
  };
  double own = 1e9, whole = 1e9, step = 1e9;
  for (int round = 0; round < 300; ++round) {
    own = std::min(own, SecondsOf(issue));
    glFinish();  // the fill of the draws sent, outside the timed part
    whole = std::min(whole, SecondsOf(finish));
    step = std::min(step, SecondsOf(interact));
  }
  std::printf("placed objects: %zu; the cursor marks a spot: %s\n", placed, marked ? "yes" : "no");
  std::printf("the step alone: %.1f us; with the cursor drawn and its quads filled: %.1f us\n",
              step * 1e6, whole * 1e6);
  std::printf("the step and the cursor's draws sent: %.1f us\n", own * 1e6);
  std::printf("share of a 60 Hz frame: %.3f %% (goal 0.5 %%)\n", own / kFrame * 100);
  device->EndScene();
  GuildProcessSlot()->Release();
  DIApplication::Destroy();
  return 0;
}
