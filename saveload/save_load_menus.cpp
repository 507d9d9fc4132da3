// What the save and load menus share: the slot table as their slots, the load of a chosen slot,
// and their mode tabs.
#include "saveload/save_load_menus.h"

#include <memory>

#include "saveload/menu_sound.h"
#include "saveload/save_load_actions.h"

namespace {

// A load that is done has normally closed every menu already, through the scenario's reset.
void on_loaded(const std::weak_ptr<toplevel_menu_t>& weak, SAVELOAD_RESULT result) {
  const auto menu = std::dynamic_pointer_cast<save_load_menu_t>(weak.lock());
  if (!menu) return;
  if (result != 0) {
    menu->pending_slot = -1;
    return;
  }
  close_menus(true);
}

}  // namespace

bool read_slot_table_entry(int32_t slot, SaveSlotInfo& info) {
  if (!IsSlot(slot)) {
    info = SaveSlotInfo{};
    return false;
  }
  info = SlotTable()[static_cast<size_t>(slot)];
  return info.exists;
}

void load_slot_for_menu(save_load_menu_t& menu, int32_t slot, bool takeover) {
  menu.pending_slot = slot;
  LoadAndNotify(
      slot, 0, menu.closable, 0, 0,
      [weak = menu.weak_from_this()](SAVELOAD_RESULT result) { on_loaded(weak, result); },
      takeover);
}

void select_mode_tab(save_load_menu_t& menu, bool decided, menu2::CMenu2& tabs,
                     const menu2::GridT* cell) {
  if (!decided) {
    menu.cancel();
    return;
  }
  const menu2::CMenu2Item* item = cell != nullptr ? tabs.GetItem(*cell) : nullptr;
  if (item != nullptr && item->value != menu.kind) {
    menu.switch_menu(item->value, 0, true);
    return;
  }
  if (item != nullptr && menu.mode != 0) {
    play_menu_sound("se001");
    menu.set_mode(-1, 0, false);  // back to choosing a slot, the page rebuilt on its cursor cell
    return;
  }
  play_menu_sound("se003");
}
