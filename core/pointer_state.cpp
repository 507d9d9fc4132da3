// The pointer's target and mode.
#include "core/pointer_state.h"

POINT CursorTarget{-1, -1};
int32_t PointerMode = kPointerIdle;
