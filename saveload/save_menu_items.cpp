// Rewriting the save and load items of the main menu from the slot table.
#include "saveload/save_menu_items.h"

#include <cstdio>
#include <string>

#include "core/system_report.h"
#include "platform/fs/file_time.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/popup_menu.h"
#include "saveload/slot_table.h"
#include "services/save_menus.h"

namespace {

constexpr UINT kNoItem = static_cast<UINT>(-1);
constexpr UINT kExitCommand = 40001;

HMENU& RememberedMenu() {
  static HMENU menu = nullptr;
  return menu;
}

// The save and load items lie in the submenus of the menu's first two entries, two levels deep;
// none keeps its bold default state.
void ClearMenuDefaultItems(HMENU menu) {
  for (int entry = 0; entry < 2; ++entry) {
    const HMENU top = GetSubMenu(menu, entry);
    if (top == nullptr) continue;
    SetMenuDefaultItem(top, kNoItem, 0);
    for (int position = 0; position < GetMenuItemCount(top); ++position) {
      if (const HMENU sub = GetSubMenu(top, position)) SetMenuDefaultItem(sub, kNoItem, 0);
    }
  }
}

// The submenu (or the menu itself) that holds the command directly; null when none does.
HMENU MenuHolding(HMENU menu, UINT command) {
  for (int position = 0; position < GetMenuItemCount(menu); ++position) {
    if (GetMenuItemID(menu, position) == command) return menu;
    if (const HMENU sub = GetSubMenu(menu, position)) {
      if (const HMENU found = MenuHolding(sub, command)) return found;
    }
  }
  return nullptr;
}

std::string SlotItemText(const SaveSlotInfo& entry) {
  platform::LocalTime local;
  if (!entry.exists || !platform::FileTimeToLocalTime(entry.time, &local))
    return SjisText("----/--/--　--:--:--　データ無し");
  char text[160];
  std::snprintf(text, sizeof text, SjisText("%04d/%02d/%02d　%02d:%02d:%02d　%s"), local.year,
                local.month, local.day, local.hour, local.minute, local.second, entry.header.label);
  return text;
}

void SetSlotItem(HMENU menu, UINT command, const std::string& text, bool grey, bool newest) {
  const HMENU holder = MenuHolding(menu, command);
  if (holder == nullptr) return;
  ModifyMenuA(holder, command, MF_BYCOMMAND | MF_STRING | (grey ? MF_GRAYED : MF_ENABLED), command,
              text.c_str());
  if (newest) SetMenuDefaultItem(holder, command, 0);
}

}  // namespace

void UpdateSaveMenus(HMENU menu) {
  if (menu != nullptr) RememberedMenu() = menu;
  menu = RememberedMenu();
  LoadSlotHeaders();
  if (menu == nullptr) return;
  const int32_t newestOrdinary = NewestSlotIn(0, kOrdinarySlotCount - 1);
  const int32_t newestAuto = NewestSlotIn(kFirstAutoSlot, kLastAutoSlot);
  ClearMenuDefaultItems(menu);
  const auto& table = SlotTable();
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    const std::string text = SlotItemText(table[slot]);
    const bool newest = slot == newestOrdinary || slot == newestAuto;
    SetSlotItem(menu, static_cast<UINT>(kFirstSaveCommand + slot), text, IsAutoSlot(slot), newest);
    SetSlotItem(menu, static_cast<UINT>(kFirstLoadCommand + slot), text, !table[slot].exists,
                newest);
  }
  if (GetSystemInfoReport().isVista != 0)
    SetMenuItemPicture(menu, kExitCommand, MF_BYCOMMAND, kMenuPictureClose);
}
