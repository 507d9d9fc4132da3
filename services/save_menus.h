// What the shell and the script host call of the save data and system menus: slot commands of the
// main menu, the in-game system menu and its boxes, quitting, and taking saves over.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/types.h"

class D3DTexture;

// The main menu's save and load items: save command ids count up from 40400, load ids from 40200,
// one per slot.
inline constexpr int32_t kFirstSaveCommand = 40400;
inline constexpr int32_t kFirstLoadCommand = 40200;
inline constexpr int32_t kSaveSlotCount = 110;

// What the last save point captured for the next save.
struct SavePointHeader {
  std::string label;  // at most 63 bytes
  uint32_t size = 0;
  uint32_t version = 0;
  std::string scriptFile;
  std::string caption;
};

struct save_menus_services {
  // A save id saves its slot, a load id loads it; an id neither knows plays "se003". Ask -1 never
  // asks, 0 or 1 asks before overwriting a save or loading a player's slot; notice -1 shows no
  // notice, 0 one after a save only.
  void (*do_slot_command)(int32_t command, int32_t ask, int32_t notice);
  // Rewrites every save and load item of the popup from the slot headers (the newest marked).
  void (*UpdateSaveMenus)(HMENU popup);
  // Reads the 110 slot headers once per run.
  void (*LoadSlotHeaders)();
  // The quick slot's used flag, readable once the headers are loaded.
  bool (*IsQuickSlotUsed)();
  bool (*is_menu_open)();
  // How many menus are open on the system layer; the scenario holds its script while any is.
  int32_t (*OpenMenuCount)();
  // Closes every open menu of the layer; true when one was closed.
  bool (*close_all_menus)(bool flag);
  // Closes the most recently opened menu of the layer until none is open.
  void (*CloseSystemLayerMenus)();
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
  // The newest save slot, found when not yet known; -1 when there is none.
  int32_t (*NewestSaveSlot)();
  // Captures the game data of a save point with its label, title (null: the top frame's label)
  // and the current script file name, which the next save writes; a null label captures the
  // game sections again. With the flag the next automatic slot is written. 0, 3 when nothing was
  // captured, else the automatic save's result.
  int32_t (*PushGameData)(const char* label, const char* title, bool flag);
  // Writes the captured save into the slot of a save command: 0, 2 not written, 4 no such slot,
  // 5 refused (an existing slot, not forced, declined or not interactive).
  int32_t (*SaveGameData)(int32_t saveCommand, bool interactive, bool force);
  const SavePointHeader& (*CurrentSavePoint)();
  // Loads a slot (kind 1: from the earlier game): the scenario is reset, the saved script runs at
  // the saved label and the save's replay block is played back. 0 loaded, 1 missing or damaged,
  // 3 not restored, 4 no such slot.
  int32_t (*LoadGameData)(int32_t kind, int32_t loadCommand, bool flag);
  // Reads the global save back into the global script variables.
  void (*RestoreGlobalFlags)();
  // A screen just opened over the player's own hall takes the save picture from the frame drawn
  // last, the room as the player left it.
  void (*TakeOwnHallThumbnail)();
  // Writes the slot's thumbnail file from the texture, with its caption.
  bool (*SaveThumbnail)(int32_t slot, D3DTexture* thumbnail, const char* caption);
  // Deletes the slot's thumbnail file; a missing file is no error.
  void (*DeleteSlotThumbnail)(int32_t slot);
  // Whether the earlier product is installed in at least this version (major in the top byte,
  // minor in the next).
  bool (*check_takeover_version)(uint32_t minimumVersion);
};

// The one table; interim bodies until the save menus install their own.
save_menus_services& SaveMenusServices();
