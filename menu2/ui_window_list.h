// The list of the older layer's windows in creation order, and the focused one: what the scenario
// and the windows' owners ask about the layer without touching a window's behaviour.
#pragma once

#include <vector>

#include "menu2/ui_window.h"

// The windows, oldest first. The list owns none of them: a window is freed by UiWindow_Delete or
// UiWindow_DestroyAll.
const std::vector<UiWindow*>& UiWindow_List();
// Appends a new window to the list.
void UiWindow_Link(UiWindow* window);
// Removes the window from the list; nothing when it is not there.
void UiWindow_Unlink(UiWindow* window);

// Whether the pointer is a window of the list.
bool UiWindow_IsAlive(const UiWindow* window);
// True when no window is shown: the list is empty or every window in it is hidden.
bool UiWindow_AllClosed();
// The focused window (always one of the list), or null.
UiWindow* UiWindow_GetFocused();
// The newest window that has rows and is neither disabled nor hidden: the one that takes the focus
// when the focused window goes. Null when there is none.
UiWindow* UiWindow_FocusHeir();

// Hides the window (flag 0x4); a focused window hands the focus to the newest window that has
// rows and is neither disabled nor hidden.
void UiWindow_Hide(UiWindow* window);

// Tears the window down without freeing it: unlinked, told it is destroyed, its images, rows and
// font released; a focused window hands the focus to the newest window that has rows and is
// neither disabled nor hidden. Nothing for a window not in the list.
void UiWindow_Destroy(UiWindow* window);
// Destroys and frees the window.
void UiWindow_Delete(UiWindow* window);
// Destroys and frees every window, oldest first, until the list is empty (the destroyed windows'
// handlers may make new ones).
void UiWindow_DestroyAll();
