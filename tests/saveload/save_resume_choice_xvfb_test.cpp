// Saves made at the sample's choice and in the guild hall's garden load back where they were made,
// in the whole program played from the sample's start as a player plays it: the game is saved from
// the system menu while the choice asks its question, which is then answered by a click on its row;
// in the hall the player walks through the door to the garden, walks a cell by keys, saves, buys a
// chair in the shop, walks back through the door to the studio and loads the garden's save: the
// garden comes back with the player on the saved cell, the camera where it was (the view as saved
// and as loaded kept in artefacts/ as garden_saved.png and garden_loaded.png) and the player's data
// as saved. Then one more chair is bought and the choice's save loaded: the question is asked
// again, once, with the money as saved. No load writes a slot or asks anything but its own
// question. The slot screens name the garden's save after the garden.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/saveload/save_resume_player.h"

namespace {

using save_resume::Player;

TEST(SaveResumeOnDisplayTest, SavesAtTheChoiceAndInTheGardenLoadBackWhereTheyWereMade) {
  SKIP_WITHOUT_DISPLAY();
  Player player({.choice = true, .garden = true});
  display_test::PlayToTheEnd(player);
  std::printf("played %.0f s of the game's time\n", player.playedSeconds);
  EXPECT_TRUE(player.choiceClicked);
  EXPECT_EQ(player.chairsBought, 2);
  save_resume::ExpectResumed(player.garden, "garden", true);
  EXPECT_EQ(player.garden.savedMap, pellix::kGardenTag);
  EXPECT_EQ(player.garden.label, SjisText("ギルドの庭")) << "named after the garden, not the hall";
  save_resume::ExpectResumed(player.choice, "choice", false);
  EXPECT_EQ(player.choiceLines, 1) << "the question, once";
  EXPECT_TRUE(player.choiceQueueEmpty);
}

}  // namespace
