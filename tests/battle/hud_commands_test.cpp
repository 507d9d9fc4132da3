// The command bar's selection, covers and input, the pointer tracker over the bar, and the item-box
// indicator's deliveries and input.
#include <gtest/gtest.h>

#include "battle/hud/command_bar.h"
#include "battle/hud/hud_pointer.h"
#include "battle/hud/item_box_panel.h"
#include "battle/hud/status_icons.h"
#include "tests/battle/hud_fixture.h"

namespace hud_test {
namespace {

using orvane::battle::command_bar_t;
using orvane::battle::hud_command_t;
using orvane::battle::hud_pointer_t;
using orvane::battle::item_box_panel_t;
using orvane::battle::status_icons_t;
using orvane::input::input_event_t;

class CommandBarTest : public HudWorld {
 protected:
  void SetUp() override {
    HudWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (int32_t slot = 0; slot < 3; ++slot) {
      auto& entry = control.slot_entries()[slot];
      entry.item = 0x100 + slot;
      entry.count = entry.starting_count = slot;  // slot 0 holds none
    }
    // Full health, but no skill charge (0 of 60) and no bombs (0 of 3); the pointer test below
    // starts from these empty gauges.
    unit = ShownUnit(10, 10, 0, 60, 0, 3);
    made_ = std::make_unique<made_t>(Layout(), host, control);
    made_->bar.set_unit(unit);
  }
  void TearDown() override {
    // The panels go before the base tears down the device they were made on.
    made_.reset();
    HudWorld::TearDown();
  }

  // Slot centres lie 35 canvas units apart, scaled by s, with x0 as the first: at s = 1 slot 3 is
  // at x0 + 105.
  screen_point_t SlotCentre(int32_t slot) const {
    return {made_->bar.x0 + 35 * made_->bar.s * static_cast<float>(slot), made_->bar.y0};
  }

  // The panels, made on the test's device.
  struct made_t {
    made_t(const hud_layout_t& layout, fake_host_t& host, orvane::battle::player_control_t& control)
        : bar(layout, host, control), icons(layout) {}
    command_bar_t bar;
    status_icons_t icons;
  };
  // Held by pointer because the fixture is constructed before SetUp, and the panels need the
  // scale, pictures and device that HudWorld::SetUp prepares.
  std::unique_ptr<made_t> made_;
  std::shared_ptr<unit_t> unit;
  command_bar_t& bar() { return made_->bar; }
};

// Input 7 steps back and 8 steps forward over seven slots. The fake host folds any index into 0 to
// 6, so -1 becomes (-1 + 7) % 7 = 6 and 7 becomes 0.
TEST_F(CommandBarTest, TheSelectionWrapsBothWays) {
  host.selected = 0;
  EXPECT_EQ(bar().map_input({7, false}).command, hud_command_t::consumed);
  EXPECT_EQ(host.selected, 6);
  EXPECT_EQ(bar().map_input({8, false}).command, hud_command_t::consumed);
  EXPECT_EQ(host.selected, 0);
}

TEST_F(CommandBarTest, DecideAndPressGiveTheSlotsCommands) {
  struct Case {
    int32_t slot, command;
  };
  // The item slots give 24 plus the slot, so 0 gives 24 and 4 gives 28, while slots 5 and 6 have
  // commands of their own. Input 4 decides on the selected slot; input 19 presses the slot under
  // the pointer.
  for (const Case c : {Case{0, 24}, Case{4, 28}, Case{5, 2}, Case{6, 3}}) {
    host.selected = c.slot;
    const hud_command_t decided = bar().map_input({4, true});
    EXPECT_EQ(decided.command, c.command) << c.slot;
    EXPECT_TRUE(decided.flag) << "the repeat flag goes with the command";
    host.at = SlotCentre(c.slot);
    EXPECT_EQ(bar().map_input({19, false}).command, c.command) << c.slot;
  }
  // The gap between two slots is the last 3 s of a step: consumed, no command.
  host.at = {bar().bar_left + 33 * bar().s, bar().y0};
  // An offset of 33 lies in the gap from 32 to 35. The bar swallows a press there, while one unit
  // left of the bar the press is left for others.
  EXPECT_EQ(bar().slot_at(host.at), -1);
  EXPECT_EQ(bar().map_input({19, false}).command, hud_command_t::consumed);
  host.at = {bar().bar_left - 1, bar().y0};
  EXPECT_EQ(bar().map_input({19, false}).command, hud_command_t::unhandled);
  EXPECT_EQ(bar().map_input({11, false}).command, hud_command_t::unhandled);
  // While a script holds the input, even a press in the middle of a slot is left unhandled.
  host.script_holds = true;
  host.at = SlotCentre(1);
  EXPECT_EQ(bar().map_input({19, false}).command, hud_command_t::unhandled);
}

TEST_F(CommandBarTest, HoveringASlotSelectsItForTheNextDecide) {
  hud_pointer_t pointer(host, bar(), made_->icons);
  EXPECT_TRUE(pointer.hover(SlotCentre(3), true));
  EXPECT_EQ(host.selected, 3);
  EXPECT_EQ(pointer.kind, hud_pointer_t::command_slot);
  // Hovering wrote the selection, so deciding without a press gives 24 + 3 = 27.
  EXPECT_EQ(bar().map_input({4, false}).command, 27);
  // Over an item slot with stock the pointer asks for the pointing cursor; slot 0 holds none.
  EXPECT_TRUE(pointer.hover(SlotCentre(1), true));
  EXPECT_EQ(host.cursor, 2);
  // The fake host keeps the last cursor asked for, so it is cleared to show that slot 0 asks for
  // none although the hover still counts.
  host.cursor = 0;
  EXPECT_TRUE(pointer.hover(SlotCentre(0), true));
  EXPECT_EQ(host.cursor, 0);
  EXPECT_FALSE(pointer.hover({10, 10}, true));
  EXPECT_EQ(pointer.kind, hud_pointer_t::none);
}

// A slot is covered for either of two reasons, being disabled or status 12 being active, and
// ending one must not lift the other. The covers are read after a refresh each time; an open slot
// has no source, and with nothing covered the whole set is null.
TEST_F(CommandBarTest, StatusTwelveCoversUsableSlots) {
  bar().set_slot_enabled(2, false);
  bar().refresh_blocked(0);
  ASSERT_NE(bar().covers, nullptr);
  EXPECT_FALSE((*bar().covers)[2].empty());
  EXPECT_EQ((*bar().covers)[0].source, nullptr) << "usable slots are open while status 12 is off";
  unit->status_entries()[12].active = true;
  bar().refresh_blocked(12);
  for (int32_t slot = 0; slot < 5; ++slot) EXPECT_NE((*bar().covers)[slot].source, nullptr) << slot;
  unit->status_entries()[12].active = false;
  bar().refresh_blocked(12);
  EXPECT_EQ((*bar().covers)[0].source, nullptr);
  EXPECT_NE((*bar().covers)[2].source, nullptr) << "the disabled slot stays covered";
  bar().set_slot_enabled(2, true);
  bar().refresh_blocked(0);
  EXPECT_EQ(bar().covers, nullptr) << "no cover left";
}

TEST_F(CommandBarTest, TheSkillAsksForThePointerFromOneCharge) {
  host.selected = 5;
  // The selection was written straight into the host, so the bar has to be refreshed before it is
  // asked. The answer depends on that selection: the same argument 2 gives 0 with slot 6 selected
  // and 2 with slot 1.
  bar().refresh_selection();
  unit->fgauge = 19.9f;
  EXPECT_EQ(bar().cursor_for_slot(2), 0);
  unit->fgauge = 20;
  EXPECT_EQ(bar().cursor_for_slot(0), 2);
  host.selected = 6;
  bar().refresh_selection();
  EXPECT_EQ(bar().cursor_for_slot(2), 0) << "no bombs";
  host.selected = 1;
  bar().refresh_selection();
  EXPECT_EQ(bar().cursor_for_slot(2), 2);
}

TEST_F(CommandBarTest, CountsFollowTheStock) {
  auto* icon = dynamic_cast<orvane::numbered_item_icon_t*>(bar().slots[2].icon.get());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->count, 2);
  control.slot_entries()[2].count = 1;
  // The icon holds its own count, so a change of stock shows only after this call. The pointer
  // taken above is read again afterwards, so the refresh must update the icon in place.
  bar().refresh_count(2);
  EXPECT_EQ(icon->count, 1);
}

class ItemBoxTest : public HudWorld {
 protected:
  void SetUp() override {
    HudWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    box = std::make_unique<item_box_panel_t>(Layout(), host);
  }
  void TearDown() override {
    box.reset();
    HudWorld::TearDown();
  }
  std::unique_ptr<item_box_panel_t> box;  // made on the test's device
};

// The first delivery alone does not start the countdown, as another is still expected: the box is
// lit a full second later. Counted from the second delivery, it is lit at 0.49 s, dark at 0.51 s,
// and its burst is gone at 1.01 s.
TEST_F(ItemBoxTest, TwoDeliveriesStayLitUntilHalfASecondAfterTheSecond) {
  box->expect_delivery();
  box->expect_delivery();
  box->deliver(true);
  box->advance(1.0);
  EXPECT_TRUE(box->lit_now());
  box->deliver(true);
  EXPECT_EQ(box->bursts.size(), 1u) << "the first burst ran its second";
  box->advance(0.49);
  EXPECT_TRUE(box->lit_now());
  box->advance(0.02);
  EXPECT_FALSE(box->lit_now());
  box->advance(0.5);
  EXPECT_TRUE(box->bursts.empty());
}

TEST_F(ItemBoxTest, APressOnTheIndicatorOpensTheItems) {
  // The frame picture is 56 high and starts 84 above the anchor, so it spans 84 to 28 above it,
  // and 56 is its middle.
  host.at = {box->anchor.x, box->anchor.y - 56};  // the picture stands above its anchor
  EXPECT_EQ(box->map_input({19, true}).command, 17);
  EXPECT_TRUE(box->map_input({19, true}).flag);
  EXPECT_EQ(box->map_input({11, false}).command, hud_command_t::consumed);
  EXPECT_TRUE(box->hover(host.at, true));
  EXPECT_EQ(host.cursor, 2);
  host.at = {0, 0};
  EXPECT_EQ(box->map_input({19, false}).command, hud_command_t::unhandled);
  EXPECT_FALSE(box->hover(host.at, true));
  // The pointer is still away from the indicator, so input 9 works by the open panel alone. It
  // gives the same command 17 that opens the items, while input 1 passes through.
  host.items_open = true;
  EXPECT_EQ(box->map_input({9, false}).command, 17) << "closes the open items panel";
  EXPECT_EQ(box->map_input({1, false}).command, hud_command_t::unhandled);
}

}  // namespace
}  // namespace hud_test
