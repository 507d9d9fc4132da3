// Where the older window layer finds the pointer and puts it: through the main window, or through
// stand-ins a test installs.
#pragma once

#include "platform/win32/types.h"

struct UiPointerAccess {
  // Client coordinates of the main window when windowed, screen coordinates in full screen; false
  // while another window is active.
  bool (*position)(POINT* out);
  // Puts the system pointer on a client point of the main window at once.
  void (*place)(POINT client);
};
extern UiPointerAccess UiPointer;

inline bool RectHolds(const RECT& rect, const POINT& point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}
