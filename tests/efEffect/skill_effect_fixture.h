// The skill effects' tests: the effect engine's recording device that keeps model buffers, with a
// seeded generator, and what the billboard managers hold after a creator ran.
#pragma once

#include <vector>

#include "core/random.h"
#include "scene/effects/billboard.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/vertex_manager.h"
#include "tests/scene/model_device.h"

namespace skill_effect_test {

class SkillEffects : public effect_test::ModelEngine {
 protected:
  void SetUp() override {
    ModelEngine::SetUp();
    GetRandomState() = SeedStateFrom(0x01D9'0000'0000'0000, 7);
    ClearRecentSounds();
  }

  // Whether an effect sound of that name was asked for since the filter was last cleared.
  static bool Played(const char* name) { return !TryRecentSound(name); }
  static void ForgetSounds() { ClearRecentSounds(); }

  // The serial the next task will get: tasks made after it have larger ones.
  static uint32_t Mark() {
    struct Probe : CEffect {
      Probe() : CEffect(kNeverDrawnLayer) {}
      bool Update(double) override { return false; }
    } probe;
    return probe.serial + 1;
  }
  // The live tasks of that type made since `mark`, in the order they were made.
  template <typename Task>
  static std::vector<Task*> TasksSince(uint32_t mark) {
    std::vector<Task*> tasks;
    for (uint32_t serial = mark; serial < mark + 256; ++serial)
      for (int32_t index = 0; index < EffectTableCount(); ++index)
        if (auto* task = dynamic_cast<Task*>(FindEffect({index, serial}))) tasks.push_back(task);
    return tasks;
  }
  // Whether the task of that handle is still in the effect table.
  static bool Alive(effect_handle_t task) { return FindEffect(task) != nullptr; }

  // The billboards the manager of `layer` holds, in its order.
  static std::vector<CBillboard*> Held(int32_t layer) {
    std::vector<CBillboard*> held;
    if (g_billboardManagers[layer] == nullptr) return held;
    for (CBillboard* b : g_billboardManagers[layer]->billboards)
      if (b != nullptr) held.push_back(b);
    return held;
  }
  static size_t HeldCount(int32_t layer) { return Held(layer).size(); }
  // Every manager's billboards.
  static size_t AllHeld() {
    size_t n = 0;
    for (int32_t layer = 0; layer < kBillboardLayers; ++layer) n += HeldCount(layer);
    return n;
  }
  // The engine's first step (0), then one of `seconds`.
  static void RunFor(double seconds) {
    UpdateEffects(0);
    UpdateEffects(seconds);
  }
};

}  // namespace skill_effect_test
