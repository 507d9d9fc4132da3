// What the shell and the script host call of the save data and system menus: slot commands of the
// main menu, the in-game system menu and its boxes, quitting, and taking saves over.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

// The main menu's save and load items: save command ids count up from 40400, load ids from 40200,
// one per slot.
inline constexpr int32_t kFirstSaveCommand = 40400;
inline constexpr int32_t kFirstLoadCommand = 40200;
inline constexpr int32_t kSaveSlotCount = 110;

struct save_menus_services {
  // A save id saves its slot, a load id loads it; an id neither knows plays "se003". The two
  // arguments are -1, 0 or 1 as the window procedure passes them.
  void (*do_slot_command)(int32_t command, int32_t a, int32_t b);
  // Rewrites every save and load item of the popup from the slot headers (the newest marked).
  void (*UpdateSaveMenus)(HMENU popup);
  // Reads the 110 slot headers once per run.
  void (*LoadSlotHeaders)();
  // The quick slot's used flag, readable once the headers are loaded.
  bool (*IsQuickSlotUsed)();
  bool (*is_menu_open)();
  bool (*can_open_system_menu)();
  bool (*toggle_system_menu)();
  bool (*IsMessageBoxOpen)();
  bool (*IsEndMessageBoxOpen)();
  void (*RequestReturnToTitle)();
  // Asks whether to quit; on yes the main window gets 0x40C (voice length, lParam 1), then 0x40A.
  void (*RequestQuit)();
  bool (*open_save_menu)(int32_t argument);
  bool (*open_load_menu)(int32_t argument);
  bool (*open_import_menu)();
  bool (*open_export_menu)();
  // Whether the earlier product is installed in at least this version (major in the top byte,
  // minor in the next).
  bool (*check_takeover_version)(uint32_t minimumVersion);
};

// The one table; interim bodies until the save menus install their own.
save_menus_services& SaveMenusServices();
