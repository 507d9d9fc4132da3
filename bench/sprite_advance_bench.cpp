// The frame's sprite advance: 1,000 looping instances walking through frame lists with events and
// moves, advanced by one 60 Hz step at a time. Judged by the share of the 1/60 s frame it takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "core/path_table.h"
#include "scenario/sprite_player.h"

namespace {

constexpr int kInstances = 1000;
constexpr double kFrame = 1.0 / 60.0;

bool CountEvent(ISprite*, uint32_t, void* context) {
  ++*static_cast<uint64_t*>(context);
  return true;
}

void AdvanceThousandSprites(benchmark::State& state) {
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  uint64_t events = 0;
  std::vector<ISprite*> sprites;
  for (int i = 0; i < kInstances; ++i) {
    ISprite* sprite = CreateSprite("walker");
    if (sprite == nullptr) {
      state.SkipWithError("the sprite file \"sprite\\walker.spr\" beside the program is missing");
      return;
    }
    // Spread over the cycle, so that lists end and events fire in every frame.
    PlayAnimation(sprite, "WALK", kSpritePlaying | kSpriteLoop, 0.001 * i);
    sprite->eventCallback = {CountEvent, &events};
    sprites.push_back(sprite);
  }
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    AdvanceAllSprites(kFrame);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perFrame = seconds / static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = perFrame * 1e6;
  std::printf(
      "sprite advance, %d looping instances: %.1f us a frame, %.3f %% of a 60 Hz frame "
      "(%.1f events a frame)\n",
      kInstances, perFrame * 1e6, perFrame / kFrame * 100.0,
      static_cast<double>(events) / static_cast<double>(state.iterations()));
  for (ISprite* sprite : sprites) delete sprite;
}

}  // namespace

BENCHMARK(AdvanceThousandSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
