// Scenario effects in the whole program on a virtual display: once the title is left, the frame
// hook puts a ring of "ball_02" glows, a few drifting "firefly" lights and a playing sprite sheet on
// layer 3 with the scenario's masks; the scenario steps and draws them over its scene, and a frame of
// them is kept in artefacts/ as effects_on_display.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "media/device/d3d_application.h"
#include "platform/win32/messages.h"
#include "scene/effects/billboard.h"
#include "scene/effects/billboard_sprite.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_texture.h"
#include "scene/effects/vertex_manager.h"
#include "tests/scenario/program_on_display.h"

namespace {

constexpr int32_t kScenarioLayer = 3;
constexpr uint32_t kScenarioMask = 0x80000000;

// The scenario keeps no camera of its own: the effects look at the origin from 12 units away.
void PlaceCamera() {
  D3D_SetView(D3DXVECTOR3(0, 0, -12), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
  D3D_SetProjection(std::numbers::pi_v<float> / 3, 1024.0f / 576, 1, 100);
}

CBillboard* Scenario(CBillboard* b, const char* texture) {
  b->groupMask = kScenarioMask;
  b->drawMask = kScenarioMask;
  b->zTest = 0;  // over the scenario's pictures, whatever depth they left
  if (CVertexMgr::AddBillboard(b) == nullptr) return nullptr;
  LoadEffectTexture(texture, &b->texture);
  return b;
}

BillboardSpawn Spawn(float x, float y, float half, uint32_t color) {
  BillboardSpawn s;
  s.position[0] = x, s.position[1] = y;
  s.halfSize[0] = s.halfSize[1] = half;
  s.color = color;
  return s;
}

// Twelve pulsing glows in a ring, fireflies drifting up from below, and a spark sheet that loops.
void AddEffects() {
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 6;
    CBillboard* b =
        Scenario(new CBillboard(Spawn(4 * std::cos(a), 4 * std::sin(a), 0.8f, 0xC0FFE0A0), 60.0,
                                kScenarioLayer),
                 "ball_02");
    b->sizeTrack.function = LerpVec2;
    b->sizeTrack.data1[0] = b->sizeTrack.data1[1] = 1.4f;
    b->sizeTrack.argument.curve = t_pi4;
  }
  for (int i = 0; i < 6; ++i) {
    CBillboard* b =
        Scenario(new CBillboard(Spawn(-5 + 2 * static_cast<float>(i), -5, 0.4f, 0xFFFFFFFF), 60.0,
                                kScenarioLayer),
                 "firefly");
    b->positionTrack.function = DriftVec3;
    b->positionTrack.data1[1] = 0.3f;
  }
  SpriteSheet sheet;
  sheet.endMode = 1;
  sheet.period = 0.8;
  sheet.cellWidth = 0.25f;
  sheet.cellHeight = 0.5f;
  sheet.columns = 4;
  sheet.frameCount = 8;
  Scenario(new CBBSprite(kScenarioLayer, sheet, 60.0, Spawn(0, 0, 2.5f, 0xFFFFFFFF)),
           "spark_sheet");
  PlaySoundEffect(0, 100, "ef073");
}

enum StepId { kLeaveTitle, kShot, kDone };

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone) {}

  bool screenshot = false;
  bool managerAlive = false;
  size_t billboards = 0;

 private:
  void EveryFrame() override {
    if (step_ != kLeaveTitle) PlaceCamera();
  }

  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        PlaceCamera();
        AddEffects();
        WaitFrames(45);
        step_ = kShot;
        return;
      case kShot: {
        const CVertexMgr* manager = g_billboardManagers[kScenarioLayer];
        managerAlive = manager != nullptr;
        if (managerAlive) billboards = manager->billboards.size() - manager->freeIndices.size();
        screenshot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "effects_on_display");
        step_ = kDone;
        return;
      }
      case kDone: return;
    }
  }
};

TEST(EffectsOnDisplayTest, ScenarioEffectsAreSteppedAndDrawnOverTheScene) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_TRUE(player.managerAlive);
  EXPECT_EQ(player.billboards, 19u);
  EXPECT_TRUE(player.screenshot);
}

}  // namespace
