// Objects made from the sample's gldObject rows: sprites, models and their animations, the
// "PlusMode" remap, rows that make nothing, and sprites facing against the camera.
#include "guild/object_factory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

#include "guild/model_object.h"
#include "guild/sprite_object.h"
#include "scenario/sprite_instance.h"
#include "scene/field/model.h"
#include "script/script_vars.h"
#include "tests/guild/guild_scene_fixture.h"

namespace {

using namespace pellix;

// Builds guild objects by row id through the factory and checks what comes out: the concrete
// class, the row chosen, the running animation and the entry in the shared object list. The pose
// tests then set an angle or position and call Update before reading the drawing or the world
// matrix, since they check the state as Update leaves it. Row choice also depends on the script
// variable PlusMode, which must be set before CreateObject.
constexpr float kFactoryPi = std::numbers::pi_v<float>;

class ObjectFactoryTest : public guild_test::GuildScene {
 protected:
  void TearDown() override {
    // A 2 left behind could make a later CreateObject(10) return row 0x100000A.
    SetScriptVar("PlusMode", 0);
    GuildScene::TearDown();
  }
};

TEST_F(ObjectFactoryTest, SpritesAndModelsComeFromTheirRowsAndStartTheirAnimation) {
  const auto player = std::dynamic_pointer_cast<CSpriteObj>(CreateObject(10));
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->row.id, 10u);
  EXPECT_EQ(player->currentAnimation(), "G_stand");
  EXPECT_EQ(player->sprite()->detached, CSpriteObj::kSpriteGroup);
  EXPECT_DOUBLE_EQ(player->GetAnimeTime("G_move"), 0.6);
  EXPECT_DOUBLE_EQ(player->GetAnimeTime("G_STtoCT"), 0.2);
  // A null name gives the time of G_stand, the animation running here.
  EXPECT_DOUBLE_EQ(player->GetAnimeTime(nullptr), player->GetAnimeTime("G_stand"));

  const auto chair = std::dynamic_pointer_cast<CModelObj>(CreateObject(30));
  ASSERT_NE(chair, nullptr);
  EXPECT_NE(chair->model()->flags & CModel::kFollowsClock, 0u);  // the row's flag
  EXPECT_EQ(chair->model()->flags & CModel::kAnimated, 0u);
  EXPECT_EQ(GuildObjects().size(), 2u);
}

TEST_F(ObjectFactoryTest, RowsThatMakeNothingListNothing) {
  orvane::guild_objects.rows.push_back(orvane::guild_objects.rows.front());
  // Taken only after the push_back, which may move the rows and leave an earlier reference
  // dangling. The copy keeps the first row's other fields, so the id and the file are what differ.
  orvane::gldobjectinf_t& broken = orvane::guild_objects.rows.back();
  broken.id = 77;
  std::strcpy(broken.file, "no_such_sprite");
  EXPECT_EQ(CreateObject(77), nullptr);     // its file does not load
  EXPECT_EQ(CreateObject(900), nullptr);    // a camera row is no object of the factory
  EXPECT_EQ(CreateObject(12345), nullptr);  // no row
  EXPECT_TRUE(GuildObjects().empty());
  const auto camera = CreateCameraObject();
  EXPECT_EQ(camera->row.kind, kCameraRow);
  EXPECT_EQ(camera->row.size, 1.0f);
  EXPECT_EQ(GuildObjects().size(), 1u);
}

TEST_F(ObjectFactoryTest, PlusModeTwoTakesTheAlternativeRowWhereOneExists) {
  SetScriptVar("PlusMode", 2);
  const auto first = std::dynamic_pointer_cast<CSpriteObj>(CreateObject(10));
  ASSERT_NE(first, nullptr);
  // The alternative's id is the plain one plus 0x1000000: 10 is 0x0A, giving 0x100000A. Row 20 has
  // no such partner and keeps its own id.
  EXPECT_EQ(first->row.id, 0x100000Au);
  EXPECT_EQ(first->currentAnimation(), "walk1");
  const auto second = CreateObject(20);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->row.id, 20u);
  SetScriptVar("PlusMode", 1);
  EXPECT_EQ(CreateObject(10)->row.id, 10u);
  EXPECT_NE(FindGldObjectRow(30), nullptr);
  EXPECT_EQ(FindTwinkleEffect(30), nullptr);
}

TEST_F(ObjectFactoryTest, ATwoWaySpriteMirrorsOnTheLeftHalfTurn) {
  SetScriptVar("PlusMode", 2);
  const auto player = std::dynamic_pointer_cast<CSpriteObj>(CreateObject(10));
  ASSERT_NE(player, nullptr);
  player->SetAngle(kFactoryPi / 2, 0, 0);
  player->Update(1.0 / 60);
  EXPECT_EQ(player->currentAnimation(), "walk1");
  EXPECT_TRUE(player->mirrored());
  player->SetAngle(3 * kFactoryPi / 2, 0, 0);
  player->Update(1.0 / 60);
  EXPECT_EQ(player->currentAnimation(), "walk1");
  EXPECT_FALSE(player->mirrored());
  // The camera turning with the object keeps the drawing.
  GuildFieldEnvironment().camera.yaw = kFactoryPi;
  // Facing is judged relative to the camera: 3 pi / 2 + pi less the yaw of pi is still 3 pi / 2,
  // so nothing is mirrored. The object's angle alone would fold to pi / 2, the mirrored side.
  player->SetAngle(3 * kFactoryPi / 2 + kFactoryPi, 0, 0);
  player->Update(1.0 / 60);
  EXPECT_FALSE(player->mirrored());
}

TEST_F(ObjectFactoryTest, ASwitchWithinOnePatternKeepsTheRunningTime) {
  const auto player = std::dynamic_pointer_cast<CSpriteObj>(CreateObject(10));
  ASSERT_NE(player, nullptr);
  // With -2 the facing picks the number put into walk%d, 1 at pi / 2 and 7 at 3 pi / 2, where the
  // row of the test above stays on walk1 and mirrors it.
  player->row.directions = -2;
  player->StopAnime();
  player->StartAnime("walk%d", true, 0);
  player->SetAngle(kFactoryPi / 2, 0, 0);
  player->Update(0.2);
  EXPECT_EQ(player->currentAnimation(), "walk1");
  const double running = player->sprite()->timePlayed;
  EXPECT_GT(running, 0.1);
  player->SetAngle(3 * kFactoryPi / 2, 0, 0);
  // A step of zero changes the drawing without advancing time, so walk7 must show exactly the time
  // walk1 had reached.
  player->Update(0);
  EXPECT_EQ(player->currentAnimation(), "walk7");
  EXPECT_NEAR(player->sprite()->timePlayed, running, 1e-9);
  // Another animation starts from its beginning.
  player->StopAnime();
  player->StartAnime("G_move", true, 0.05);
  // The time is the start offset passed to StartAnime; time carried over from walk7 would be above
  // 0.1.
  EXPECT_NEAR(player->sprite()->timePlayed, 0.05, 1e-9);
}

TEST_F(ObjectFactoryTest, ModelsSwitchTheirAnimationAndPlaceTheirWorld) {
  const auto chair = std::dynamic_pointer_cast<CModelObj>(CreateObject(30));
  ASSERT_NE(chair, nullptr);
  chair->SetPos(2, 0, 3);
  chair->Update(1.0 / 60);
  const D3DXMATRIX& world = chair->model()->world;
  EXPECT_FLOAT_EQ(world._41, 2);
  EXPECT_FLOAT_EQ(world._43, 3);
  // The entry is size times the cosine of the turn: 2.5 * cos(pi) = -2.5.
  EXPECT_NEAR(world._11, -2.5f, 1e-5f);  // at its row's size, turned half round at yaw 0
  // An unknown animation name yields a length of 0.
  EXPECT_EQ(chair->GetAnimeTime("none"), 0);
}

}  // namespace
