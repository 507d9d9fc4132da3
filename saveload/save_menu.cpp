// The save menu: choosing a slot saves into it through the interactive save; a save that is done
// closes the menu.
#include "saveload/save_menu.h"

#include <memory>

#include "saveload/save_load_actions.h"
#include "saveload/save_load_menus.h"

namespace {

// The outcome reaches the menu only while it still exists: a box over it may outlive it.
void on_saved(const std::weak_ptr<toplevel_menu_t>& weak, SAVELOAD_RESULT result) {
  const auto menu = std::static_pointer_cast<save_menu_t>(weak.lock());
  if (!menu) return;
  if (result != 0) {
    menu->target_slot = -1;
    return;
  }
  // The player's menu closes with the system menu under it; a script's menu closes alone.
  if (menu->closable) {
    close_menus(true);
  } else {
    menu->close(false);
  }
}

}  // namespace

save_menu_t::save_menu_t(bool closable, int32_t requested_page, int32_t regular_page,
                         const menu2::GridT* cursor)
    : save_load_menu2_t(kSlotMenuSave, closable, requested_page, regular_page) {
  build_menus(cursor);
}

void save_menu_t::choose_slot(int32_t slot) {
  if (slot < 0) {
    close(false);
    return;
  }
  target_slot = slot;
  SaveAndNotify(slot, 0, closable, 0, 0,
                [menu = weak_from_this()](SAVELOAD_RESULT result) { on_saved(menu, result); });
}

bool save_menu_t::read_slot(int32_t slot, SaveSlotInfo& info) {
  return read_slot_table_entry(slot, info);
}

bool save_menu_t::can_choose(int32_t slot, const SaveSlotInfo&) { return IsOrdinarySlot(slot); }

void save_menu_t::on_mode_tab_select(menu2::CMenu2& menu, bool decided, const menu2::GridT* cell) {
  select_mode_tab(*this, decided, menu, cell);
}
