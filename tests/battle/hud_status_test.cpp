// The shown-value tween, the status panel's gauges and bombs, the status icon column and the
// centred messages.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/hud/center_messages.h"
#include "battle/hud/gauge_tween.h"
#include "battle/hud/status_icons.h"
#include "battle/hud/status_panel.h"
#include "tests/battle/hud_fixture.h"

namespace hud_test {
namespace {

using orvane::battle::center_messages_t;
using orvane::battle::gauge_tween_t;
using orvane::battle::status_icons_t;
using orvane::battle::status_panel_t;

// The right edge of the picture a quad shows, relative to its record's left; NaN when none.
float shown_width(const orvane::image_quad_t& quad) {
  // dynamic_cast on a null source yields null, so a quad without a source, with another kind of
  // source or without a texture comes back as NaN, which the cases below use for an empty segment.
  const auto* image = dynamic_cast<const orvane::image_source_t*>(quad.source.get());
  if (image == nullptr || image->texture == nullptr) return NAN;
  return image->source.right - image->source.left;
}

// Each pair holds the rate for a target at zero and the rate for a target at the maximum. jump
// puts the tween on its starting value without any movement, so a test begins at rest.
gauge_tween_t hp_tween(double current, double maximum) {
  gauge_tween_t tween;
  tween.falling = {5.0, 3.0};
  tween.rising = {4.0, 2.0};
  tween.maximum = maximum;
  tween.jump(current);
  return tween;
}

// The time to arrive is one over the rate, whatever the distance, because the speed is the rate
// times the distance. Half way up lies between the rising rates 4 and 2, which gives 3 and so a
// third of a second.
TEST(GaugeTween, MovesAtTheRateOfWhereTheTargetLies) {
  struct Case {
    double current, maximum, target, seconds;
  };
  // Falling to empty at rate 5, rising to full at 2, rising to half way at 3.
  for (const Case& c : {Case{10, 10, 0, 0.2}, Case{0, 10, 10, 0.5}, Case{0, 10, 5, 1.0 / 3.0}}) {
    gauge_tween_t tween = hp_tween(c.current, c.maximum);
    orvane::battle::set_tween_target(tween, c.target);
    // The two steps add up to 1.01 of the expected time. Falling from 10 at 50 a second leaves 0.1
    // after 0.198 s, and the next 0.004 s would overshoot to -0.1 if the step did not stop at the
    // target.
    tween.step(c.seconds * 0.99);
    EXPECT_NE(tween.current, c.target) << c.target;
    tween.step(c.seconds * 0.02);
    EXPECT_EQ(tween.current, c.target) << "stops exactly on the target";
    EXPECT_FALSE(tween.step(0.1));
  }
}

TEST(GaugeTween, TheSameTargetAgainKeepsTheSpeed) {
  gauge_tween_t tween = hp_tween(10, 10);
  orvane::battle::set_tween_target(tween, 4);
  const double speed = tween.speed;
  tween.step(0.05);
  // Less distance is left now than at the first call, so working the speed out again would slow
  // the gauge down. Setting an unchanged target has to leave the running speed alone, since a
  // caller may repeat it while the gauge moves.
  orvane::battle::set_tween_target(tween, 4);
  EXPECT_EQ(tween.speed, speed);
}

TEST(GaugeTween, AGaugeWithoutMaximumMovesAtItsFirstRate) {
  gauge_tween_t tween = hp_tween(0, 0);
  orvane::battle::set_tween_target(tween, 5);
  // Placing the target by dividing through a maximum of zero would give an infinite or undefined
  // rate. The expected speed is the first rising rate, 4, times the distance, 5.
  EXPECT_TRUE(std::isfinite(tween.speed));
  EXPECT_DOUBLE_EQ(tween.speed, 4.0 * 5);
}

class StatusPanelTest : public HudWorld {};

TEST_F(StatusPanelTest, BombIconsFollowTheShownCount) {
  status_panel_t panel(Layout());
  auto unit = ShownUnit(50, 100, 0, 20, 1, 3);
  panel.set_unit(unit);
  ASSERT_EQ(panel.settled_bombs.size(), 1u);
  unit->gauge = 2;
  panel.refresh(false);
  // The count climbs from 1 to 2 at 2 a second. A rising count shows the next whole bomb shortly
  // after it passes the last one: not yet at 1.008, but already at 1.012.
  panel.advance(0.004);  // 1.008
  EXPECT_EQ(panel.bomb_shown, 1);
  panel.advance(0.002);  // 1.012
  EXPECT_EQ(panel.bomb_shown, 2);
  // The new bomb counts as settled at once, while its drop runs beside it as a separate animation.
  EXPECT_EQ(panel.settled_bombs.size(), 2u);
  EXPECT_EQ(panel.animated_bombs.size(), 1u) << "the new bomb drops in";
  // Long enough for both the count to reach 2 and the drop to finish, so the fall below starts
  // from rest.
  panel.advance(0.5);
  EXPECT_TRUE(panel.animated_bombs.empty());

  unit->gauge = 1;
  panel.refresh(false);
  // refresh sets the new target but leaves the shown count alone; it changes in advance.
  EXPECT_EQ(panel.bomb_shown, 2);
  panel.advance(0.001);
  EXPECT_EQ(panel.bomb_shown, 1) << "a falling count shows the whole value below it";
  EXPECT_EQ(panel.settled_bombs.size(), 1u);
  EXPECT_EQ(panel.animated_bombs.size(), 1u) << "the lost bomb flies off";
}

TEST_F(StatusPanelTest, FiveBombsShowThreeIcons) {
  status_panel_t panel(Layout());
  // The icons stop at three however many bombs the unit holds, and a unit that is newly set gets
  // them in place without the drop.
  panel.set_unit(ShownUnit(50, 100, 0, 20, 5, 5));
  EXPECT_EQ(panel.settled_bombs.size(), 3u);
  EXPECT_TRUE(panel.animated_bombs.empty());
}

TEST_F(StatusPanelTest, SkillSegmentsShareTheGauge) {
  struct Case {
    float skill, maximum;
    std::vector<float> widths;  // NaN: empty
    int32_t charges;
    bool full;
  };
  // A charge costs 20. A maximum of 60 gives three segments of 20, so 39 fills one and leaves 19
  // for the second. With 80 the last segment takes the remaining 40, and 60 leaves 20 of it
  // filled. The gauge counts as full once the charges match the segments, hence full at 60 of 80.
  const Case cases[] = {
      // Segments of 75 pixels: the first full, the second at 19/20, the third empty.
      {39, 60, {75, 75 * 19.0f / 20, NAN}, 1, false},
      // The last of three segments holds 40 of a maximum of 80.
      {60, 80, {75, 75, 75 * 20.0f / 40}, 3, true},
      {20, 20, {230}, 1, true},
  };
  for (const Case& c : cases) {
    status_panel_t panel(Layout());
    panel.set_unit(ShownUnit(50, 100, c.skill, c.maximum, 0, 0));
    // Checked with ASSERT because the loop indexes the segments by the expected widths.
    ASSERT_EQ(panel.segments.size(), c.widths.size()) << c.maximum;
    for (size_t i = 0; i < c.widths.size(); ++i) {
      const float width = shown_width(panel.segments[i].quad);
      if (std::isnan(c.widths[i]))
        EXPECT_TRUE(std::isnan(width)) << c.skill << " segment " << i;
      else
        EXPECT_NEAR(width, c.widths[i], 1e-3) << c.skill << " segment " << i;
    }
    EXPECT_EQ(panel.charges_shown, c.charges) << c.skill;
    EXPECT_EQ(panel.full, c.full) << c.skill;
  }
}

TEST_F(StatusPanelTest, AUnitWithoutMaximumShowsAnEmptyBar) {
  status_panel_t panel(Layout());
  // Five hit points of a maximum of zero have no fraction to draw, so the bar stays empty.
  panel.set_unit(ShownUnit(5, 0, 0, 0, 0, 0));
  EXPECT_TRUE(panel.hp_bar.empty());
  // Nothing is checked afterwards: the step just has to get through with every maximum at zero.
  panel.advance(0.1);
}

TEST_F(StatusPanelTest, HitPointsAnimateAndTheirDigitsFollowTheWholeValue) {
  status_panel_t panel(Layout());
  auto unit = ShownUnit(100, 100, 0, 20, 0, 0);
  panel.set_unit(unit);
  EXPECT_EQ(panel.hp_digits.size(), 7u) << "100, the separator and 100";
  unit->hp = 0;
  panel.refresh(false);
  // Emptying the bar takes 0.2 s, so half of that leaves 50 of 100. The text is then "50", the
  // separator and "100", six digits instead of seven.
  panel.advance(0.1);
  EXPECT_EQ(panel.drawn_hp, 50);
  EXPECT_EQ(panel.hp_digits.size(), 6u);
  panel.advance(0.1);
  EXPECT_EQ(panel.drawn_hp, 0);
  EXPECT_TRUE(panel.hp_bar.empty());
}

class StatusIconsTest : public HudWorld {};

TEST_F(StatusIconsTest, RowsCloseTheGapOfAnEndedCondition) {
  status_icons_t icons(Layout());
  auto unit = ShownUnit(1, 1, 0, 0, 0, 0);
  icons.unit = unit;
  for (const int32_t id : {2, 5, 9}) unit->status_entries()[id].active = true;
  // Id 0 has no active entry, yet the next advance lays out 2, 5 and 9: a request makes the whole
  // column be worked out again, not just the row of its id.
  icons.request(0);
  icons.advance();
  ASSERT_EQ(icons.rows_shown, 3);
  unit->status_entries()[5].active = false;
  icons.request(5);
  icons.advance();
  ASSERT_EQ(icons.rows_shown, 2);
  // Condition 9 moves up from the third row to the second, and its quad is offset by one row
  // instead of two.
  EXPECT_EQ(icons.row_ids[1], 9);
  EXPECT_EQ(icons.quads[9].offset_y, icons.row_step);
  const screen_point_t second_row{icons.first.x, icons.first.y + icons.row_step};
  // A hit packs the condition's id into the low 16 bits and the row, counted from zero, above
  // them. A miss is -1, as for the third row, which is now vacant.
  EXPECT_EQ(icons.hit_test(second_row), 9 | (1 << 16));
  EXPECT_EQ(icons.hit_test({icons.first.x, icons.first.y + 2 * icons.row_step}), -1);
  EXPECT_EQ(icons.hit_test({icons.first.x + 40, icons.first.y}), -1);
}

// The easy difficulty's armor is a bonus of the player's own, never a timed entry: its status flag
// shows it as an entry would. A weapon's quick and critical bonuses carry no flag and show nothing.
TEST_F(StatusIconsTest, AConditionShowsByItsStatusFlagOrItsEntryNotByAnyBonus) {
  // Declared before the icons and the unit so that it outlives both, since the unit is given a
  // pointer into it.
  orvane::battle::unit_t::bonus_table_t bonuses{};
  status_icons_t icons(Layout());
  auto unit = ShownUnit(1, 1, 0, 0, 0, 0);
  unit->bonuses = bonuses.data();
  icons.unit = unit;
  for (const int32_t id : {3, 5, 7}) bonuses[id].present = true;
  // make_unique zeroes the array, so no id but 7 has its flag set. Ids 3 and 5 then have nothing
  // but a bonus and must not appear.
  unit->status_visual_flags = std::make_unique<std::array<uint8_t, unit_t::status_count>>();
  (*unit->status_visual_flags)[7] = 1;
  unit->status_entries()[9].active = true;
  icons.request(0);
  icons.advance();
  ASSERT_EQ(icons.rows_shown, 2);
  EXPECT_EQ(icons.row_ids[0], 7);
  EXPECT_EQ(icons.row_ids[1], 9);
}

TEST_F(StatusIconsTest, IdsOutsideTheColumnAreIgnored) {
  status_icons_t icons(Layout());
  // 15 is the first id past the end of the column, and 14 below is the last one accepted.
  for (const int32_t id : {15, -1, 100}) icons.request(id);
  EXPECT_TRUE(icons.pending.empty());
  icons.request(14);
  EXPECT_EQ(icons.pending.size(), 1u);
}

class CenterMessagesTest : public HudWorld {};

// Steps of 1/16 s land exactly on the phase ends.
void run(center_messages_t& messages, double seconds) {
  // A sixteenth is exact in binary, so the steps add up without drift. The cast drops a fraction
  // of a step, so durations should be multiples of 1/16.
  for (int32_t i = 0; i < static_cast<int32_t>(seconds * 16); ++i) messages.advance(1.0 / 16);
}

TEST_F(CenterMessagesTest, AReleasedMessageStillShowsItsWholeRun) {
  center_messages_t messages(Layout());
  // Letting go of the handle at once does not cut the message short: it fades in for 0.5 s, stays
  // for 1 s and fades out for 0.5 s. After 31 steps it is in its last phase, and step 32 removes
  // it.
  messages.add("released").reset();
  run(messages, 2.0 - 1.0 / 16);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages.front().state, 2);
  run(messages, 1.0 / 16);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CenterMessagesTest, AHeldMessageStaysAtFullAlpha) {
  center_messages_t messages(Layout());
  // The handle needs a name: a discarded temporary would release the message immediately. Five
  // seconds is well past the 2 s a released message lasts.
  const auto handle = messages.add("held");
  run(messages, 5);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages.front().alpha, 1.0f);
  EXPECT_EQ(messages.backdrop.alpha, 1.0);
}

TEST_F(CenterMessagesTest, TheBackdropFollowsTheBrighterMessage) {
  center_messages_t messages(Layout());
  messages.add("first").reset();
  run(messages, 1.625);  // fading out: alpha 0.75
  const auto second = messages.add("second");
  run(messages, 0.125);  // the second fading in at 0.25, the first fading out at 0.5
  ASSERT_EQ(messages.messages.size(), 2u);
  // The backdrop takes the larger alpha, 0.5 against 0.25, and not their sum, so it does not
  // flicker as one message replaces another.
  EXPECT_DOUBLE_EQ(messages.backdrop.alpha, 0.5);
  run(messages, 0.25);  // the first gone, the second fading in at 0.75
  EXPECT_DOUBLE_EQ(messages.backdrop.alpha, 0.75);
}

}  // namespace
}  // namespace hud_test
