// The load menu: choosing a slot loads it through the interactive load, which on success restarts
// the scenario and so closes every menu.
#include "saveload/load_menu.h"

#include "saveload/save_load_menus.h"

load_menu_t::load_menu_t(bool closable, int32_t requested_page, int32_t regular_page,
                         const menu2::GridT* cursor)
    : save_load_menu2_t(kSlotMenuLoad, closable, requested_page, regular_page) {
  build_menus(cursor);
}

void load_menu_t::choose_slot(int32_t slot) {
  if (slot < 0) {
    close(false);
    return;
  }
  load_slot_for_menu(*this, slot, false);
}

bool load_menu_t::read_slot(int32_t slot, SaveSlotInfo& info) {
  return read_slot_table_entry(slot, info);
}

bool load_menu_t::can_choose(int32_t slot, const SaveSlotInfo& info) {
  return (info.exists && IsOrdinarySlot(slot)) || IsAutoSlot(slot);
}

void load_menu_t::on_mode_tab_select(menu2::CMenu2& menu, bool decided, const menu2::GridT* cell) {
  select_mode_tab(*this, decided, menu, cell);
}
