// The game-mode base: its steps, the live modes and the busy count.
#include "modes/system.h"

#include <gtest/gtest.h>

#include "tests/modes/mode_fixture.h"

namespace {

using modes_test::ModeFixture;
using modes_test::test_mode_t;
using orvane::system::live_systems;
using orvane::system::mode_busy_count;
using orvane::system::system_t;

TEST_F(ModeFixture, FirstUpdateAdvancesOneSixtiethWhateverTheFrameStep) {
  auto* mode = new test_mode_t;
  mode->Update(0.5);
  mode->Update(0.02);
  ASSERT_EQ(mode->steps.size(), 2u);
  EXPECT_DOUBLE_EQ(mode->steps[0], 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(mode->steps[1], 0.02);
  EXPECT_EQ(mode->current_step, 0.0);
}

TEST_F(ModeFixture, LiveModesAreListedOldestFirstAndLeaveWhenDestroyed) {
  auto* first = new test_mode_t("first");
  auto* second = new test_mode_t("second");
  ASSERT_EQ(live_systems().size(), 2u);
  EXPECT_EQ(live_systems().front(), first);
  EXPECT_EQ(second->instance_id, first->instance_id + 1);
  first->Release();
  ASSERT_EQ(live_systems().size(), 1u);
  EXPECT_EQ(live_systems().front(), second);
}

TEST_F(ModeFixture, DestroyLiveBattleWithoutBattleDeletesNothing) {
  new test_mode_t("title_selector");
  new test_mode_t("Battle");
  EXPECT_EQ(system_t::find_live_battle(), live_systems().end());
  EXPECT_FALSE(system_t::destroy_live_battle());
  EXPECT_EQ(live_systems().size(), 2u);
}

TEST_F(ModeFixture, DestroyLiveBattleDeletesTheFirstBattle) {
  new test_mode_t("battle");
  auto* other = new test_mode_t("shop_menu");
  EXPECT_TRUE(system_t::destroy_live_battle());
  ASSERT_EQ(live_systems().size(), 1u);
  EXPECT_EQ(live_systems().front(), other);
  EXPECT_EQ(GetProcessCount(), 1u);
}

TEST_F(ModeFixture, BusyCountIsHeldOnceAndGivenBackOnDestruction) {
  const int32_t before = mode_busy_count;
  auto* mode = new test_mode_t;
  mode->count_busy();
  mode->count_busy();
  EXPECT_EQ(mode_busy_count, before + 1);
  mode->Release();
  EXPECT_EQ(mode_busy_count, before);
}

}  // namespace
