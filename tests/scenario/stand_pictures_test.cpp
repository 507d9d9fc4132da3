// Standing pictures: a place with its fade-in, another pose cross-faded in place, a move to
// another place, a fade-out, clearing them all, the place table's edges and the variant files.
#include <gtest/gtest.h>

#include "scenario/layer.h"
#include "scenario/stand_pictures.h"
#include "tests/scenario/picture_commands_fixture.h"

namespace picture_commands_test {
namespace {

class StandPictures : public PictureCommandFixture {};

// Seconds of -1 select the default of 0.3. The fade-in is a pair of motions: the first puts the
// opacity at 0, the second takes it to 255 over that time.
TEST_F(StandPictures, FadesInAtAPlaceThenChangesPoseInPlace) {
  StandCommand("s_aa01a", 4, -1, 0);
  const PictureEntry* first = Entry("s_aa01a");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->kind, kPictureStanding);
  EXPECT_EQ(first->priority, 108);
  EXPECT_FLOAT_EQ(first->layer->position[0], 256.0f);
  EXPECT_FLOAT_EQ(first->layer->position[1], 288.0f);
  EXPECT_FLOAT_EQ(first->layer->scale[0], 0.8f);
  EXPECT_EQ(first->layer->standPosition, 4);
  ASSERT_EQ(first->layer->motions.size(), 2u) << "a fade-in";
  EXPECT_EQ(first->layer->motions[0].value, 0);
  EXPECT_DOUBLE_EQ(first->layer->motions[1].duration, 0.3);
  EXPECT_EQ(first->layer->motions[1].value, 255);
  EXPECT_EQ(ThePictureState.lastNamed, "s_aa01a");

  // Position 1 does not move anything here: the new pose takes over x 256, priority 108 and stand
  // position 4 from the old one. The old pose lives on under the name "FADE", so a lookup by its
  // own name finds nothing.
  StandCommand("s_aa02a", 1, -1, 0);
  EXPECT_EQ(Entry("s_aa01a"), nullptr);
  const PictureEntry* fade = Entry("FADE");
  ASSERT_NE(fade, nullptr) << "the old pose cross-fades away";
  EXPECT_EQ(fade->priority, kCrossFadePriority);
  EXPECT_DOUBLE_EQ(fade->layer->motions.at(0).duration, 0.3);
  const PictureEntry* second = Entry("s_aa02a");
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(second->layer->position[0], 256.0f);
  EXPECT_EQ(second->priority, 108);
  EXPECT_EQ(second->layer->standPosition, 4);
  EXPECT_TRUE(second->layer->motions.empty()) << "a replaced picture does not fade in";
}

TEST_F(StandPictures, TheSamePictureMovesAndAnEmptyImageFadesOut) {
  StandCommand("s_aa01a", 2, 0, 0);
  CLayer* layer = FindLayer("s_aa01a");
  EXPECT_FLOAT_EQ(layer->position[1], 576 * 0.56f);
  EXPECT_TRUE(layer->motions.empty()) << "no fade without seconds";

  // Asking for the picture already shown keeps its layer and gives it motions, which is why the
  // pointer from before still serves. The last argument reaches the zoom as its curve.
  StandCommand("s_aa01a", 5, 0.5, -1);
  ASSERT_EQ(layer->motions.size(), 2u);
  EXPECT_EQ(layer->motions[0].kind, kMotionMoveTo);
  EXPECT_FLOAT_EQ(layer->motions[0].target1, 768.0f);
  EXPECT_EQ(layer->motions[0].flags & kMotionBlocking, 0u) << "the move runs beside the zoom";
  EXPECT_EQ(layer->motions[1].kind, kMotionZoom);
  EXPECT_FLOAT_EQ(layer->motions[1].target1, 0.8f);
  EXPECT_EQ(layer->motions[1].curve, -1);
  EXPECT_EQ(FindLayerEntry(layer)->priority, 109);

  // An empty image at a place fades out the picture standing there. The closing kMotionRemove
  // takes the layer away once the fade is over, so right after the command it can still be found.
  StandCommand("", 5, 0.5, 0);
  layer = FindLayer("s_aa01a");
  ASSERT_NE(layer, nullptr) << "it fades first";
  ASSERT_EQ(layer->motions.size(), 2u);
  EXPECT_EQ(layer->motions[1].kind, kMotionRemove);
}

TEST_F(StandPictures, AnEmptyImageAtOneClearsEveryStandingPicture) {
  ShowLayerImage("", "BG", 255, 0, 0, 0, -1, -1, -1);
  StandCommand("s_aa01a", 4, 0, 0);
  StandCommand("s_aa02a", 5, 0, 0);
  StandCommand("", 1, 0, 0);
  for (const PictureEntry& entry : Pictures()) EXPECT_NE(entry.kind, kPictureStanding);
  EXPECT_NE(Entry("BG"), nullptr);
}

// Ordinary pictures have stand position 0: a standing picture there, or outside the places,
// replaces only a standing picture at the same position.
TEST_F(StandPictures, PositionsOutsideThePlacesLeaveOrdinaryPicturesAlone) {
  for (int32_t position : {0, 11, -3}) {
    SCOPED_TRACE(position);
    // Each round starts from an empty list, so a picture left by the round before cannot satisfy
    // the lookups.
    RemovePictures(nullptr);
    ShowLayerImage("", "BG", 255, 0, 0, 0, -1, -1, -1);
    StandCommand("s_aa01a", position, 0, 0);
    EXPECT_NE(Entry("BG"), nullptr);
    EXPECT_EQ(Entry("FADE"), nullptr) << "nothing was replaced";
    ASSERT_NE(Entry("s_aa01a"), nullptr);
    StandCommand("s_aa02a", position, 0, 0);
    EXPECT_EQ(Entry("s_aa01a"), nullptr);
    EXPECT_NE(Entry("s_aa02a"), nullptr);
    EXPECT_NE(Entry("BG"), nullptr);
  }
}

// Place 10 is the last one in the table. A scale of 0 marks a position as no place, while a real
// place has a visible scale such as 0.8.
TEST_F(StandPictures, PlacesOutsideTheTableAreNoPlace) {
  EXPECT_EQ(StandPlaceOf(10).priority, 107);
  for (int32_t position : {0, 11, -3}) EXPECT_EQ(StandPlaceOf(position).scale, 0.0f) << position;
}

// The setting alone changes nothing. The same command finds the variant, whose name ends in "n"
// instead of "a", once ConnectNetwork and LoginSucceeded are set as well; the two are set
// together, so the test does not tell them apart.
TEST_F(StandPictures, VariantFilesOnlyForLoggedInPlayersWhoAskForThem) {
  WritePicture("stand\\s_aa01n", 40, 80, kBlue);
  Settings.AdvNude = 1;
  StandCommand("s_aa01a", 3, 0, 0);
  EXPECT_NE(Entry("s_aa01a"), nullptr) << "not logged in";
  Settings.ConnectNetwork = 1;
  LoginSucceeded = true;
  StandCommand("s_aa01a", 3, 0, 0);
  EXPECT_NE(Entry("s_aa01n"), nullptr);
  StandCommand("s_zz01a", 4, 0, 0);  // no code of the list: the file stays, and is missing
  EXPECT_EQ(Entry("s_zz01a"), nullptr);
}

}  // namespace
}  // namespace picture_commands_test
