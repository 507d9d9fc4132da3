// What the software pointer picture covers in the back buffer: kept before the picture is drawn and
// put back once the frame is presented, so the back buffer between two frames (the dimmed picture
// under a menu or box, a thumbnail, a scene capture) never holds a frozen pointer.
#pragma once

#include "platform/win32/types.h"

// Keeps the back buffer's pixels inside `area` (clipped to the back buffer).
void KeepUnderPointer(RECT area);
// Puts the kept pixels back; nothing when none are kept.
void RestoreUnderPointer();
// Forgets the kept pixels and releases their texture.
void ReleasePointerBacking();
