// The window's menu bar drawn over the top rows of the window's default framebuffer at present.
#pragma once

#include "platform/win32/types.h"

// Expects the window's context current; draws the bar across the whole width.
void BlitMenuBar(HMENU bar, int windowWidth, int windowHeight);
