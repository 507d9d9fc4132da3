// A save made in the guild hall's studio loads back where it was made, in the whole program played
// from the sample's start as a player plays it: the player walks a cell by keys and saves from the
// system menu, buys a chair in the shop, walks up to the book and takes a quest on, walks away and
// through the door to the garden, and loads the save from the same menu: the studio comes back with
// the player on the saved cell and the money, the items and the quests as saved. The load writes no
// slot and asks nothing but its own question. The slot screens name the save after the studio. The hall after its load is kept in artefacts/ as
// hall_loaded.png.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/saveload/save_resume_player.h"

namespace {

using save_resume::Player;

TEST(SaveResumeOnDisplayTest, ASaveInTheStudioLoadsBackWhereItWasMadeAfterAPurchaseAndAQuest) {
  SKIP_WITHOUT_DISPLAY();
  Player player({.studio = true});
  display_test::PlayToTheEnd(player);
  std::printf("played %.0f s of the game's time\n", player.playedSeconds);
  EXPECT_TRUE(player.choiceClicked);
  EXPECT_EQ(player.chairsBought, 1);
  EXPECT_EQ(player.questTaken, save_resume::kBattleQuest);
  save_resume::ExpectResumed(player.studio, "studio", true);
  EXPECT_EQ(player.studio.savedMap, pellix::kStudioTag);
  EXPECT_EQ(player.studio.label, SjisText("ギルドホール"));
  EXPECT_TRUE(player.picture);
}

}  // namespace
