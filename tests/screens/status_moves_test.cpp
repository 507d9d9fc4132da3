// The equipment list, the item moves and the item pages inside the status menu over the sample
// pack on the headless device: a pending move given up for the weapon list, a cancel that puts the
// pointer back on the row, moves and equipping that refresh the balloons and the save image, and
// item pages that browse silently and remember their place.
#include <SDL.h>
#include <gtest/gtest.h>

#include "core/process.h"
#include "core/value.h"
#include "media/input/input.h"
#include "menu2/input_event.h"
#include "menu2/ui_pointer.h"
#include "modes/button_key.h"
#include "modes/dialog.h"
#include "saveload/save_body.h"
#include "saveload/save_capture.h"
#include "saveload/save_data.h"
#include "scenario/switches.h"
#include "screens/equip_phase.h"
#include "screens/slot_move_phase.h"
#include "screens/status_item_phase.h"
#include "screens/status_menu.h"
#include "services/save_menus.h"
#include "tests/screens/player_fixture.h"

namespace screens_test {
namespace {

using namespace orvane::usual;
using orvane::button_t;
using orvane::item_id;

constexpr item_id kDrink{40, 0, 0}, kAntidote{41, 0, 0};

// Where the replaced UiPointer says the pointer is. Tests set it directly, and the program's own
// pointer moves write it too.
POINT g_at{0, 0};
// Holds only the positions the program itself sends through UiPointer; points set by Tick or by a
// test are not entered, so back() is the last place the program chose.
std::vector<POINT> g_placed_at;
int g_images = 0;

// Fixture that swaps the global pointer access and the save services for recording versions, and
// puts the real ones back in TearDown.
class StatusMovesTest : public PlayerDevice {
 protected:
  void SetUp() override {
    PlayerDevice::SetUp();
    // Returning from the base SetUp does not stop this one, so a skip or a fatal failure there has
    // to be checked before anything is built on it.
    if (IsSkipped() || HasFatalFailure()) return;
    // The item pages' tabs, 60 x 30 pictures at their tab places.
    using modes_test::ImageRecord;
    for (uint32_t id = 551; id <= 564; ++id)
      images().push_back(ImageRecord(id, 60, 30, "screens_button.png"));
    // The tab pictures were appended at the end, so the list is put back into ascending id order.
    std::sort(images().begin(), images().end(),
              [](const auto& a, const auto& b) { return a.image_id < b.image_id; });
    // SDL reads the driver hint when its video part starts, so it is set before the application is
    // created.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(DIApplication::Create(nullptr), S_OK);
    pointer_ = UiPointer;
    // Reading hands out g_at and reports success through the comma operator; placing updates g_at
    // and the record together, so a later read sees the new place.
    UiPointer = {[](POINT* out) { return *out = g_at, true; },
                 [](POINT at) { g_placed_at.push_back(g_at = at); }};
    save_menus_ = SaveMenusServices();
    // Counts the call and returns 0 without building a save image.
    SaveMenusServices().PushGameData = [](const char*, const char*, bool) { return ++g_images, 0; };
    g_images = 0;
    g_placed_at.clear();
    SetSystemFlag(0, true);
    SetSystemFlag(1, true);
    Own(kDrink, 4);
    Own(kAntidote, 2);
    Own(kSword, 1);
    Own(kDagger, 1);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Menus left open by a test that stopped early are released first, while the replaced
      // pointer and services and the application still exist.
      ReleaseAllProcesses();
      UiPointer = pointer_;
      SaveMenusServices() = save_menus_;
      DIApplication::Destroy();
    }
    PlayerDevice::TearDown();
  }
  // Opens a new menu and finds its status page. The tests never delete the menu: they end it with
  // close(0), after which the pointers from this opening must not be used. Sounds are cleared
  // last, so a test sees only those made after opening.
  status_menu_t& Open() {
    menu = new status_menu_t(RACE_Player1);
    for (const auto& page : menu->all_pages())
      if (auto* status = dynamic_cast<status_menu_phase_t*>(page.get())) this->page = status;
    sounds.clear();
    return *menu;
  }
  // Finds the list entry by item id. A missing item throws, which fails the test at once, as a
  // reference cannot be null.
  status_show_t::food_t& Entry(item_id id) {
    for (const auto& entry : page->panel.list)
      if (orvane::id_of(entry->item) == id) return *entry;
    throw std::logic_error("no entry");
  }
  button_t* ButtonOf(const status_show_t::food_t& entry) {
    const auto found = page->buttons->find(button_key(entry));
    return found != page->buttons->end() ? &*found : nullptr;
  }
  // The item group's page of the tab list, held by the menu.
  status_item_phase_t* ItemPage(int32_t tab) {
    for (const auto& shown : menu->all_pages())
      if (shown->group == 1 && shown->tab == tab)
        return dynamic_cast<status_item_phase_t*>(shown.get());
    return nullptr;
  }
  // One frame of the page with the pointer at the point and the left button as given.
  void Tick(orvane::screen_point_t at, bool down) {
    // Sets the pointer without adding to g_placed_at. 0x80 is the high bit that marks a
    // DirectInput button as held.
    g_at = {static_cast<LONG>(at.x), static_cast<LONG>(at.y)};
    TheDIApplication->mouseState.rgbButtons[0] = down ? 0x80 : 0;
    page->tick(0.02);
  }

  status_menu_t* menu = nullptr;
  status_menu_phase_t* page = nullptr;

 private:
  UiPointerAccess pointer_{};
  save_menus_services save_menus_{};
};

TEST_F(StatusMovesTest, AClickMoveTakesThePotionIntoASlotAndRefreshesBalloonsAndSaveImage) {
  if (IsSkipped()) return;
  Open();
  status_show_t::food_t& potion = Entry(kDrink);
  page->on_click(true, ButtonOf(potion));
  ASSERT_NE(dynamic_cast<cnc_phase_t*>(page->sub_phase.get()), nullptr);
  EXPECT_EQ(page->panel.selection_ref, (status_show_t::entry_ref{1, potion.index}));
  const auto slot_centre = page->panel.slots[1]->centre;
  // The button is seen up, down and up again over the slot. The slot is still empty after the
  // second frame and filled after the third, so it is the release that decides.
  Tick(slot_centre, false);
  Tick(slot_centre, true);
  EXPECT_EQ(user->itemslots[1], item_id{}) << "a press alone does not decide";
  Tick(slot_centre, false);
  EXPECT_EQ(user->itemslots[1], kDrink);
  EXPECT_EQ(page->sub_phase, nullptr);
  // One sound comes from picking the potion up and one from putting it down.
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001", "se001"}));
  EXPECT_EQ(g_images, 1) << "the save image holds the new slot";
  EXPECT_EQ(orvane::id_of(page->panel.slots[1]->item), kDrink) << "the slot shows it at once";
  menu->close(0);
}

TEST_F(StatusMovesTest, TheSaveImageHoldsTheSlotAMoveFilled) {
  if (IsSkipped()) return;
  SaveMenusServices().PushGameData = PushGameData;  // the game's own capture
  Open();
  // Calls the drop directly, without the click and the frames of the test above.
  drop_entry(*page, {1, Entry(kAntidote).index}, *page->panel.slots[3]);
  ASSERT_EQ(user->itemslots[3], kAntidote);
  DecodedBody saved;
  ASSERT_EQ(DecodeSaveBody(CurrentSaveData().body, &saved), 0);
  ASSERT_FALSE(saved.players.users.empty());
  EXPECT_EQ(saved.players.users.back()->itemslots[3], kAntidote);
  menu->close(0);
}

TEST_F(StatusMovesTest, TheWeaponRowGivesAPendingMoveUpSilentlyAndACancelReturnsToTheRow) {
  if (IsSkipped()) return;
  Open();
  status_show_t::food_t& potion = Entry(kDrink);
  page->on_click(true, ButtonOf(potion));
  ASSERT_EQ(page->panel.selected, &potion);
  page->on_click(true, page->weapon_button);
  EXPECT_NE(dynamic_cast<equip_phase_t*>(page->sub_phase.get()), nullptr);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001", "se001"})) << "no se002 for the move";
  EXPECT_EQ(page->panel.selection_ref, (status_show_t::entry_ref{0, -1}));
  EXPECT_EQ(page->panel.selected, nullptr) << "the potion's icon shows again";

  // The list stays through frames; a cancel closes it and puts the pointer on the weapon row.
  page->tick(0.02);
  ASSERT_NE(page->sub_phase, nullptr);
  // Escape goes to the menu but ends only the equipment list; the check below finds the menu still
  // open.
  menu->on_input(orvane::usual::kEscapeCommand);
  EXPECT_EQ(page->sub_phase, nullptr);
  EXPECT_EQ(sounds.back(), "se002");
  ASSERT_FALSE(g_placed_at.empty());
  EXPECT_TRUE(page->weapon_button->hit(g_placed_at.back()));
  EXPECT_NE(FindProcess("status_menu"), nullptr);
  menu->close(0);
}

TEST_F(StatusMovesTest, EquippingFromTheListRefreshesThePanelAndTheSaveImage) {
  if (IsSkipped()) return;
  Open();
  page->on_click(true, page->weapon_button);
  auto* equip = dynamic_cast<equip_phase_t*>(page->sub_phase.get());
  ASSERT_NE(equip, nullptr);
  const int32_t dagger_row = 1;
  ASSERT_EQ(equip->list.list->GetRowCount(), 2u);
  // A grid position is column, then row, so {0, 1} is the second of the two rows.
  equip->list.list->SetCursor({0, dagger_row});
  // A copy of the cursor, since the decision builds the list again while it holds this pointer.
  const menu2::GridT cell = equip->list.list->GetCursor();
  equip->list.decide(true, &cell);
  EXPECT_EQ(orvane::id_of(user->units.at(RACE_Player1)->equips[EQUIPTYPE_Weapon]), kDagger);
  EXPECT_EQ(sounds.back(), "se001");
  EXPECT_EQ(g_images, 1);
  EXPECT_EQ(equip->list.equipped, kDagger) << "the list was built again";
  EXPECT_EQ(equip->list.list->GetCursor().row, dagger_row);
  EXPECT_NE(page->panel.stats_level, 0);
  menu->close(0);
}

TEST_F(StatusMovesTest, ItemPagesBrowseSilentlyAndRememberTheirPlace) {
  if (IsSkipped()) return;
  Open();
  status_item_phase_t* items = ItemPage(1);
  ASSERT_NE(items, nullptr);
  ASSERT_GE(items->list->GetRowCount(), 3u);
  ASSERT_TRUE(items->select_assortment(2, true));  // name order
  items->list->SetCursor({0, 2});
  const auto* entry = items->entry_of(*items->list->GetCursorItem());
  ASSERT_NE(entry, nullptr);
  // The id is copied out because the entry is not to be used once the menu has closed.
  const item_id kept = orvane::id_of(entry->item);
  const menu2::GridT cursor = items->list->GetCursor();
  items->on_select(*items->list, true, &cursor);
  // Covers everything since Open, so choosing the name order made no sound either.
  EXPECT_TRUE(sounds.empty()) << "a decide does nothing";
  menu->close(0);
  ASSERT_EQ(FindProcess("status_menu"), nullptr);

  Open();
  items = ItemPage(1);
  ASSERT_NE(items, nullptr);
  const auto* again = items->entry_of(*items->list->GetCursorItem());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(orvane::id_of(again->item), kept);
  EXPECT_TRUE(items->assortment_on(2)) << "the name order came back";
  menu->close(0);
}

TEST_F(StatusMovesTest, AnItemPageStateOfTheWrongTypeKeepsTheDefaults) {
  if (IsSkipped()) return;
  Open();
  // The row a fresh page starts on, read before the stored state is replaced, to compare with
  // later.
  const int32_t first_row = ItemPage(1)->list->GetCursor().row;
  menu->close(0);
  orvane::j2b::value_t wrong, page_state, state;
  // Text in place of a number. If "2" were converted, the order would be 2 and assortment_on(2)
  // would hold, so the last check tells a refused value from a converted one.
  wrong.set_string("2");
  page_state.reset_type(orvane::j2b::type_object);
  for (const char* member : {"select", "scroll", "order"}) page_state.set_member(member, wrong);
  state.reset_type(orvane::j2b::type_object);
  state.set_member("sip_1_1", page_state);
  // Set between the two openings, so that the second menu is the one that meets the wrong state.
  user->dialog_documents[MENUTYPE_Status] = std::make_shared<orvane::j2b::value_t>(state);
  Open();
  status_item_phase_t* items = ItemPage(1);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->list->GetCursor().row, first_row);
  EXPECT_FLOAT_EQ(items->list->GetScroll().y, 0.0f);
  EXPECT_FALSE(items->assortment_on(2)) << "number order";
  menu->close(0);
}

TEST_F(StatusMovesTest, LeftFromAnAssortmentButtonAndDownFromAPageTabEnterTheList) {
  if (IsSkipped()) return;
  Open();
  ASSERT_TRUE(menu->select_group(1));
  status_item_phase_t* items = ItemPage(1);
  ASSERT_NE(items, nullptr);
  button_t *order = nullptr, *page_tab = nullptr;
  for (button_t& button : *items->buttons) {
    if (items->assortment_of_button(&button) == std::pair<int32_t, bool>{1, true}) order = &button;
    // A page tab is a button whose key leads to another page of the same group; the page's own tab
    // is passed over.
    const bs_phase_t* keyed = menu->page_of_key(button.key);
    if (keyed != nullptr && keyed->group == 1 && keyed != items) page_tab = &button;
  }
  ASSERT_NE(order, nullptr);
  ASSERT_NE(page_tab, nullptr);
  // Writes g_at alone, so on_cursor_row cannot be satisfied by the test's own pointing.
  const auto point_at = [](button_t* button) {
    const auto [left, top, right, bottom] = button->bounds();
    g_at = {static_cast<LONG>((left + right) / 2), static_cast<LONG>((top + bottom) / 2)};
  };
  // Compares height only: the top edge counts as inside the row, the bottom edge as outside, and
  // no recorded move means false.
  const auto on_cursor_row = [&] {
    const menu2::CellRect cell = items->list->GetCellRect(items->list->GetCursor());
    return !g_placed_at.empty() && g_placed_at.back().y >= cell.top &&
           g_placed_at.back().y < cell.bottom;
  };
  point_at(order);
  EXPECT_FALSE(items->input_hook(menu2::INPUT_RIGHT));
  EXPECT_TRUE(items->input_hook(menu2::INPUT_LEFT));
  EXPECT_TRUE(on_cursor_row());
  // Without this the position left by the first jump would satisfy the second check.
  g_placed_at.clear();
  point_at(page_tab);
  EXPECT_FALSE(items->input_hook(menu2::INPUT_LEFT));
  EXPECT_TRUE(items->input_hook(menu2::INPUT_DOWN));
  EXPECT_TRUE(on_cursor_row());
  menu->close(0);
}

}  // namespace
}  // namespace screens_test
