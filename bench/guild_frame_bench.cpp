// The guild hall's frame on the sample studio with 60 placed model objects: the scene's update as
// a share of a 60 Hz frame (goal 2 %), and its draw against the same field and models drawn by the
// field renderer alone (goal 1.3x), both timed with glFinish.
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
#include "guild/field_object.h"
#include "guild/guild_process.h"
#include "guild/object_factory.h"
#include "platform/fs/paths.h"

namespace {

using namespace pellix;

constexpr int kModels = 60;
constexpr uint32_t kChair = 30;
constexpr double kFrame = 1.0 / 60;

// The studio as the sample's script builds it, with the models standing on a grid over its floor.
CGuild* BuildStudio() {
  LogEnabled = 0;
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  MountPacks(platform::ToGamePath(CORVALIS_SAMPLE_PACK).c_str());
  ThePack().JoinMergeThreads();
  orvane::reload_guild_tables();
  new CProcess("Script");  // the stack holds it
  if (!CreateGuildProcess()) return nullptr;
  CGuild* scene = GuildProcessSlot()->scene.get();
  if (!scene->Build(10, 1, 1, false)) return nullptr;
  for (int i = 0; i < kModels; ++i) {
    const std::shared_ptr<CObject> model = CreateObject(kChair);
    if (model == nullptr) return nullptr;
    model->SetPos(-7.0f + 1.4f * static_cast<float>(i % 10), 0, -5.0f + 1.8f * (i / 10));
  }
  BeginGuild();
  return scene;
}

}  // namespace

int main() {
  GlDevice* device = OpenBenchDevice(true);
  if (device == nullptr) return 1;
  LetterboxRect = {0, 0, 1024, 576};
  CanvasScale = 1.0;
  CGuild* scene = BuildStudio();
  if (scene == nullptr) {
    std::printf("the studio could not be built\n");
    return 1;
  }
  const std::shared_ptr<CFieldObj> room = scene->field.lock();
  const auto update = [&] {
    scene->Update(kFrame);
    return size_t{1};
  };
  double best = 1e9;
  for (int round = 0; round < 200; ++round) best = std::min(best, SecondsOf(update));
  std::printf("guild update with %d models: %.1f us, %.2f %% of a 60 Hz frame (goal 2 %%)\n",
              kModels, best * 1e6, best / kFrame * 100);

  const auto drawScene = [&] {
    scene->Draw();
    device->FlushBatch();
    glFinish();
    return size_t{1};
  };
  const auto drawField = [&] {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    room->DrawField(&LetterboxRect);
    device->FlushBatch();
    glFinish();
    return size_t{1};
  };
  const best_times_t draw = BestTimes(drawScene, drawField, 60);
  std::printf("guild draw: %.3f ms; the field and models alone: %.3f ms\n", draw.a * 1e3,
              draw.b * 1e3);
  std::printf("guild draw / field alone: %.2fx (goal 1.3x)\n", draw.ratio());
  device->EndScene();
  GuildProcessSlot()->Release();
  return 0;
}
