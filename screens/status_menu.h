// `orvane::usual::status_menu_t`: the status menu, a book showing one of the player's characters. Six
// group tabs stand along the book's edge: the status page with the input-config sub-tab starters,
// the item pages, save, load, close, and the other character. The menu owns the character shown
// and tells every page that shows it when it changes; changes of equipment or slots refresh the
// game's save image at once. It remembers the page it showed across openings.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "menu2/image_quad.h"
#include "modes/book_phase.h"
#include "modes/book_style_dialog.h"
#include "screens/item_selector.h"
#include "screens/item_selector_phase_l1.h"
#include "screens/status_pages.h"

namespace orvane::usual {

class unit_t;
class user_t;

// The page that stands for a sub tab in the book; the menu opens the sub tab when it is switched to.
class sub_tab_starter_phase_t : public bs_phase_t, public status_base_phase_t {
 public:
  sub_tab_starter_phase_t(book_style_dialog_t* book, const page_desc_t& desc, int32_t key);
  void unit_changed(const std::shared_ptr<unit_t>& shown) override { unit = shown; }

  const int32_t key;  // 10 mouse, 11 pad, 12 keyboard
  std::shared_ptr<unit_t> unit;
};

class status_menu_t : public book_style_dialog_t, public item_selector_t {
 public:
  static constexpr int32_t kOtherRace = 2147483647;

  // Shows the race's character, else race 10, else race 20.
  explicit status_menu_t(int32_t race);
  ~status_menu_t() override;

  // False when the player has no character of the race or it is already shown.
  bool set_unit(int32_t race);
  void notify_unit_changed();
  // Each also refreshes the game's save image.
  void notify_stats_changed();
  void notify_slots_changed();
  // Pushes the config page of the key (10 mouse, 11 pad, 12 keyboard) as a new phase group.
  bool open_sub_tab(int32_t key);
  bool move_pointer_to_sub_tab(int32_t key);
  // Up and down over the group tabs under the pointer (menu2 directions); true: handled.
  bool navigate_group_tabs(int32_t direction, buttons_t& buttons);

  bool on_input(int32_t command) override;
  // The current group follows the page shown.
  void refresh_tabs() override;
  // The pointed group follows the group tab under the pointer.
  void on_tab_hover(buttons_t* buttons, button_t* button) override;

  screen_point_t tab_anchor;
  std::shared_ptr<unit_t> unit;
  std::array<bs_phase_t::group_data_t, 6> groups_data{
      bs_phase_t::group_data_t{0}, bs_phase_t::group_data_t{1}, bs_phase_t::group_data_t{2},
      bs_phase_t::group_data_t{3}, bs_phase_t::group_data_t{4}, bs_phase_t::group_data_t{5}};
  std::array<bool, 6> group_present{};
  std::array<image_quad_t, 6> group_highlights;
  int32_t pointed_group = 6;
  int32_t current_group = 6;

 private:
  void add_status_page();
  void add_sub_tab_starter(int32_t key, int32_t slot, uint32_t image_a, uint32_t image_b);
  void add_item_pages();
  std::vector<button_t> group_tab_buttons();
  void restore_selection();
  void bind_unit_tab(bs_phase_t& page, const image_quad_t& first, const image_quad_t& second);
};

// What a click on a group tab does from a page of the menu: {handled, result}.
std::pair<bool, bool> status_group_tab_action(bs_phase_t& page, int32_t group);

// An item page of the menu's item group, made by the status item pages.
std::shared_ptr<bs_phase_t> make_status_item_page(status_menu_t& menu,
                                                  const item_page_desc_t& contents,
                                                  const page_desc_t& desc);

}  // namespace orvane::usual
