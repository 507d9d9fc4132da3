// The take-over asks, loads the earlier game's save and restarts the scenario, which closes the
// menu; a failed or declined take-over leaves the menu open with the slot's mark taken away.
#include "saveload/import_menu.h"

#include "platform/text/sjis_text.h"
#include "saveload/save_load_menus.h"
#include "saveload/takeover.h"

direct_import_menu_t::direct_import_menu_t(bool closable)
    : direct_import_menu_t(closable, -1, 0, nullptr) {}

direct_import_menu_t::direct_import_menu_t(bool closable, int32_t requested_page,
                                           int32_t regular_page, const menu2::GridT* cursor)
    : port_menu_t(kSlotMenuImport, closable, requested_page, regular_page) {
  build_menus(cursor);
}

void direct_import_menu_t::choose_slot(int32_t slot) {
  if (slot < 0) {
    close(false);
    return;
  }
  load_slot_for_menu(*this, slot, true);
}

std::string direct_import_menu_t::default_caption() {
  return port_menu_caption(SjisText("『%s』から引き継ぐデータを選んでください"));
}

bool direct_import_menu_t::can_choose(int32_t slot, const SaveSlotInfo&) {
  return is_takeover_eligible(
      read_takeover_summary(slot, PathKey::kEarlierSave, kEarlierGuildRankThreshold));
}
