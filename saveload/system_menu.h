// The in-game system menu: save, load, the screen mode, settings, back to the title and quit, one
// column over the menu layer; always closable.
#pragma once

#include "saveload/menu_layer.h"

class system_menu_t : public toplevel_menu_ex {
 public:
  system_menu_t();

  void on_select(menu2::CMenu2& menu, bool decided, const menu2::GridT* cell) override;
  bool on_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void act(int32_t command);
  void show_screen_mode();
  bool pad_toggle();
};
