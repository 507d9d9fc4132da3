// The battle's units as the player sees them in the whole program on a virtual display: once the
// title is left, the battle module's "fight" entry starts the sample's stage; once both units stand
// on the field with their sprite skins, a second later what the player sees is kept in artefacts/
// (unit_skins_on_display.png: the swordsman and the kobold as sprites with their round shadows).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "battle/mode/battle_system.h"
#include "battle/units.h"
#include "battle/units/skin/sprite_skin.h"
#include "core/process.h"
#include "platform/win32/messages.h"
#include "services/scenario.h"
#include "tests/battle/battle_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kLeaveTitle, kUnitsShown, kPicture, kDone };

constexpr int kOneSecond = 60;  // frames

// The sprite-skinned units of the current field that are drawn.
int ShownSpriteUnits(const orvane::battle::system_t& battle) {
  if (battle.current_units == nullptr) return 0;
  int shown = 0;
  for (const auto& unit : battle.current_units->units()) {
    const auto* skin = dynamic_cast<orvane::battle::sprite_skin_t*>(unit->body.skin.get());
    if (skin != nullptr && skin->shown && skin->list != nullptr && unit->body.shadow_alpha > 0)
      ++shown;
  }
  return shown;
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(150)) {}

  int units = 0;
  bool picture = false;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("battle", "fight");
        step_ = kUnitsShown;
        return;
      case kUnitsShown: {
        const orvane::battle::system_t* battle = display_test::RunningBattle();
        if (battle == nullptr || ShownSpriteUnits(*battle) < 2) return;
        units = ShownSpriteUnits(*battle);
        WaitFrames(kOneSecond);
        step_ = kPicture;
        return;
      }
      case kPicture:
        picture =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "unit_skins_on_display.png");
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(UnitSkinsOnDisplayTest, BothUnitsShowAsSpritesWithTheirShadows) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_GE(player.units, 2);
  EXPECT_TRUE(player.picture);
}

}  // namespace
