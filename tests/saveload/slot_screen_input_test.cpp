// Moving on the slot screen with keys and the wheel as the player does: pages forward and back
// with and without wrapping, across pages at the grid's sides, between the grid and the tab bar,
// the Tab order of its widgets, and the number and minus keys.
#include <gtest/gtest.h>

#include "scenario/switches.h"
#include "tests/saveload/slot_screen_fixture.h"

namespace slot_screen_test {
namespace {

constexpr int32_t kSaveSwitch = 1, kLoadSwitch = 0;

class SlotScreenInput : public SlotScreenOnDevice {
 protected:
  void SetUp() override {
    SlotScreenOnDevice::SetUp();
    if (device_ == nullptr) return;
    SetSystemFlag(kSaveSwitch, true);
    SetSystemFlag(kLoadSwitch, true);
  }
  // The menu of the kind, settled on its first page with the grid focused.
  void OpenSettled(int32_t kind) {
    Open(kind);
    Frames(3);
    sounds.clear();
  }
  menu2::CMenu2* Grid() { return menu->current_grid(); }
};

TEST_F(SlotScreenInput, PageUpWrapsOnceAndStopsOnTheFirstPageWhenHeld) {
  OpenSettled(kSlotMenuLoad);
  ASSERT_EQ(menu->current_page, 0);
  Tap(SDL_SCANCODE_PAGEUP);
  EXPECT_EQ(menu->current_page, 10);
  Tap(SDL_SCANCODE_PAGEDOWN);
  EXPECT_EQ(menu->current_page, 0);

  menu->turn_to_page(2);
  Key(SDL_SCANCODE_PAGEUP, true);
  Frames(1);
  EXPECT_EQ(menu->current_page, 1);
  Frames(40, 0.05);  // two seconds held: the key repeats
  EXPECT_EQ(menu->current_page, 0);
  Key(SDL_SCANCODE_PAGEUP, false);
  Frames(1);
  EXPECT_EQ(menu->current_page, 0);
}

TEST_F(SlotScreenInput, TheWheelTurnsPagesWithoutWrapping) {
  OpenSettled(kSlotMenuLoad);
  Wheel(1);
  Frames(1);
  EXPECT_EQ(menu->current_page, 0);
  Wheel(-1);
  Frames(1);
  EXPECT_EQ(menu->current_page, 1);
}

TEST_F(SlotScreenInput, LeftAndRightLeaveThePageAtTheGridsSides) {
  OpenSettled(kSlotMenuLoad);
  Grid()->SetCursor({0, 2});
  Tap(SDL_SCANCODE_LEFT);
  EXPECT_EQ(menu->current_page, 10);
  EXPECT_EQ(Grid()->GetCursor(), (menu2::GridT{1, 2}));
  EXPECT_EQ(Focused(), Grid());
  Tap(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(menu->current_page, 0);
  EXPECT_EQ(Grid()->GetCursor(), (menu2::GridT{0, 2}));
  Tap(SDL_SCANCODE_RIGHT);  // within the page
  EXPECT_EQ(menu->current_page, 0);
  EXPECT_EQ(Grid()->GetCursor(), (menu2::GridT{1, 2}));
}

TEST_F(SlotScreenInput, UpFromTheTopRowToTheTabBarAndDownToTheFirstRow) {
  OpenSettled(kSlotMenuLoad);
  menu->turn_to_page(3);
  Grid()->Activate();
  Grid()->SetCursor({1, 0});
  Tap(SDL_SCANCODE_UP);
  EXPECT_EQ(Focused(), menu->menu.get());
  EXPECT_EQ(menu->menu->GetCursor(), (menu2::GridT{3, 0}));
  Tap(SDL_SCANCODE_RIGHT);  // the tab bar turns the page and keeps the focus
  EXPECT_EQ(menu->current_page, 4);
  EXPECT_EQ(Focused(), menu->menu.get());
  Grid()->SetCursor({1, 3});
  Tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Focused(), Grid());
  EXPECT_EQ(Grid()->GetCursor(), (menu2::GridT{1, 0}));
}

// The frame stands behind the tabs and the grid: a pointer over a tab, or over the frame's own
// label beside them, leaves it there, a click turns the page, and the keys still act after it.
TEST_F(SlotScreenInput, ClickingEachPageTabTurnsToItsPageAndTheKeysStillAct) {
  OpenSettled(kSlotMenuLoad);
  const auto click = [this](POINT at) {
    Move(at);
    Frames(1);
    Button(true);
    Frames(1);
    Button(false);
    Frames(1);
  };
  const menu2::CellRect label = menu->frame->GetCellRect({0, 0});
  click({static_cast<LONG>(label.left + 4), static_cast<LONG>((label.top + label.bottom) / 2)});
  EXPECT_NE(Focused(), menu->frame.get()) << "the label does not bring the frame forward";
  for (int32_t page = 0; page < 11; ++page) {
    SCOPED_TRACE(testing::Message() << "page " << page);
    const menu2::CellRect tab = menu->menu->GetCellRect({page, 0});
    click({static_cast<LONG>((tab.left + tab.right) / 2),
           static_cast<LONG>((tab.top + tab.bottom) / 2)});
    EXPECT_EQ(menu->current_page, page);
    EXPECT_EQ(Focused(), menu->menu.get());
  }
  sounds.clear();
  Tap(SDL_SCANCODE_PAGEDOWN);
  EXPECT_EQ(menu->current_page, 0) << "from the automatic page round to the first";
  Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(menu->chosen, std::vector<int32_t>{-1}) << "Escape asks to close";
  EXPECT_EQ(sounds, std::vector<std::string>{"se002"});
}

TEST_F(SlotScreenInput, TabVisitsTheWidgetsInTurn) {
  OpenSettled(kSlotMenuLoad);
  ASSERT_NE(menu->mode_tabs, nullptr);
  ASSERT_TRUE(menu->has_mode_tabs);
  const std::vector<menu2::CWidget*> forward = {menu->command_bar.get(), menu->mode_tabs.get(),
                                                Grid()};
  Grid()->Activate();
  for (menu2::CWidget* expected : forward) {
    Tap(SDL_SCANCODE_TAB);
    EXPECT_EQ(Focused(), expected);
  }
  Key(SDL_SCANCODE_LSHIFT, true);
  for (auto expected = forward.rbegin() + 1; expected != forward.rend(); ++expected) {
    Tap(SDL_SCANCODE_TAB);
    EXPECT_EQ(Focused(), *expected);
  }
  Tap(SDL_SCANCODE_TAB);
  EXPECT_EQ(Focused(), Grid());
  Key(SDL_SCANCODE_LSHIFT, false);
  Frames(1);

  menu->mode_tabs.reset();  // neither mode tabs nor a title label
  menu->command_bar->Activate();
  Tap(SDL_SCANCODE_TAB);
  EXPECT_EQ(Focused(), Grid());
}

TEST_F(SlotScreenInput, NumberKeysOpenTheirPagesAndMinusTheAutomaticOne) {
  struct Case {
    int32_t kind;
    SDL_Scancode key;
    int32_t page;
    bool heard;
  };
  const Case cases[] = {
      {kSlotMenuLoad, SDL_SCANCODE_3, 2, true},
      {kSlotMenuLoad, SDL_SCANCODE_0, 9, true},
      {kSlotMenuLoad, SDL_SCANCODE_MINUS, 10, true},
      {kSlotMenuLoad, SDL_SCANCODE_1, 0, true},  // the page shown already
      {kSlotMenuSave, SDL_SCANCODE_MINUS, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " page " << c.page);
    OpenSettled(c.kind);
    Tap(c.key);
    EXPECT_EQ(menu->current_page, c.page);
    EXPECT_EQ(sounds, c.heard ? std::vector<std::string>{"se001"} : std::vector<std::string>{});
    if (c.heard) {
      EXPECT_EQ(Focused(), Grid());
    }
    menu.reset();
    close_all_menus();
    Frames(1);
  }
}

}  // namespace
}  // namespace slot_screen_test
