// The status page in a book over the sample pack on the headless device: its buttons over the
// panel, the hover following the pointer (and leaving with the window's focus), drags that start
// only beyond the system drag distance, clicks that start and cancel sub-phases, and the slots read
// again after a change.
#include "screens/status_pages.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "media/input/input.h"
#include "menu2/ui_pointer.h"
#include "modes/button_key.h"
#include "screens/title_phase.h"
#include "tests/screens/item_page_fixture.h"

namespace screens_test {
namespace {

using namespace orvane::usual;
using orvane::button_t;
using orvane::item_id;

// Plays pointer and button frames into one status page and reads back what the page did. A frame
// goes through Tick, which sets the shared pointer position and the left button and then ticks the
// page; the page reads the position through the replaced UiPointer hook. Results show up in the
// page's sub_phase, in its panel and in the recorded sounds. Since UiPointer is global state,
// set-up saves it and tear-down has to put it back.
constexpr item_id kCarried{40, 0, 0};

// Both values live at namespace scope because the hook that reads them is a lambda without
// captures.
POINT g_page_pointer{0, 0};
bool g_window_active = true;

class StatusPageTest : public ItemPageDevice {
 protected:
  // An early return or a failed assertion leaves book null, and TearDown takes that as the sign
  // that the pointer hook was not replaced.
  void SetUp() override {
    ItemPageDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(DIApplication::Create(nullptr), S_OK);
    saved_pointer_ = UiPointer;
    g_window_active = true;
    UiPointer.position = [](POINT* out) {
      *out = g_page_pointer;
      return g_window_active;
    };
    clear_users();
    user = current_user();
    // Count, total and the had mark are set together, and before the page is made, so its list
    // holds the potion at index 0 and the closing entry at index 1.
    auto& stock = user->stock_for_write(kCarried);
    stock.count = stock.total = 3;
    stock.had = true;
    book = new test_book_t();
    page = book->add_page<status_menu_phase_t>(0, 0);
    book->layout_tabs({});
    page->unit_changed(user->find_unit(10));
    sounds.clear();
  }
  void TearDown() override {
    if (book != nullptr) {
      // The test's own reference to the page goes first, then the book is closed; the hook is
      // restored after that, while the device of the base fixture still exists.
      page.reset();
      book->close(0);
      UiPointer = saved_pointer_;
      DIApplication::Destroy();
    }
    user.reset();
    clear_users();
    ItemPageDevice::TearDown();
  }

  // One frame with the given input. A press or release exists just as the difference between two
  // calls, so a press needs a call with the button up before it. 0x80 is the high bit by which
  // DirectInput marks a button as down.
  void Tick(POINT at, bool down) {
    g_page_pointer = at;
    TheDIApplication->mouseState.rgbButtons[0] = down ? 0x80 : 0;
    page->tick(0.02);
  }
  static POINT Centre(const status_show_t::food_t& entry) {
    return {static_cast<LONG>(entry.centre.x), static_cast<LONG>(entry.centre.y)};
  }
  // Whether pressing on the point and moving by the offset with the button held starts a drag.
  bool Drags(POINT from, POINT by) {
    Tick(from, false);
    Tick(from, true);
    Tick({from.x + by.x, from.y + by.y}, true);
    // Read while the button is still held, because the release and the cancel below clear up for
    // the next call on the same page.
    const bool started = page->sub_phase != nullptr;
    Tick({from.x + by.x, from.y + by.y}, false);
    page->cancel_pick(false);
    return started;
  }

  std::shared_ptr<user_t> user;
  test_book_t* book = nullptr;
  std::shared_ptr<status_menu_phase_t> page;
  UiPointerAccess saved_pointer_{};
};

TEST_F(StatusPageTest, ButtonsCoverTheCommandLinesTheSlotsAndEveryOwnedEntry) {
  const auto bounds = [](button_t* button) { return button->bounds(); };
  // Lists the edges as left, top, right, bottom so that the whole box compares with a button's
  // bounds at once.
  const auto box = [](const status_show_t::rect_t& r) {
    return std::array<float, 4>{r.left, r.top, r.right, r.bottom};
  };
  EXPECT_EQ(bounds(page->weapon_button), box(page->panel.weapon_box));
  EXPECT_EQ(bounds(page->decor_button), box(page->panel.decor_box));
  EXPECT_EQ(bounds(page->title_button), box(page->panel.title_box));
  ASSERT_EQ(page->panel.list.size(), 2u) << "the potion and the closing entry";
  for (const auto& entry : page->panel.list)
    EXPECT_NE(page->buttons->find(button_key(*entry)), page->buttons->end());
  for (const auto& slot : page->panel.slots)
    EXPECT_NE(page->buttons->find(button_key(*slot)), page->buttons->end());
  // No image rows for the hover pictures: they stay empty.
  EXPECT_TRUE(page->weapon_hover.empty());
  EXPECT_TRUE(page->title_hover.empty());
}

TEST_F(StatusPageTest, ADragStartsOnlyBeyondTheSystemDragDistance) {
  const POINT potion = Centre(*page->panel.list[0]);
  struct row_t {
    LONG dx, dy;
    bool started;
  };
  // Four pixels are within the limit and five are beyond it. The axes are judged separately: (-4,
  // -4) is about 5.7 pixels long and still starts nothing, while (5, 0) does.
  for (const row_t row : {row_t{4, 0, false}, row_t{5, 0, true}, row_t{0, 4, false},
                          row_t{0, 5, true}, row_t{-4, -4, false}, row_t{-5, 0, true}}) {
    sounds.clear();
    EXPECT_EQ(Drags(potion, {row.dx, row.dy}), row.started) << row.dx << ", " << row.dy;
    EXPECT_EQ(!sounds.empty() && sounds.front() == "se001", row.started);
  }
  // An empty slot is never dragged; the closing entry of the grid is.
  EXPECT_FALSE(Drags(Centre(*page->panel.slots[0]), {10, 0}));
  EXPECT_TRUE(Drags(Centre(*page->panel.list[1]), {10, 0}));
}

TEST_F(StatusPageTest, AReleaseBeforeTheDistanceOrARunningSubPhaseStartsNoDrag) {
  const POINT potion = Centre(*page->panel.list[0]);
  Tick(potion, false);
  Tick(potion, true);
  Tick(potion, false);
  // Ten pixels would be far enough, but the button is already up.
  Tick({potion.x + 10, potion.y}, false);
  EXPECT_EQ(page->sub_phase, nullptr);

  page->open_title_page();
  // Holding the pointer keeps the title page alive, so an equal address later means the same
  // sub-phase and not a new one.
  const auto title = page->sub_phase;
  Tick(potion, false);
  Tick(potion, true);
  Tick({potion.x + 10, potion.y}, true);
  EXPECT_EQ(page->sub_phase, title);
}

TEST_F(StatusPageTest, TheHoverFollowsThePointerWhileTheWindowIsActive) {
  const status_show_t::entry_ref potion{1, 0};
  Tick(Centre(*page->panel.list[0]), false);
  EXPECT_EQ(page->panel.hover_ref, potion);
  Tick({0, 0}, false);
  EXPECT_EQ(page->panel.hover_ref, (status_show_t::entry_ref{0, -1}));
  Tick(Centre(*page->panel.list[0]), false);
  // The pointer stays on the potion; the hook's false result alone has to clear the hover to {0,
  // -1}.
  g_window_active = false;
  page->tick(0.02);
  EXPECT_EQ(page->panel.hover_ref, (status_show_t::entry_ref{0, -1}));
}

TEST_F(StatusPageTest, CommandButtonsStartSubPhasesAndACancelPutsThemAway) {
  page->on_click(true, page->weapon_button);
  ASSERT_NE(page->sub_phase, nullptr);
  EXPECT_EQ(sounds, std::vector<std::string>{"se001"});
  // One more se001 and no cancel sound se002 shows that replacing a running sub-phase is not
  // reported as a cancel.
  page->on_click(true, page->title_button);
  EXPECT_NE(dynamic_cast<title_phase_t*>(page->sub_phase.get()), nullptr)
      << "the running sub-phase gave way silently";
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001", "se001"}));

  EXPECT_TRUE(page->cancel_pick(true));
  EXPECT_EQ(page->sub_phase, nullptr);
  EXPECT_EQ(sounds.back(), "se002");
  EXPECT_FALSE(page->cancel_pick(true)) << "nothing left to cancel";

  page->on_click(true, page->decor_button);
  page->fail_pick();
  EXPECT_EQ(page->sub_phase, nullptr);
  EXPECT_EQ(sounds.back(), "se003");

  // The equipment list stays through frames until the page ends it.
  page->on_click(true, page->weapon_button);
  page->tick(0.02);
  EXPECT_NE(page->sub_phase, nullptr);
}

TEST_F(StatusPageTest, NoticesMarkThePanelStale) {
  // Both marks are lowered by hand, since the set-up has already announced a unit. Changed stats
  // then raise the level to 1, and another unit raises it to 2.
  page->panel.stats_level = 0;
  page->panel.titles_stale = false;
  page->stats_changed();
  EXPECT_EQ(page->panel.stats_level, 1);
  page->titles_changed();
  EXPECT_TRUE(page->panel.titles_stale);
  page->unit_changed(user->find_unit(20));
  EXPECT_EQ(page->panel.unit, user->find_unit(20));
  EXPECT_EQ(page->panel.stats_level, 2);
}

TEST_F(StatusPageTest, RebindingReadsTheSlotsIntoTheSameEntries) {
  status_show_t::food_t* const slot = page->panel.slots[2].get();
  // Written straight into the user, so the page learns of it through the rebind call below.
  user->itemslots[2] = kCarried;
  page->rebind_slot_buttons();
  EXPECT_EQ(page->panel.slots[2].get(), slot) << "the button's key still names the slot";
  EXPECT_EQ(item_id::from_bits(slot->item.id), kCarried);
  EXPECT_GT(slot->count, 0);
  EXPECT_NE(slot->icon, nullptr);
}

}  // namespace
}  // namespace screens_test
