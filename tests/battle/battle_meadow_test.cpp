// A battle over the sample game's meadow, observed headless with the real modes, the player data
// and the built sample pack: on the process stack, the player of "PlayerID" 10 placed at an
// entrance with the self-used potions of its item slots lent, the outcome tests read, and the
// unspent potions given back when the battle ends; and the sample fight's camera, which follows the
// player at a fixed angle and distance, kept out of the windmill wherever the player can stand.
#include <gtest/gtest.h>

#include <string>

#include "battle/field/cell_centre.h"
#include "battle/field/enter.h"
#include "battle/mode/battle_system.h"
#include "core/process.h"
#include "gamedata/player/user.h"
#include "media/graphic/graphic_records.h"
#include "media/mesh/d3d_object_frame.h"
#include "scene/field/field_map.h"
#include "scene/field/model.h"
#include "script/script_vars.h"
#include "tests/battle/sample_battle_fixture.h"
#include "tests/scene/sample_pack_fixture.h"

namespace {

using orvane::item_id;
using orvane::battle::system_t;

constexpr item_id kPotion{42, 0, 0};       // heals 50, at most 5 a battle
constexpr item_id kSmallPotion{43, 0, 0};  // heals 30

using MeadowBattle = battle_test::SampleBattleFixture;

// The windmill's tower around the model's frame "Windmill": 6 wide and 20 high, its sails' hub
// 3.5 in front of its centre and a little above it.
constexpr float kTowerHalf = 3.5f, kTowerHeight = 21.0f, kHubFront = 4.0f;

struct Box {
  D3DXVECTOR3 low, high;
  bool holds(const D3DXVECTOR3& p) const {
    return p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y && p.z > low.z &&
           p.z < high.z;
  }
};

Box WindmillTower() {
  auto* map = new CFieldMap;
  CModel* model = CFieldMap::Load(map, scene_test::MeshPath("map\\meadow\\meadow.x").c_str(),
                                  nullptr, nullptr, false);
  const D3DObjFrame* frame =
      model != nullptr ? D3DObjFrame::Find(model->object->rootFrame, "Windmill", false) : nullptr;
  EXPECT_NE(frame, nullptr);
  const D3DXVECTOR3 at = frame != nullptr ? D3DXVECTOR3(frame->TransformationMatrix(3, 0), 0,
                                                        frame->TransformationMatrix(3, 2))
                                          : D3DXVECTOR3(0, 0, 0);
  map->Release();
  return {{at.x - kTowerHalf, 0, at.z - kHubFront},
          {at.x + kTowerHalf, kTowerHeight, at.z + kTowerHalf}};
}

TEST_F(MeadowBattle, ThePlayerStandsAtAnEntranceWithItsPotionsLent) {
  const auto user = orvane::usual::current_user();
  user->add_item_count(kPotion, 12);
  user->add_item_count(kSmallPotion, 3);
  user->itemslots[0] = kPotion;
  user->itemslots[1] = kSmallPotion;
  user->oracle = 7;

  auto* battle = new system_t("battle_test");
  ASSERT_TRUE(battle->switch_field(battle->add_field(1, "meadow").first));
  EXPECT_EQ(GetProcessFromTop(0), battle);

  battle->place_player_at_entrance(9);  // the meadow has no entrance 9
  ASSERT_TRUE(battle->player_control.unit());
  EXPECT_EQ(battle->player_control.unit()->cell, (orvane::point_t{1, 1}));
  EXPECT_EQ(battle->player_control.unit()->facing, 0);
  battle->place_player_at_entrance(1);
  const auto player = battle->player_control.unit();
  EXPECT_EQ(player->cell, (orvane::point_t{20, 41}));
  EXPECT_EQ(player->facing, 2);
  const D3DXVECTOR3 centre =
      orvane::field::cell_centre(*battle->current_field->grid(), player->cell, 0.0f);
  EXPECT_FLOAT_EQ(battle->field_camera->current->at.x, centre.x) << "the camera jumped there";
  EXPECT_FLOAT_EQ(battle->field_camera->current->at.z, centre.z);
  EXPECT_TRUE(player->is_party);
  EXPECT_EQ(user->oracle, 0) << "the oracle is taken";
  EXPECT_EQ(battle->current_units->units().size(), 1u) << "the earlier placement was let go";

  EXPECT_EQ(battle->player_control.slot_count(0), 5) << "12 held, 5 a battle";
  EXPECT_EQ(battle->player_control.slot_count(1), 3);
  EXPECT_EQ(battle->player_control.slot_entry(0).item, static_cast<int32_t>(kPotion.bits()));
  EXPECT_EQ(user->stock(kPotion).count, 7);
  EXPECT_EQ(user->stock(kPotion).rentals[orvane::usual::BTLRENTAL_BATTLE], 5);
  EXPECT_EQ(battle->player_control.auto_use_order(), (std::vector<int32_t>{1, 0}))
      << "the smaller heal first";

  EXPECT_TRUE(battle->party_alive());
  EXPECT_FALSE(battle->enemies_remaining());
  EXPECT_FALSE(battle->boxes_remaining());
  EXPECT_TRUE(battle->stage_cleared());
  EXPECT_TRUE(battle->request_outcome_check()) << "cleared, and no field holds a link out";

  battle->end_init();
  battle->start();
  EXPECT_EQ(battle->battle_state, system_t::state_running);
  EXPECT_EQ(GetProcessFromTop(0), battle);
  EXPECT_EQ(user->battle_log.latest_battle_race, 10);

  battle->player_control.slot_entries()[0].count = 2;  // three used
  delete battle;
  EXPECT_EQ(user->stock(kPotion).count, 9);
  EXPECT_EQ(user->stock(kPotion).rentals[orvane::usual::BTLRENTAL_BATTLE], 0);
  EXPECT_EQ(user->stock(kSmallPotion).count, 3);
}

// The fight's eye stands at a fixed offset from the player's look-at point: from no open cell of the
// meadow may it stand inside the windmill's tower.
TEST_F(MeadowBattle, FromNoOpenCellDoesTheFightsCameraStandInsideTheWindmill) {
  const Box tower = WindmillTower();
  auto* battle = new system_t("battle_test");
  battle->load_stage(2);
  const orvane::graphic::raw_camera_t& camera = *battle->field_camera->target;
  const D3DXVECTOR3 offset = orvane::graphic::camera_orbit_offset(camera);
  const orvane::field::field_grid& grid = *battle->current_field->grid();
  const orvane::field::enter_t& cells = *battle->current_field->entry_grid();
  std::string inside;
  for (int32_t x = 0; x < grid.width; ++x) {
    for (int32_t z = 0; z < grid.depth; ++z) {
      if (!cells.is_open({x, z})) continue;
      const D3DXVECTOR3 eye = orvane::field::cell_centre(grid, {x, z}, camera.at.y) + offset;
      if (tower.holds(eye)) inside += " (" + std::to_string(x) + "," + std::to_string(z) + ")";
    }
  }
  EXPECT_EQ(inside, "") << "the eye of these cells stands in the tower";
  delete battle;
}

}  // namespace
