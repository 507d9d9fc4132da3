// A unit on a battle of two fields: hidden, without its order or walk, while its field is not the
// current one, and shown again at its cell, turned to its facing and standing, when it becomes
// current; placing it on the field it already stands on moves only its cell.
#include <gtest/gtest.h>

#include "battle/field/cell_centre.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/skin.h"
#include "battle/units/skin/skin_table_cache.h"
#include "battle/units/unit_numbers.h"
#include "battle/units/unit_placement.h"
#include "tests/battle/battle_system_fixture.h"

namespace {

using orvane::point_t;
using orvane::battle::unit_t;

// The fixture adds field 2 to a battle whose current field is another one, and makes a bare unit
// on a null skin. The tests place that unit with move_to_field, call update_field_presence and
// read the outcome from the unit and its skin. The skin's freeze_count shows whether hiding and
// showing stay paired: 1 while hidden, 0 once shown, so a second hide would show up as 2.
constexpr int32_t kPresenceRace = 4712;

class FieldPresenceTest : public battle_test::BattleWithPlayerTest {
 protected:
  void SetUp() override {
    BattleWithPlayerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    second_ = &AddField(*battle_, 2);
    row_.race = kPresenceRace;
    orvane::battle::skin_table_for(kPresenceRace).needs_loading = false;
    unit_ = std::make_shared<unit_t>(battle_, 2);
    unit_->info = &row_;
    unit_->body.skin = orvane::battle::make_null_skin(battle_, &row_);
    unit_->facing = 3;
  }
  void TearDown() override {
    // The unit goes before the skin tables and the base tear-down, the reverse of the order in
    // which SetUp made them.
    unit_.reset();
    orvane::battle::reset_skin_tables();
    BattleWithPlayerTest::TearDown();
  }

  // The field must already be owned by a shared_ptr: shared_from_this joins that ownership, where
  // a new shared_ptr on the raw pointer would delete the field a second time.
  std::shared_ptr<orvane::battle::field_t> Second() const {
    return std::static_pointer_cast<orvane::battle::field_t>(second_->shared_from_this());
  }

  orvane::battle::field_t* second_ = nullptr;
  orvane::battle::unitinf_t row_{};
  std::shared_ptr<unit_t> unit_;
};

TEST_F(FieldPresenceTest, AUnitOffTheCurrentFieldIsHiddenAndShowsAgainWhenItBecomesCurrent) {
  orvane::battle::skin_t& skin = *unit_->body.skin;
  unit_->move_to_field(Second(), {3, 3});
  EXPECT_FALSE(unit_->on_active_field);
  EXPECT_FALSE(skin.shown);
  EXPECT_EQ(skin.freeze_count, 1);
  EXPECT_EQ(unit_->body.shadow_alpha, 0);

  // The hidden unit gets an order and a walk by hand, so that the next update has something to
  // cancel.
  unit_->order_move({5, 5}, 4);
  unit_->path.walking = true;
  unit_->update_field_presence();
  EXPECT_FALSE(unit_->path.active) << "the order goes";
  EXPECT_FALSE(unit_->path.walking) << "the action is cancelled";
  EXPECT_EQ(skin.freeze_count, 1) << "hidden once";

  // Overwritten so that the checks after the switch pass only if showing the unit writes its
  // facing and position afresh.
  skin.facing = 0.0f;
  skin.position = {0, 0, 0};
  ASSERT_TRUE(battle_->switch_field(battle_->fields.find(2)));
  unit_->update_field_presence();
  EXPECT_TRUE(unit_->on_active_field);
  EXPECT_TRUE(skin.shown);
  EXPECT_EQ(skin.freeze_count, 0);
  EXPECT_EQ(unit_->body.hidden, 0);
  EXPECT_EQ(unit_->body.shadow_alpha, 255);
  EXPECT_FLOAT_EQ(skin.facing, orvane::battle::direction_angle(3));
  EXPECT_EQ(skin.position, orvane::field::cell_centre(*second_->grid(), {3, 3}, 0.0f));
  EXPECT_EQ(skin.animation_name, "STAND");

  skin.facing = 0.0f;
  unit_->update_field_presence();
  EXPECT_EQ(skin.facing, 0.0f) << "no change of presence, no turn";
  EXPECT_EQ(skin.freeze_count, 0);
}

TEST_F(FieldPresenceTest, PlacingAUnitOnItsOwnFieldMovesOnlyItsCell) {
  unit_->move_to_field(Second(), {3, 3});
  // Taken after the first placement, so an equal revision later means that the repeated placement
  // left the entry grid untouched.
  const uint32_t revision = second_->entry_grid()->revision();
  unit_->move_to_field(Second(), {3, 3});
  EXPECT_EQ(second_->entry_grid()->revision(), revision) << "nothing changes";
  EXPECT_EQ(unit_->body.skin->freeze_count, 1);
  unit_->move_to_field(Second(), {4, 6});
  EXPECT_EQ(unit_->cell, (point_t{4, 6}));
  EXPECT_EQ(unit_->body.skin->position, orvane::field::cell_centre(*second_->grid(), {4, 6}, 0.0f));
  EXPECT_EQ(orvane::battle::field_id(*unit_), 2);
  // A unit made without a battle stands on no field, and its id is then INT_MIN.
  EXPECT_EQ(orvane::battle::field_id(unit_t(nullptr, 2)), INT_MIN);
}

}  // namespace
