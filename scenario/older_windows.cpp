// The older 2D window list as the scenario reaches it (menu2/).
#include "scenario/older_windows.h"

#include "menu2/ui_window_list.h"

bool OlderWindowFocused() { return UiWindow_GetFocused() != nullptr; }

bool OlderWindowsAllClosed() { return UiWindow_AllClosed(); }

void DestroyOlderWindows() { UiWindow_DestroyAll(); }
