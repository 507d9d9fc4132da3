// Help tips on dialog controls: the toolkit shows a control's text in a tip window when the pointer
// rests on the control, when and as long as the owner's timing allows.
#pragma once

#include <string>

#include "platform/win32/types.h"

// Whether tips show at all, and after how long a rest of the pointer (milliseconds).
struct TooltipTiming {
  bool shown = true;
  int delayMs = 500;
};
// Asked each time a tip is about to show, so that a changed setting counts at once.
using TooltipTimingSource = TooltipTiming (*)();

// The text is CP932 with "\r\n" line breaks, shown as it is (no access-key marks); an empty text
// removes the tip. FALSE for a window that is not a dialog control.
BOOL SetControlTooltip(HWND control, const char* text, TooltipTimingSource timing);
