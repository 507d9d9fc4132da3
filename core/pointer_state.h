// Where interface code wants the pointer: the glide target the frame loop moves the system pointer
// towards, and how the pointer last moved. Interface code writes both; the cursor reads the target.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

extern POINT CursorTarget;  // a client point the cursor glides to; negative x: none

enum PointerModeId : int32_t {
  kPointerIdle = 0,
  kPointerMovedAtOnce = 1,  // moved at once or by the mouse
  kPointerGliding = 2,      // moving toward the target, or pressing
};
extern int32_t PointerMode;
