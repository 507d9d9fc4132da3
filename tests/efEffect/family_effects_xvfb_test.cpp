// The smoke, fire, spark, combo and ice effects in the whole program on a virtual display: in the
// sample's "fight" battle the dispatcher makes codes 51, 54, 57, 58, 60 and 68 at the enemy one
// second apart (the breath of 60 from the player), and what the player sees four frames' time
// after each is kept in artefacts/ (family_effect_<code>.png); typing "xwon" then ends the battle.
#include <gtest/gtest.h>

#include "tests/efEffect/codes_on_display.h"

namespace {

TEST(FamilyEffectsOnDisplayTest, EachCodeShowsOverTheSampleBattle) {
  SKIP_WITHOUT_DISPLAY();
  display_test::EffectCodesPlayer player({51, 54, 57, 58, 60, 68}, 1.0, 4.0 / 60, "family_effect_");
  display_test::PlayToTheEnd(player);
  EXPECT_EQ(player.made, int(player.codes()));
  EXPECT_EQ(player.pictures, int(player.codes()));
}

}  // namespace
