// The blade and blow effects in the whole program on a virtual display: in the sample's "fight"
// battle the dispatcher makes codes 19, 23, 28, 33, 38, 41 and 46 at the enemy 1.5 s apart, and
// what the player sees a quarter of a second after each is kept in artefacts/
// (blade_effect_<code>.png); typing "xwon" then ends the battle.
#include <gtest/gtest.h>

#include "tests/efEffect/codes_on_display.h"

namespace {

TEST(BladeEffectsOnDisplayTest, EachCodeShowsOverTheSampleBattle) {
  SKIP_WITHOUT_DISPLAY();
  display_test::EffectCodesPlayer player({19, 23, 28, 33, 38, 41, 46}, 1.5, 0.25, "blade_effect_");
  display_test::PlayToTheEnd(player);
  EXPECT_EQ(player.made, int(player.codes()));
  EXPECT_EQ(player.pictures, int(player.codes()));
}

}  // namespace
