// What the window, the scenario and the game screens ask of the open-menu stack and how they open
// menus on the layer.
#pragma once

// A save, load, import or export menu is open.
bool is_slot_menu_open();
// A slot menu that a script opened is open: no other slot menu opens until it has closed.
bool is_script_slot_menu_open();
// A script's menus stay until they close themselves; the player's are closed by the close keys.
bool open_save_menu(bool from_script);
bool open_load_menu(bool from_script);
bool open_import_menu();
bool open_export_menu();
// A save (or load) menu the player opened from the system menu.
bool open_slot_menu_over_system_menu(bool save);
// The first save (load) menu that a script opened closes; false when there is none.
bool close_script_save_menu();
bool close_script_load_menu();

bool is_messagebox_open();
bool is_end_messagebox_open();

// False when a system menu is open already.
bool open_system_menu();
// Without a system menu: not while quitting or during a movie. With one: unless another closable
// menu is open over it.
bool can_open_system_menu();
// Opens the system menu when none is open (and one may be), else closes the closable menus.
bool toggle_system_menu();
bool is_other_closable_menu_open();
