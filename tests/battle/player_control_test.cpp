// The player's steering and commands in the battle's input step: the direction walk after its start
// delay, clicks on the command bar, the gauge skills, the queued commands, item slots with their
// stock and cooldowns, repeated key events, input resets and the pause panels.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "battle/hud/hud.h"
#include "menu2/ui_pointer.h"
#include "tests/battle/control_fixture.h"

namespace control_test {
namespace {

POINT g_pointer{0, 0};
point_t g_clicked{INT_MIN, INT_MIN};  // the cell of the figure under the pointer

class PlayerControlTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    saved_pointer_ = UiPointer;
    UiPointer.position = [](POINT* out) {
      *out = g_pointer;
      return true;
    };
    player_->path.attack_pattern = {kMainAttack, kGaugeSkill1, kGaugeSkill2};
    player_->path.normal_attack = orvane::find_actioninf(kMainAttack);
    control().take_weapon_actions();
    auto& slot = control().slot_entries()[0];
    slot.item = 0x40;
    slot.values = {0, kItemAction, 0, 0};
    slot.count = slot.starting_count = 3;
    auto& during = control().slot_entries()[1];
    during.item = 0x41;
    during.values = {0, kItemDuringAction, 0, 0};
    during.count = during.starting_count = 1;
  }
  void TearDown() override {
    UiPointer = saved_pointer_;
    ControlTest::TearDown();
  }

  orvane::battle::player_control_t& control() { return battle_->player_control; }
  void Press(int32_t command, bool repeat = false) {
    battle_->input.events.push_back({command, repeat});
  }
  bool Step() { return battle_->input_step(kInputStep); }
  void PointAt(float x, float y) {
    g_pointer = {static_cast<LONG>(x), static_cast<LONG>(y)};
    battle_->input.cursor_x = x;
    battle_->input.cursor_y = y;
  }
  // Holds the direction input toward the field's +x (facing 2) with the camera at yaw 0.
  void HoldEast() {
    battle_->camera_yaw = 0.0f;
    battle_->input.direction_magnitude = 1.0f;
    battle_->input.direction_angle = 0.0f;
  }

  UiPointerAccess saved_pointer_;
};

TEST_F(PlayerControlTest, AHeldDirectionTurnsFirstAndWalksFiveCellsAfterTheStartDelay) {
  HoldEast();
  Step();
  EXPECT_EQ(player_->facing, 2) << "the first step turns";
  EXPECT_FALSE(player_->path.active) << "and does not walk";
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_FALSE(control().walking) << "0.1 s has not passed";
  for (int i = 0; i < 3; ++i) Step();
  ASSERT_TRUE(control().walking);
  EXPECT_EQ(player_->path.cell, (point_t{6, 1}));
  EXPECT_EQ(player_->path.mode, 2);
  // Released: the walk ends where the player was sent, with the stopping order.
  battle_->input.direction_magnitude = 0.0f;
  Step();
  EXPECT_FALSE(control().walking);
  EXPECT_EQ(player_->path.mode, 7);
}

TEST_F(PlayerControlTest, AResetOfTheInputStopsAWalk) {
  HoldEast();
  for (int i = 0; i < 9; ++i) Step();
  ASSERT_TRUE(control().walking);
  battle_->input.reset(true);
  battle_->input.direction_magnitude = 0.0f;
  Step();
  EXPECT_FALSE(control().walking);
  EXPECT_EQ(player_->path.mode, 7) << "sent to its order cell to stop there";
}

TEST_F(PlayerControlTest, AClickOnTheCommandBarNeverMovesThePlayer) {
  const orvane::battle::command_bar_t& bar = battle_->hud->command_bar;
  const float x = (bar.bar_left + bar.bar_right) / 2, y = (bar.bar_top + bar.bar_bottom) / 2;
  PointAt(x, y);
  for (const int32_t command : {18, 11, 19}) {
    Press(command);
    Step();
    EXPECT_FALSE(player_->path.active) << command;
    EXPECT_FALSE(control().hold_move) << command;
  }
  EXPECT_TRUE(started().empty()) << "the skill slot with an empty gauge uses nothing";
}

// The status panel at the top left takes its clicks as the command bar does.
TEST_F(PlayerControlTest, AClickOnTheStatusPanelNeverMovesThePlayer) {
  orvane::battle::status_panel_t& panel = battle_->hud->status_panel;
  // The suite has no picture table: the frame is a plain box of 64 by 32 pixels.
  panel.frame.set_solid(panel.origin.x, panel.origin.y, panel.origin.x + 64, panel.origin.y + 32,
                        0xFFFFFFFF);
  ASSERT_TRUE(panel.hit({panel.origin.x + 8, panel.origin.y + 8}));
  PointAt(panel.origin.x + 8, panel.origin.y + 8);
  for (const int32_t command : {18, 19}) {
    Press(command);
    Step();
    EXPECT_FALSE(player_->path.active) << command;
  }
  panel.shown = false;
  EXPECT_FALSE(panel.hit({panel.origin.x + 8, panel.origin.y + 8})) << "a hidden panel takes none";
}

// A tall figure is picked by its head, above cells of its own, and with the pointer off the ground.
TEST_F(PlayerControlTest, AUnitIsPickedByItsFigureWhereTheGroundPickFindsNoCell) {
  const auto tall = PlaceEnemy(nullptr, {6, 6});
  const auto beside = PlaceEnemy(nullptr, {9, 9});  // under no pointer
  BattleUnitsServices().hit_test = [](unit_t& unit, const float* point) {
    return unit.cell == point_t{6, 6} && point[0] == 100.0f && point[1] == 40.0f;
  };
  PointAt(100.0f, 40.0f);
  EXPECT_EQ(battle_->pick_units(2), std::vector<unit_t*>{tall.get()});
  EXPECT_TRUE(battle_->pick_units(1).empty()) << "only the side asked for";
  PointAt(300.0f, 40.0f);
  EXPECT_TRUE(battle_->pick_units(2).empty()) << "nothing under the pointer";
}

// Two figures under the pointer: the one whose skin stands nearer is picked, whatever the depths of
// the points above their heads (a tall figure's head behind may come nearer than a short one's).
TEST_F(PlayerControlTest, OfTwoFiguresUnderThePointerTheNearerSkinIsPicked) {
  battle_->captured_viewport = {0, 0, 1024, 576, 0.0f, 1.0f};
  const auto behind = PlaceEnemy(nullptr, {6, 6});
  const auto front = PlaceEnemy(nullptr, {6, 4});
  for (const auto& [unit, depth] : {std::pair{behind, 0.8f}, std::pair{front, 0.2f}}) {
    unit->body.skin = orvane::battle::make_null_skin(battle_, nullptr);
    unit->body.skin->position = {0, 0, depth};
  }
  BattleUnitsServices().overlay_position = [](const unit_t& unit, float) {
    return D3DXVECTOR3(0, 0, 1.0f - unit.skin_position().z);
  };
  BattleUnitsServices().hit_test = [](unit_t&, const float*) { return true; };
  PointAt(300.0f, 40.0f);
  EXPECT_EQ(battle_->pick_units(2), std::vector<unit_t*>{front.get()});
}

// A click during an action that chains uses the main action again only when it would hit someone
// from where the player stands; else the clicked unit becomes the player's target, and the running
// action goes on. The units clicked stay on the field: the one in reach comes last.
TEST_F(PlayerControlTest, AClickDuringAChainingActionContinuesItOnlyWithSomeoneInReach) {
  struct Case {
    const char* what;
    int32_t main_action;
    point_t clicked;
    int32_t combo_requests;
    bool retargeted;
  } cases[] = {
      {"a chaining main action, nobody in reach", kChainAttack, {4, 1}, 0, true},
      {"a main action that does not chain, nobody in reach", kMainAttack, {1, 4}, 0, true},
      {"a chaining main action, the clicked enemy in reach", kChainAttack, {2, 2}, 1, false},
  };
  BattleUnitsServices().hit_test = [](unit_t& unit, const float*) {
    return unit.cell == g_clicked;
  };
  PointAt(100.0f, 40.0f);
  player_->facing = 0;
  const auto old_target = PlaceEnemy(nullptr, {9, 1});  // eight cells away
  for (const Case& c : cases) {
    g_clicked = c.clicked;
    const auto clicked = PlaceEnemy(nullptr, c.clicked);
    started().clear();
    control().main_action = orvane::find_actioninf(c.main_action);
    player_->skill.action = orvane::find_actioninf(kChainAttack);
    player_->skill.lock_time = 0;  // the chain window is open
    player_->skill.combo_requests = 0;
    player_->path.target = old_target;
    Press(12);
    Step();
    EXPECT_EQ(player_->skill.combo_requests, c.combo_requests) << c.what;
    EXPECT_TRUE(started().empty()) << c.what;
    EXPECT_EQ(player_->skill.action, orvane::find_actioninf(kChainAttack)) << c.what;
    EXPECT_EQ(player_->get_target(), c.retargeted ? clicked : old_target) << c.what;
  }
}

TEST_F(PlayerControlTest, TheSpecialSkillKeyUsesTheSkillOfTheFullGaugeSegments) {
  struct Case {
    float gauge;
    std::vector<int32_t> started;
  };
  for (const Case& c : {Case{45, {kGaugeSkill2}}, Case{19, {}}, Case{20, {kGaugeSkill1}},
                        Case{100, {kGaugeSkill2}}}) {
    started().clear();
    player_->skill.action = nullptr;
    player_->fgauge = c.gauge;
    Press(2);
    Step();
    EXPECT_EQ(started(), c.started) << c.gauge;
  }
}

TEST_F(PlayerControlTest, DuringAnActionThatCannotBeBrokenOffOnlyTheSkillsAreQueued) {
  player_->skill.action = orvane::find_actioninf(kMainAttack);
  player_->skill.lock_time = DBL_MAX;
  player_->fgauge = 20;
  Press(24);
  Step();
  EXPECT_TRUE(started().empty());
  EXPECT_EQ(control().queued_command, -1) << "an item slot queues nothing";
  EXPECT_EQ(control().slot_count(0), 3);
  Press(2);
  Step();
  EXPECT_EQ(control().queued_command, 2);
  // The queued skill waits for the action to end, then starts.
  Step();
  EXPECT_TRUE(started().empty());
  player_->skill.action = nullptr;
  Step();
  EXPECT_EQ(started(), std::vector<int32_t>{kGaugeSkill1});
  EXPECT_EQ(control().queued_command, -1);
}

TEST_F(PlayerControlTest, AnItemSlotMarkedForActionsWorksDuringTheAction) {
  player_->skill.action = orvane::find_actioninf(kMainAttack);
  player_->skill.lock_time = DBL_MAX;
  Press(25);
  Step();
  EXPECT_EQ(items_used().size(), 1u);
  EXPECT_TRUE(started().empty()) << "the item is used, not its action started";
  EXPECT_EQ(control().slot_count(1), 0);
  player_->skill.action = nullptr;
  Press(25);
  Step();
  EXPECT_EQ(items_used().size(), 1u) << "an empty slot uses nothing";
}

TEST_F(PlayerControlTest, ASlotIsReadyAgainExactlyWhenItsCooldownEnds) {
  orvane::battle::command_bar_t& bar = battle_->hud->command_bar;
  ASSERT_TRUE(control().use_slot(0, false));
  EXPECT_EQ(control().slot_count(0), 2);
  EXPECT_FALSE(bar.enabled[0]) << "covered while it cools down";
  player_->skill.action = nullptr;
  EXPECT_FALSE(control().use_slot(0, false));
  control().tick_cooldowns(1.0);
  EXPECT_FALSE(control().use_slot(0, false));
  control().tick_cooldowns(1.0);
  EXPECT_TRUE(bar.enabled[0]) << "shown ready at the moment it ran out";
  EXPECT_TRUE(control().use_slot(0, false));
  EXPECT_EQ(items_used(), (std::vector<bool>{false, false}));
}

TEST_F(PlayerControlTest, ARepeatedKeyEventUsesNoSlot) {
  Press(24, true);
  Step();
  EXPECT_TRUE(items_used().empty());
  Press(24, false);
  Step();
  EXPECT_EQ(items_used().size(), 1u);
}

TEST_F(PlayerControlTest, ThePauseKeyOpensThePanelAndAgainClosesIt) {
  const int32_t children = battle_->child_count;
  Press(5);
  EXPECT_TRUE(Step());
  EXPECT_TRUE(battle_->pause_open);
  EXPECT_EQ(battle_->child_count, children + 1);
  Press(16);
  EXPECT_TRUE(Step());
  EXPECT_FALSE(battle_->pause_open);
  EXPECT_EQ(battle_->child_count, children);
  // Not while the battle may not run.
  battle_->running = false;
  Press(6);
  EXPECT_FALSE(Step());
  EXPECT_FALSE(battle_->pause_open);
}

}  // namespace
}  // namespace control_test
