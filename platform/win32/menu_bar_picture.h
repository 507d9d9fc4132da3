// The look of a window's menu bar: its titles laid out from the left, and the bar drawn as pixels,
// each title with its access key underlined.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32/types.h"

// The height of the bar above the client area.
inline constexpr int kMenuBarHeight = 20;

struct MenuBarTitle {
  int left = 0;
  int right = 0;  // one past the last pixel
  char key = 0;   // the access letter in lower case; 0 for none
};

// The titles of the menu's items in order, in pixels from the bar's left; none without the toolkit's
// libraries.
std::vector<MenuBarTitle> LayOutMenuBar(HMENU bar);
// The bar `width` pixels wide and kMenuBarHeight high, as rows of BGRA bytes from the top; empty
// for an unknown menu, a width below 1 or without the toolkit's libraries.
std::vector<uint8_t> PaintMenuBar(HMENU bar, int width);
