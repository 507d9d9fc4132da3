// The status menu's item pages.
#include "screens/status_item_phase.h"

#include "menu2/input_event.h"
#include "modes/phase_state_entry.h"
#include "screens/shop_menu.h"
#include "screens/status_menu.h"

namespace orvane::usual {
namespace {

// Wires an item list page into the status menu and keeps its state between openings. The
// constructor narrows the page description for the base class, hooks the input of the list and the
// buttons, then restores the saved state; the destructor saves it under the same name and unhooks.
// Button input goes through input_hook, which tries the menu's group tabs before the page's own
// buttons.
constexpr float kExtraListWidth = -8.0f;
constexpr int32_t kStatusItemPhaseTaken = 0x7fff;  // the input was used

item_page_desc_t narrower(item_page_desc_t contents) {
  contents.extra_width = kExtraListWidth;
  return contents;
}

}  // namespace

status_item_phase_t::status_item_phase_t(status_menu_t* menu, const item_page_desc_t& contents,
                                         const page_desc_t& desc)
    : item_selector_phase_l2_t(menu, narrower(contents), desc) {
  if (list) {
    list->callbacks.inputFilter = [this](menu2::CMenu2& menu, menu2::Input_ID id, bool, bool) {
      return synthetic_list_input(buttons.get(), menu, id);
    };
    // The cursor is read only after the pending passes have run, and is reported by hand here
    // because it has not moved yet.
    list->RunPendingPasses();
    on_cursor_moved(*list, list->GetCursor());
  }
  if (buttons) {
    buttons->on_input = [this](buttons_t&, int32_t id, bool, bool) {
      return input_hook(id) ? kStatusItemPhaseTaken : 0;
    };
  }
  // Each page has its own entry: group 1, tab 3 uses "sip_1_3". The destructor must build the name
  // the same way. Without an entry the list keeps its initial state.
  if (const j2b::value_t* state = phase_state_entry(*this, "sip_%d_%d", group, tab)) {
    restore_list_state(state, *this);
    restore_order(state, *this);
  }
  constructed_ = true;
}

status_item_phase_t::~status_item_phase_t() {
  if (constructed_) save_list_state(*this, "sip_%d_%d", group, tab);
  // Both hooks capture this, so they are cleared in case the list or the buttons live longer than
  // the page.
  if (list) list->callbacks.inputFilter = nullptr;
  if (buttons) buttons->on_input = nullptr;
}

bool status_item_phase_t::select_group(int32_t group) {
  const auto [handled, result] = status_group_tab_action(*this, group);
  return handled ? result : item_selector_phase_l2_t::select_group(group);
}

bool status_item_phase_t::decide_item(const item_t&, const itemdat_t&, menu2::CMenu2&,
                                      const menu2::GridT&) {
  return false;
}

bool status_item_phase_t::decide_disabled_item(const item_t&, const itemdat_t&, menu2::CMenu2&,
                                               const menu2::GridT&) {
  return false;
}

bool status_item_phase_t::input_hook(int32_t direction) {
  if (direction >= 1 && buttons) {
    if (auto* menu = dynamic_cast<status_menu_t*>(book))
      if (menu->navigate_group_tabs(direction, *buttons)) return true;
  }
  if (!list || !buttons) return false;
  const button_t* under = buttons->button_under_mouse();
  if (under == nullptr || under->key == 0) return false;
  if (assortment_of_button(under).second) {
    // Other directions are left to the buttons' own handling.
    if (direction != menu2::INPUT_LEFT) return false;
    list->MovePointerToCursor(true, false);
    return true;
  }
  if (find_clicked_page(under, false) != nullptr && direction == menu2::INPUT_DOWN) {
    list->MovePointerToCursor(true, false);
    return true;
  }
  return false;
}

std::shared_ptr<bs_phase_t> make_status_item_page(status_menu_t& menu,
                                                  const item_page_desc_t& contents,
                                                  const page_desc_t& desc) {
  return std::make_shared<status_item_phase_t>(&menu, contents, desc);
}

}  // namespace orvane::usual
