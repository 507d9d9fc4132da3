// The drain and the last bomb in the whole program on a virtual display: in the sample's "fight"
// battle the dispatcher makes a drain (code 67) and then a last bomb (code 65) at the enemy; what
// the player sees with the drain in flight, at the bomb's blast and in its white flash is kept in
// artefacts/ (hook_effect_67.png, hook_effect_65_1.png, hook_effect_65_2.png); typing "xwon" then
// ends the battle.
#include <gtest/gtest.h>

#include "tests/efEffect/codes_on_display.h"

namespace {

TEST(HookEffectsOnDisplayTest, TheDrainFliesAndTheLastBombBlastsAndFlashes) {
  SKIP_WITHOUT_DISPLAY();
  display_test::EffectCodesPlayer player({67, 65}, 1.0, {{0.15}, {4.6, 5.9}}, "hook_effect_");
  display_test::PlayToTheEnd(player);
  EXPECT_EQ(player.made, int(player.codes()));
  EXPECT_EQ(player.pictures, int(player.shots()));
}

}  // namespace
