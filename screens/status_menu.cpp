// The status menu: its pages and group tabs, the character shown and its tab pictures, the group
// tabs' clicks and keys, the cancel commands and the remembered selection.
#include "screens/status_menu.h"

#include <cstdio>

#include "core/utilities.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/race_records.h"
#include "media/input/input.h"
#include "modes/button_key.h"
#include "modes/dialog_names.h"
#include "modes/interface_sound.h"
#include "scenario/switches.h"
#include "screens/config_pages.h"
#include "screens/saved_state_numbers.h"
#include "screens/status_item_lists.h"
#include "services/save_menus.h"

namespace orvane::usual {
namespace {

// Builds a tabbed menu around one shown character. The constructor opens the pages first, then
// makes the group tabs, restores the saved selection and sets the character last, because set_unit
// walks the open pages to give them tab painters and tell them of the change. Pages send group tab
// clicks to status_group_tab_action and arrow input to navigate_group_tabs. The tab painter reads
// pointed_group and current_group, which hovering and tab refreshes keep up to date. Changes of
// stats or slots go through the notify methods, which also refresh the save image.
constexpr uint32_t kStatusMenuBackgroundImage = 500;
constexpr uint32_t kFirstGroupTabImage = 405, kFirstHighlightImage = 411;
constexpr int32_t kGroupCount = 6;
// One past the last group index, so the range check in draw_unit_tab skips it.
constexpr int32_t kNoGroup = 6;
// The key of an absent group's tab: a number, which no page or record answers.
constexpr button_t::key_t kAbsentGroupKey = 0x100;
constexpr int32_t kSaveSwitch = 1, kLoadSwitch = 0;
constexpr int32_t kStatusMenuTaken = 0x7fff;

// An unset callback counts as closed, which makes the save and load groups absent.
bool system_menus_open() {
  const auto can_open = SaveMenusServices().can_open_system_menu;
  return can_open != nullptr && can_open();
}

bool may_save() { return system_menus_open() && GetSystemFlag(kSaveSwitch); }
bool may_load() { return system_menus_open() && GetSystemFlag(kLoadSwitch); }

bool pad_open() { return TheDIApplication != nullptr && TheDIApplication->padDevice != nullptr; }

// An unknown image id yields an empty quad, so callers need no check of their own.
image_quad_t status_menu_image_at(uint32_t id, screen_point_t at, float scale) {
  const imageinf_t* record = find_imageinf(id);
  return record != nullptr ? image_quad_t(record, at, scale) : image_quad_t{};
}

void refresh_save_image() { SaveMenusServices().PushGameData(nullptr, nullptr, false); }

// The record behind a page's tab painter: the character's pictures and the group highlights.
struct unit_tab_draw_t {
  status_menu_t* dialog;
  std::weak_ptr<phase_t> page;
  const bs_phase_t::group_data_t* other_group;
  image_quad_t first, second;
};

void draw_unit_tab(unit_tab_draw_t& record) {
  record.first.draw(false);
  status_menu_t& menu = *record.dialog;
  for (const int32_t group : {menu.pointed_group, menu.current_group}) {
    // Group 5 gets no highlight here; its hover is shown by the second character picture below.
    if (group >= 0 && group < kGroupCount && group != 5) menu.group_highlights[group].draw(false);
  }
  const std::shared_ptr<phase_t> page = record.page.lock();
  auto* shown = dynamic_cast<buttonable_phase_t*>(page.get());
  if (shown == nullptr || !shown->buttons || record.other_group == nullptr) return;
  const button_t* under = shown->buttons->button_under_mouse();
  // The second picture appears only while the pointer is on group 5's tab of this very page.
  if (under != nullptr && under->key == button_key(*record.other_group)) record.second.draw(false);
}

}  // namespace

// ---- Pages ----

sub_tab_starter_phase_t::sub_tab_starter_phase_t(book_style_dialog_t* book, const page_desc_t& desc,
                                                 int32_t key)
    : bs_phase_t(book, desc), key(key) {}

// ---- The menu ----

status_menu_t::status_menu_t(int32_t race)
    : book_style_dialog_t(dialog_name(MENUTYPE_Status), MENUTYPE_Status, kStatusMenuBackgroundImage,
                          16, {0.0f, 0.0f}),
      item_selector_t(player.lock().get()),
      tab_anchor{RoundHalfEvenF(origin.x + scale * 904.0f),
                 RoundHalfEvenF(origin.y + scale * 284.0f)} {
  add_status_page();
  add_sub_tab_starter(10, 3, 508, 514);
  add_sub_tab_starter(12, 4, 510, 516);
  if (pad_open()) add_sub_tab_starter(11, 5, 509, 515);
  add_item_pages();
  // Must run before set_unit: it fills group_present, which bind_unit_tab reads.
  const std::vector<button_t> group_tabs = group_tab_buttons();
  restore_selection();
  layout_tabs(group_tabs);
  // Falls back to race 10 and then 20 when the player has no unit of the requested race. If none
  // is found, unit stays null.
  if (!set_unit(race) && !set_unit(10)) set_unit(20);
  focus_current_page();
  constructed = true;
}

status_menu_t::~status_menu_t() {
  if (constructed)
    save_state([this](j2b::value_t& state) { write_group_selection(state, kGroupCount); },
               MENUTYPE_Status);
}

void status_menu_t::add_status_page() {
  const page_key_t key{0, 0};
  const tab_def_t backdrop = make_tab_def();
  const tab_images_t images;
  const page_desc_t desc{&key, &backdrop, &images};
  auto page = std::make_shared<status_menu_phase_t>(this, desc);
  open_page(page);
}

// The key names the page to open and the slot only its place among the tabs, so the two orders
// differ: keys 10, 12 and 11 sit in slots 3, 4 and 5. The starters share group 0 with the status
// page, which has tab 0.
void status_menu_t::add_sub_tab_starter(int32_t key, int32_t slot, uint32_t image_a,
                                        uint32_t image_b) {
  const page_key_t page_key{0, key};
  const tab_def_t backdrop = make_tab_def();
  const tab_images_t images = place_tab(slot, image_a, image_b);
  const page_desc_t desc{&page_key, &backdrop, &images};
  open_page(std::make_shared<sub_tab_starter_phase_t>(this, desc, key));
}

void status_menu_t::add_item_pages() {
  if (user == nullptr) return;
  tab_lists_t lists;
  build_tab_list(lists, 1, make_itemdat, status_choice_lister);
  // Advances only for tabs that have items, so the tabs close up: with items in tabs 1, 4 and 5
  // only, these take slots 0, 1 and 2.
  int32_t slot = 0;
  for (int32_t tab = 1; tab <= 8; ++tab) {
    const auto& list = lists[static_cast<size_t>(tab)];
    if (list.empty()) continue;
    const page_key_t key{1, tab};
    const tab_def_t backdrop = make_alt_tab_def();
    const tab_images_t images = place_tab(slot++, tab_image_ids(tab)[0], tab_image_ids(tab)[1]);
    const page_desc_t desc{&key, &backdrop, &images};
    const item_page_desc_t contents{&status_assortment_lister(tab), &list, 0.0f};
    open_page(make_status_item_page(*this, contents, desc));
  }
  // Each page description points into these lists, so they are released only after the last page
  // is made.
  destroy_tab_lists(lists);
}

std::vector<button_t> status_menu_t::group_tab_buttons() {
  // Taken once, when the menu is built. Groups 2 and 3 are present only while the system menus can
  // open and their switch is set.
  group_present = {true, true, may_save(), may_load(), true, true};
  std::vector<button_t> buttons;
  for (int32_t group = 0; group < kGroupCount; ++group) {
    const auto g = static_cast<size_t>(group);
    const image_quad_t tab = status_menu_image_at(kFirstGroupTabImage + g, tab_anchor, scale);
    if (group_present[g]) {
      group_highlights[g] = status_menu_image_at(kFirstHighlightImage + g, tab_anchor, scale);
      buttons.push_back(button_t::with_id(button_key(groups_data[g]), 0, nullptr,
                                          {tab, tab, tab, tab, tab, tab}));
    } else {
      // An absent group still shows its plain tab picture, in the first button state only. Its
      // key, 0x102 for group 2, leads to no group record, so hovering sets no pointed_group and
      // the arrow input ignores it.
      buttons.push_back(
          button_t::with_id(kAbsentGroupKey + g, 0, nullptr, {tab, {}, {}, {}, {}, {}}));
    }
  }
  return buttons;
}

// Each group's saved tab is selected in turn and the saved current page last, so that this one
// ends up in front. Missing numbers fall back to group 0, tab 0.
void status_menu_t::restore_selection() {
  page_key_t selected{0, 0};
  const j2b::value_t* state = find_state(kind, "dialog");
  if (state != nullptr && state->get_object() != nullptr) {
    selected.group = saved_int(*state, "select_group").value_or(selected.group);
    selected.tab = saved_int(*state, "select_tab").value_or(selected.tab);
    for (int32_t group = 0; group < kGroupCount; ++group) {
      // The final selection below covers group 0 when that is the current group.
      if (group == 0 && selected.group == 0) continue;
      char name[32];
      std::snprintf(name, sizeof name, "group%d_tab", group);
      if (const std::optional<int32_t> tab = saved_int(*state, name))
        select_group_page({group, *tab});
    }
  }
  // The saved page may not exist this time, for instance an item tab that has no rows now; the
  // status page is always opened and takes its place.
  if (!select_group_page(selected)) select_group_page({0, 0});
}

bool status_menu_t::set_unit(int32_t race) {
  // Swaps 10 and 20 relative to the unit shown now. Without a unit the value goes to find_unit as
  // it is.
  if (race == kOtherRace && unit) {
    if (unit->race() == 10)
      race = 20;
    else if (unit->race() == 20)
      race = 10;
  }
  const std::shared_ptr<user_t> owner = player.lock();
  const std::shared_ptr<unit_t> found = owner ? owner->find_unit(race) : nullptr;
  // False means that nothing changed, either because the unit does not exist or because it is
  // already shown. Callers rely on this for the fallback races and for the click sound.
  if (!found || found == unit) return false;
  unit = found;
  // Holds the race after the swap above, not kOtherRace.
  state_words[0] = race;
  const playerinf_t* record = unit->player_record;
  const auto tab_image = [&](size_t i) {
    return record != nullptr ? status_menu_image_at(static_cast<uint32_t>(record->tab_images[i]),
                                                    tab_anchor, scale)
                             : image_quad_t{};
  };
  const image_quad_t first = tab_image(0), second = tab_image(1);
  for (auto group = groups.begin(); group != groups.end(); ++group) {
    for (const std::shared_ptr<phase_t>& phase : *group) {
      auto* page = dynamic_cast<bs_phase_t*>(phase.get());
      if (page != nullptr && dynamic_cast<status_unit_phase_t*>(page) != nullptr)
        bind_unit_tab(*page, first, second);
    }
  }
  // Comes last, so that pages reacting to the new unit already have its tab pictures.
  notify_unit_changed();
  return true;
}

// Replaces the page's backdrop painter with one that owns a fresh record of the character's
// pictures, so it has to be called again for each new unit.
void status_menu_t::bind_unit_tab(bs_phase_t& page, const image_quad_t& first,
                                  const image_quad_t& second) {
  // Held weakly because the painter is stored in the page itself: a shared pointer would make the
  // page keep itself alive.
  std::weak_ptr<phase_t> weak;
  for (const auto& group : groups) {
    for (const std::shared_ptr<phase_t>& phase : group)
      if (phase.get() == &page) weak = phase;
  }
  const bs_phase_t::group_data_t* other = group_present[5] ? &groups_data[5] : nullptr;
  auto record =
      std::make_shared<unit_tab_draw_t>(unit_tab_draw_t{this, weak, other, first, second});
  page.backdrop.painter = [record] { draw_unit_tab(*record); };
}

void status_menu_t::notify_unit_changed() {
  for (const auto& group : groups) {
    for (const std::shared_ptr<phase_t>& phase : group)
      if (auto* page = dynamic_cast<status_unit_phase_t*>(phase.get())) page->unit_changed(unit);
  }
}

void status_menu_t::notify_stats_changed() {
  for (const auto& group : groups) {
    for (const std::shared_ptr<phase_t>& phase : group)
      if (auto* page = dynamic_cast<status_unit_phase_t*>(phase.get())) page->stats_changed();
  }
  refresh_save_image();
}

void status_menu_t::notify_slots_changed() {
  for (const auto& group : groups) {
    for (const std::shared_ptr<phase_t>& phase : group)
      if (auto* page = dynamic_cast<status_menu_phase_t*>(phase.get())) page->rebind_slot_buttons();
  }
  refresh_save_image();
}

// Pushes the page as a new group on top of the open ones, which is why cancelling there does not
// close the whole menu. Keys other than 10, 11 and 12 open nothing.
bool status_menu_t::open_sub_tab(int32_t key) {
  std::shared_ptr<phase_t> page;
  if (key == 10) page = std::make_shared<mouse_config_phase_t>(this, unit);
  if (key == 11) page = std::make_shared<pad_config_phase_t>(this, unit);
  if (key == 12) page = std::make_shared<key_config_phase_t>(this, unit);
  if (!page) return false;
  push_group(page);
  return true;
}

// Looks for the starter's button on the current page by its key, since the button list itself
// knows only page keys. Returns false when that starter was not opened, as key 11 is without a
// pad.
bool status_menu_t::move_pointer_to_sub_tab(int32_t key) {
  const std::shared_ptr<bs_phase_t> page = current_page();
  if (!page || !page->buttons) return false;
  for (button_t& button : *page->buttons) {
    const auto* starter = dynamic_cast<sub_tab_starter_phase_t*>(page_of_key(button.key));
    if (starter != nullptr && starter->key == key) return button.move_pointer_to(false, true);
  }
  return false;
}

// Returns true when the input is used up, which includes cases where the pointer stays. From group
// 1, direction 2 aims at group 2; if that is absent, the input is swallowed and the pointer does
// not skip on to group 3.
bool status_menu_t::navigate_group_tabs(int32_t direction, buttons_t& buttons) {
  if (direction != 1 && direction != 2 && direction != 4) return false;
  const button_t* under = buttons.button_under_mouse();
  const auto* record = under != nullptr ? key_as<bs_phase_t::group_data_t>(under->key) : nullptr;
  if (record == nullptr) return false;
  // Direction 4 is swallowed on a group tab without moving the pointer.
  if (direction == 4) return true;
  const int32_t next = record->group + (direction == 1 ? -1 : 1);
  if (next < 0 || next >= kGroupCount || !group_present[static_cast<size_t>(next)]) return true;
  buttons.move_pointer_to(button_key(groups_data[static_cast<size_t>(next)]), true, true);
  return true;
}

bool status_menu_t::on_input(int32_t command) {
  if (command != kEscapeCommand && command != kRightButtonCommand)
    return book_style_dialog_t::on_input(command);
  const std::shared_ptr<phase_t> top = top_phase();
  if (auto* status = dynamic_cast<status_menu_phase_t*>(top.get())) {
    // A running pick takes the cancel first, so one press puts the entry back and only the next
    // can close the menu.
    if (status->cancel_pick(true)) return false;
  }
  // Only with no prompt open and no sub page pushed does a cancel close the menu itself; otherwise
  // the base class handles it.
  if (open_prompts.empty() && groups.size() <= 1) {
    close(0);
    return false;
  }
  return book_style_dialog_t::on_input(command);
}

void status_menu_t::refresh_tabs() {
  // Without a current page current_group becomes kNoGroup, and no highlight is drawn for it.
  const std::shared_ptr<bs_phase_t> page = current_page();
  current_group = page ? page->group : kNoGroup;
  book_style_dialog_t::refresh_tabs();
}

void status_menu_t::on_tab_hover(buttons_t*, button_t* button) {
  const auto* record = button != nullptr ? key_as<bs_phase_t::group_data_t>(button->key) : nullptr;
  // Buttons that are not group tabs, such as page tabs, give no group record and clear the
  // highlight.
  pointed_group = record != nullptr ? record->group : kNoGroup;
}

// The first value tells whether the group was dealt with here, the second is the result for the
// caller. {true, false} is a refused click that must not reach the base select_group; {false,
// false} hands the click on to it, as for group 0.
std::pair<bool, bool> status_group_tab_action(bs_phase_t& page, int32_t group) {
  auto* menu = dynamic_cast<status_menu_t*>(page.book);
  if (menu == nullptr) return {false, false};
  switch (group) {
    case 1: {
      const bool selected = menu->select_group(1);
      if (selected) system::play_interface_sound("se001");
      return {true, selected};
    }
    case 2:
    case 3: {
      // Asked again at the click, because the answer may have changed since the tabs were built.
      if (!(group == 2 ? may_save() : may_load())) return {true, false};
      system::play_interface_sound("se001");
      // The menu opened over this one takes the pointer: the tab no longer stands under it.
      menu->pointed_group = kNoGroup;
      const auto open =
          group == 2 ? SaveMenusServices().open_save_menu : SaveMenusServices().open_load_menu;
      if (open != nullptr) open(0);
      return {true, true};
    }
    // Closes with 1, while a cancel closes with 0.
    case 4: menu->close(1); return {true, true};
    case 5: {
      // When the player has no unit of the other race, the click counts as handled but stays
      // silent.
      const bool shown = menu->set_unit(status_menu_t::kOtherRace);
      if (shown) system::play_interface_sound("se001");
      return {true, shown};
    }
    default: return {false, false};
  }
}

// ---- The status page's menu hooks ----

int32_t status_menu_phase_t::select_page(bs_phase_t& page) {
  const int32_t result = bs_phase_t::select_page(page);
  auto* starter = dynamic_cast<sub_tab_starter_phase_t*>(&page);
  auto* menu = dynamic_cast<status_menu_t*>(book);
  // Only a successful selection opens the sub page; a starter is just the tab that leads to it.
  if (result > 0 && starter != nullptr && menu != nullptr) menu->open_sub_tab(starter->key);
  return result;
}

bool status_menu_phase_t::select_group(int32_t group) {
  const auto [handled, result] = status_group_tab_action(*this, group);
  return handled ? result : bs_phase_t::select_group(group);
}

void status_menu_phase_t::install_input_hook() {
  // Needs buttons to exist already. A nonzero result marks the input as used, while 0 leaves it to
  // the buttons' normal handling. The menu is looked up at each input, so a page in another kind
  // of book simply passes everything on.
  buttons->on_input = [this](buttons_t& group, int32_t id, bool, bool) {
    auto* menu = dynamic_cast<status_menu_t*>(book);
    return id >= 1 && menu != nullptr && menu->navigate_group_tabs(id, group) ? kStatusMenuTaken
                                                                              : 0;
  };
}

}  // namespace orvane::usual
