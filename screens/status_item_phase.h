// `orvane::usual::status_item_phase_t`: a page of the status menu's item group, an icon item list that
// only browses: deciding a row does nothing, the detail panel and the materials show the row under
// the cursor, and its cursor, scroll and order are remembered between openings of the menu.
#pragma once

#include "screens/item_selector_phase_l2.h"
#include "screens/status_pages.h"

namespace orvane::usual {

class status_menu_t;

class status_item_phase_t : public item_selector_phase_l2_t, public status_base_phase_t {
 public:
  status_item_phase_t(status_menu_t* menu, const item_page_desc_t& contents,
                      const page_desc_t& desc);
  ~status_item_phase_t() override;

  // The menu's group tabs, shared with the status page.
  bool select_group(int32_t group) override;
  bool decide_item(const item_t& item, const itemdat_t& entry, menu2::CMenu2& menu,
                   const menu2::GridT& cell) override;
  bool decide_disabled_item(const item_t& item, const itemdat_t& entry, menu2::CMenu2& menu,
                            const menu2::GridT& cell) override;
  // Up and down over the group tabs; left from an assortment button and down from a page tab
  // bring the pointer into the list.
  bool input_hook(int32_t direction);

 private:
  bool constructed_ = false;
};

}  // namespace orvane::usual
