// The states of menu 102 as a menu of it opens (WM_INITMENUPOPUP): which items are greyed and
// which checked, from the disguise, the scenario, the system menu layer and the settings.
#pragma once

#include "platform/win32/types.h"

// Sets the states of the popup that is opening; the bar's own four menus are enabled or greyed as
// a whole first, the check marks are set in every popup.
void SetMenuStates(HMENU popup);
