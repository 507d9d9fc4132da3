// Where the port menus' slots come from (this game's slot table or the earlier game's save
// folder), and their captions.
#include "saveload/port_menu.h"

#include "saveload/menu_text.h"
#include "saveload/save_load_menus.h"
#include "saveload/slot_files.h"
#include "saveload/takeover.h"

bool self_menu_t::read_slot(int32_t slot, SaveSlotInfo& info) {
  return read_slot_table_entry(slot, info);
}

bool fellow_menu_t::read_slot(int32_t slot, SaveSlotInfo& info) {
  info = SaveSlotInfo{};
  if (!IsSlot(slot)) return false;
  return ReadSaveSlotInfo(SlotFileName(PathKey::kEarlierSave, slot), &info);
}

std::string port_menu_caption(const char* format) {
  char text[kMenuTextSize];
  return format_menu_text(text, format, kEarlierProductTitle);
}
