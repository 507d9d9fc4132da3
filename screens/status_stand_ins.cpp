// Stand-ins for the status page's equipment list and item moves and for the status menu's item
// pages, until those are built: each sub-phase ends on its first frame, no entry is ever carried,
// and each item page only browses its list.
#include <memory>

#include "screens/item_selector_phase_l2.h"
#include "screens/status_menu.h"

namespace orvane::usual {
namespace {

class ending_phase_t final : public status_menu_phase_t::sub_phase_t {
 public:
  using sub_phase_t::sub_phase_t;
  void update(double) override { end(); }
};

class browsing_item_page_t final : public item_selector_phase_l2_t, public status_base_phase_t {
 public:
  using item_selector_phase_l2_t::item_selector_phase_l2_t;
  bool decide_item(const item_t&, const itemdat_t&, menu2::CMenu2&, const menu2::GridT&) override {
    return false;
  }
  bool select_group(int32_t group) override {
    const auto [handled, result] = status_group_tab_action(*this, group);
    return handled ? result : item_selector_phase_l2_t::select_group(group);
  }
};

}  // namespace

std::shared_ptr<bs_phase_t> make_status_item_page(status_menu_t& menu,
                                                  const item_page_desc_t& contents,
                                                  const page_desc_t& desc) {
  return std::make_shared<browsing_item_page_t>(&menu, contents, desc);
}

std::shared_ptr<status_menu_phase_t::sub_phase_t> make_equip_phase(status_menu_phase_t& page,
                                                                   int32_t) {
  return std::make_shared<ending_phase_t>(page);
}

std::shared_ptr<status_menu_phase_t::sub_phase_t> make_move_phase(status_menu_phase_t& page,
                                                                  status_show_t::food_t&, bool) {
  return std::make_shared<ending_phase_t>(page);
}

bool is_move_phase(const status_menu_phase_t::sub_phase_t*) { return false; }
bool is_drag_phase(const status_menu_phase_t::sub_phase_t*) { return false; }

void update_move_marks(status_menu_phase_t::sub_phase_t&, status_show_t::entry_ref,
                       status_show_t::food_t*) {}

void drop_entry(status_menu_phase_t&, status_show_t::entry_ref, status_show_t::food_t&) {}

}  // namespace orvane::usual
