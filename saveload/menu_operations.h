// What the window, the scenario and the game screens ask of the open-menu stack and how they open
// menus on the layer. The slot menus (save, load, import, export) are not built yet: nothing finds
// one open and their openers open nothing.
#pragma once

bool is_slot_menu_open();
bool open_save_menu(bool from_script);
bool open_load_menu(bool from_script);
bool open_import_menu();
bool open_export_menu();
// A save (or load) menu the player opened from the system menu; false when none could be made.
bool open_slot_menu_over_system_menu(bool save);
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
