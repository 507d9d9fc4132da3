// The slot screen's modes: copy, move and delete, cancelling, the Delete key and drag and drop.
#include "saveload/menu_sound.h"
#include "saveload/save_load_menu.h"

bool save_load_menu_t::set_mode(int32_t slot, int32_t new_mode, bool reload) {
  if (mode == new_mode && !reload && slot == -1) return false;
  mode = new_mode;
  source_slot = slot;
  target_slot = pending_slot = -1;
  show_mode();
  rebuild_page(reload);
  return true;
}

void save_load_menu_t::apply_mode_to_slot(int32_t, int32_t) { play_menu_sound("se003"); }

void save_load_menu_t::cancel() {
  play_menu_sound("se002");
  if (mode == 0) {
    choose_slot(-1);
    return;
  }
  set_mode(-1, 0, false);
}

void save_load_menu_t::advance(double) { read_number_keys(); }

void save_load_menu_t::on_command_select(menu2::CMenu2&, bool decided, const menu2::GridT*) {
  if (!decided) {
    cancel();
    return;
  }
  play_menu_sound("se003");
}

void save_load_menu_t::on_page_hover(menu2::CMenu2&, const menu2::GridT&) {}

void save_load_menu_t::rebuild_page(bool reread) {
  const menu2::GridT kept =
      current_grid() != nullptr ? current_grid()->GetCursor() : menu2::GridT{};
  const int32_t page = current_page;
  if (reread) {
    cells.clear();
    find_newest_slots();
  }
  for (auto& grid : page_grids) grid.reset();
  current_page = -1;
  if (const auto grid = show_page(page)) grid->SetCursor(kept);
}

void save_load_menu_t::show_mode() { caption = mode == 0 ? default_caption() : std::string(); }

void save_load_menu_t::read_delete_key() {}

void save_load_menu_t::track_drag() {}
