// Where everything of the slot screen lies, in screen pixels: computed once when a menu is made,
// from the canvas scale, the letterbox offset and the screen width, rounding half up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/types.h"

// v + 0.5 truncated toward zero: the slot screens' rounding.
float RoundSlotScreen(double v);

struct slot_screen_geometry_t {
  double scale = 1.0;  // s, canvas to screen
  float offset_x = 0.0f, offset_y = 0.0f;

  float page_label_gap = 0.0f;  // L
  float tab_bar_height = 0.0f;  // T
  float label_indent = 0.0f;    // run 1's x before the margin
  float text_indent = 0.0f;     // run 2's x before the margin
  float cell_width = 0.0f;      // W
  float cell_height = 0.0f;     // H
  float grid_width = 0.0f, grid_height = 0.0f;
  float tab_bar_width = 0.0f;
  float tab_width = 0.0f;
  float frame_x = 0.0f, frame_y = 0.0f;           // FX, FY
  float frame_width = 0.0f, frame_height = 0.0f;  // FW, FH
  float tab_bar_x = 0.0f, tab_bar_y = 0.0f;
  float grid_x = 0.0f, grid_y = 0.0f;
  float title_x = 0.0f, title_y = 0.0f;  // the anchor before the title image moves it
  float mode_tabs_x = 0.0f;
  float title_gap = 0.0f;  // G, below the title image
  float command_bar_x = 0.0f, command_bar_y = 0.0f;
  float bin_x = 0.0f, bin_y = 0.0f;
  float thumbnail_width = 0.0f, thumbnail_height = 0.0f;  // TW x TH
  float margin = 0.0f;                                    // m
  float thumbnail_x = 0.0f, thumbnail_y = 0.0f;           // inside the cell
  float tag_x = 0.0f, tag_y = 0.0f;  // the tag image's bottom-left inside the cell
  float caption_centre_x = 0.0f, caption_top = 0.0f;
  float thumbnail_text_width = 0.0f;  // what a thumbnail text may take in the cell

  // Font heights.
  int32_t number_font = 0;   // run 0
  int32_t label_font = 0;    // run 1
  int32_t text_font = 0;     // runs 2 and 4, the page grids
  int32_t date_font = 0;     // run 3
  int32_t caption_font = 0;  // caption, mode tabs, title label, command bar
  int32_t tab_font = 0;      // page tabs and the frame's label
};

// `kind_name_length` is the byte length of the kind's name in the game's code page.
slot_screen_geometry_t make_slot_screen_geometry(double scale, const RECT& letterbox,
                                                 int32_t screen_width, uint32_t page_count,
                                                 size_t kind_name_length);
