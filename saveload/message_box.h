// The game's message box on the menu layer: it takes the platform's box types (button set, default
// button) and answers with the platform's result ids, through a callback. While the program quits
// or a movie plays the platform's own box is shown instead and its answer arrives a frame later.
#pragma once

#include <cstdint>
#include <functional>

#include "saveload/menu_layer.h"

// The program's own type bit: no cancel sound on a No or Cancel answer.
inline constexpr uint32_t MB_SILENT = 0x10000000;

class messagebox_t : public toplevel_menu_ex {
 public:
  using result_callback = std::function<void(int32_t result)>;

  // Text and caption may be null; the creator pushes the box on the open-menu stack.
  messagebox_t(bool closable, const char* text, const char* caption, uint32_t type,
               result_callback on_result);

  // Ends the box with the result: the input that decided is dropped, the box closes with the
  // pointer held where it is for the menus below, then the callback hears the result.
  void finish(int32_t result);

  void on_select(menu2::CMenu2& menu, bool decided, const menu2::GridT* cell) override;
  bool on_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

  result_callback on_result;
  int32_t system_result = 0;  // the platform box's answer
  bool ok_only;
  bool silent;
  bool shown_by_system = false;
  bool cancel_answers_cancel = false;
  bool cancel_answers_no = false;
  int32_t space_row = -1;  // the cursor row when Space went down

 private:
  void show_by_system(const char* text, const char* caption, uint32_t type);
  void add_text_rows(const char* text);
  void add_buttons(uint32_t type);
  bool answer_shortcut();
  bool answer_space();
};

// The quit confirmation: its class alone tells it apart.
class end_messagebox_t : public messagebox_t {
 public:
  using messagebox_t::messagebox_t;
};
