// The ice, fire, wind and thunder effects, the sword and knife combos, god power and blossoms in the
// whole program on a virtual display: in the sample's "fight" battle the dispatcher makes each code
// at the enemy 1.2 s apart, and what the player sees after it is kept in artefacts/
// (last_effect_<code>.png, or last_effect_<code>_<n>.png for a code seen more than once).
#include <gtest/gtest.h>

#include "tests/efEffect/codes_on_display.h"

namespace {

TEST(LastEffectsOnDisplayTest, EachCodeShowsOverTheSampleBattle) {
  SKIP_WITHOUT_DISPLAY();
  const std::vector<int32_t> codes = {12, 13, 20, 21, 26, 27, 31, 35, 36, 40,
                                      42, 45, 47, 48, 49, 69, 70, 71, 72, 78};
  std::vector<std::vector<double>> moments(codes.size(), {0.3});
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == 48 || codes[i] == 49) moments[i] = {0.5, 1.1};  // the ring, then the burst
  display_test::EffectCodesPlayer player(codes, 1.2, moments, "last_effect_");
  display_test::PlayToTheEnd(player);
  EXPECT_EQ(player.made, int(player.codes()));
  EXPECT_EQ(player.pictures, int(player.shots()));
}

}  // namespace
