// The skill effects' tests: the effect engine's recording device that keeps model buffers, with a
// seeded generator, and what the billboard managers hold after a creator ran.
#pragma once

#include <vector>

#include "core/random.h"
#include "scene/effects/billboard.h"
#include "scene/effects/vertex_manager.h"
#include "tests/scene/model_device.h"

namespace skill_effect_test {

class SkillEffects : public effect_test::ModelEngine {
 protected:
  void SetUp() override {
    ModelEngine::SetUp();
    GetRandomState() = SeedStateFrom(0x01D9'0000'0000'0000, 7);
  }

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
