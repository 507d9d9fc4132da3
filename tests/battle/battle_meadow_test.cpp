// A battle over the sample game's meadow, observed headless with the real modes, the player data
// and the built sample pack: on the process stack, the player of "PlayerID" 10 placed at an
// entrance with the self-used potions of its item slots lent, the outcome tests read, and the
// unspent potions given back when the battle ends; and the sample fight's camera, which follows the
// player at a fixed angle and distance, kept out of the windmill wherever the player can stand and
// never looking at him past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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
// 3.5 in front of its centre and a little above it; the blades reach 14 from the hub, 1.2 to either
// side of their middle line.
constexpr float kTowerHalf = 3.5f, kTowerHeight = 21.0f, kHubFront = 4.0f, kSailReach = 14.1f;

struct Box {
  D3DXVECTOR3 low, high;
  bool holds(const D3DXVECTOR3& p) const {
    return p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y && p.z > low.z &&
           p.z < high.z;
  }
  // Whether the line from `a` to `b` passes through the box.
  bool crossed(const D3DXVECTOR3& a, const D3DXVECTOR3& b) const {
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
      const float from = (&a.x)[axis], way = (&b.x)[axis] - from;
      const float lo = (&low.x)[axis], hi = (&high.x)[axis];
      if (way == 0) {
        if (from < lo || from > hi) return false;
        continue;
      }
      const float t1 = (lo - from) / way, t2 = (hi - from) / way;
      enter = std::max(enter, std::min(t1, t2));
      leave = std::min(leave, std::max(t1, t2));
    }
    return enter <= leave;
  }
};

// The tower, and the hub in the plane the sails turn in (facing the fight's camera's side).
struct Windmill {
  Box tower;
  D3DXVECTOR3 hub;
  // Whether the tower or the disc that the turning sails sweep stands on the line from `a` to `b`.
  bool between(const D3DXVECTOR3& a, const D3DXVECTOR3& b) const {
    if (tower.crossed(a, b)) return true;
    if ((a.z - hub.z) * (b.z - hub.z) > 0) return false;
    const float t = (hub.z - a.z) / (b.z - a.z);
    return std::hypot(a.x + (b.x - a.x) * t - hub.x, a.y + (b.y - a.y) * t - hub.y) <= kSailReach;
  }
};

Windmill LoadWindmill() {
  auto* map = new CFieldMap;
  CModel* model = CFieldMap::Load(map, scene_test::MeshPath("map\\meadow\\meadow.x").c_str(),
                                  nullptr, nullptr, false);
  D3DObjFrame* root = model != nullptr ? model->object->rootFrame : nullptr;
  const D3DObjFrame* frame = root != nullptr ? D3DObjFrame::Find(root, "Windmill", false) : nullptr;
  const D3DObjFrame* hub = root != nullptr ? D3DObjFrame::Find(root, "Hub", false) : nullptr;
  EXPECT_NE(frame, nullptr);
  EXPECT_NE(hub, nullptr);
  const auto place = [](const D3DObjFrame* f) {
    return f != nullptr ? D3DXVECTOR3(f->TransformationMatrix(3, 0), f->TransformationMatrix(3, 1),
                                      f->TransformationMatrix(3, 2))
                        : D3DXVECTOR3(0, 0, 0);
  };
  const D3DXVECTOR3 at = place(frame);
  map->Release();
  return {{{at.x - kTowerHalf, 0, at.z - kHubFront},
           {at.x + kTowerHalf, kTowerHeight, at.z + kTowerHalf}},
          at + place(hub)};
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

// The open cells of the sample fight's meadow, as " (x,z)" each, where `seen` holds for the feet of
// a player who stands there, the look-at point over them and the eye.
std::string CellsWhere(const std::function<bool(const D3DXVECTOR3& feet, const D3DXVECTOR3& at,
                                                const D3DXVECTOR3& eye)>& seen) {
  auto* battle = new system_t("battle_test");
  battle->load_stage(2);
  const orvane::graphic::raw_camera_t& camera = *battle->field_camera->target;
  const D3DXVECTOR3 offset = orvane::graphic::camera_orbit_offset(camera);
  const orvane::field::field_grid& grid = *battle->current_field->grid();
  const orvane::field::enter_t& cells = *battle->current_field->entry_grid();
  std::string found;
  for (int32_t x = 0; x < grid.width; ++x) {
    for (int32_t z = 0; z < grid.depth; ++z) {
      if (!cells.is_open({x, z})) continue;
      const D3DXVECTOR3 at = orvane::field::cell_centre(grid, {x, z}, camera.at.y);
      if (seen(orvane::field::cell_centre(grid, {x, z}, 0), at, at + offset))
        found += " (" + std::to_string(x) + "," + std::to_string(z) + ")";
    }
  }
  delete battle;
  return found;
}

// The fight's eye stands at a fixed offset from the player's look-at point: from no open cell of the
// meadow may it stand inside the windmill's tower.
TEST_F(MeadowBattle, FromNoOpenCellDoesTheFightsCameraStandInsideTheWindmill) {
  const Box tower = LoadWindmill().tower;
  EXPECT_EQ(CellsWhere([&](const D3DXVECTOR3&, const D3DXVECTOR3&, const D3DXVECTOR3& eye) {
              return tower.holds(eye);
            }),
            "")
      << "the eye of these cells stands in the tower";
}

// Nor may the windmill stand between the eye and the player, from his feet to the look-at point over
// them: its faces fade only while they stand on the line from the look-at point to the eye, so the
// tower hides feet below that line, a blade of the turning sails covers him without crossing it, and
// a blade that crosses it passes too quickly to fade; from such a cell he is hidden whenever a blade
// passes over him.
TEST_F(MeadowBattle, FromNoOpenCellDoesTheWindmillStandBetweenTheFightsCameraAndThePlayer) {
  const Windmill windmill = LoadWindmill();
  EXPECT_EQ(CellsWhere([&](const D3DXVECTOR3& feet, const D3DXVECTOR3& at, const D3DXVECTOR3& eye) {
              return windmill.between(feet, eye) || windmill.between(at, eye);
            }),
            "")
      << "from these cells the windmill stands between the eye and the player";
}

// The meadow's rocks, as tools/field_models/make_meadow.py writes them: centre on the ground and
// half width; each is 1.2 half widths high.
constexpr struct {
  float x, z, half;
} kRocks[] = {{-30, -40, 3}, {-24, -46, 2}, {60, 40, 4}, {-70, 10, 2.5f}, {0, 60, 3}};

// No one stands inside a rock, nor where a rock hides him from the eye: a rock fades only while it
// stands on the line from the look-at point to the eye, so behind a rock the feet below that line
// stay hidden, and a player there cannot pick an enemy beside him.
TEST_F(MeadowBattle, FromNoOpenCellDoesARockHideThePlayerFromTheFightsCamera) {
  EXPECT_EQ(CellsWhere([&](const D3DXVECTOR3& feet, const D3DXVECTOR3& at, const D3DXVECTOR3& eye) {
              for (const auto& r : kRocks) {
                const Box rock{{r.x - r.half, 0, r.z - r.half},
                               {r.x + r.half, r.half * 1.2f, r.z + r.half}};
                if (rock.crossed(feet, eye) || rock.crossed(at, eye)) return true;
              }
              return false;
            }),
            "")
      << "from these cells a rock stands between the eye and the player";
}

}  // namespace
