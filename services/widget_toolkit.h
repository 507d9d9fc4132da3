// What the shell calls of the widget toolkit: the older 2D window layer and the menu2 tree, each
// advanced and drawn once per frame, and the UI frame images loaded at start-up.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

namespace menu2 {
class CWidgets;
}

struct widget_toolkit_services {
  // Never consumes a message (always 0). WM_DESTROY releases the five UI frame images; WM_MOUSEMOVE
  // over an active window of the layer asks for cursor shape 1 and updates the hovered item.
  LRESULT (*UpdateUiWindowsHook)(UINT message);
  // Advances the layer's clock and balloon-help delay; nothing while no window is active.
  void (*AdvanceUiWindows)(double step);
  void (*DrawUiWindows)();
  // The one menu2 root collection; null while the toolkit is not installed.
  menu2::CWidgets* (*GetMenuRoot)();
  // Advances the whole tree under the menu2 lock.
  void (*AdvanceMenus)(menu2::CWidgets* root, double step);
  void (*DrawMenus)(menu2::CWidgets* root);
  // The root's 32-bit frame counter lives in the root: the frame loop steps it after drawing
  // through this call, which returns the previous value and turns a wrap to 0 into 1.
  uint32_t (*StepMenuFrameCounter)(menu2::CWidgets* root);
  // Loads the five frame images whose names insert 0 to 4 before the extension of `baseFileName`,
  // releasing the previous ones.
  bool (*LoadUiFrameImages)(const char* baseFileName);
};

// The one table; interim bodies until the toolkit installs its own.
widget_toolkit_services& WidgetToolkitServices();
