// The older 2D window list as the scenario reaches it (menu2/).
#include "scenario/older_windows.h"

#include "menu2/ui_window_list.h"

bool OlderWindowFocused() { return UiWindow_GetFocused() != nullptr; }

bool OlderWindowsAllClosed() { return UiWindow_AllClosed(); }

void DestroyOlderWindows() { UiWindow_DestroyAll(); }

std::vector<UiWindow*> HideShownOlderWindows() {
  std::vector<UiWindow*> hidden;
  // The focus is asked for again after each hide; stopping at a hidden window keeps windows hidden
  // by others out of the returned list.
  for (UiWindow* focused = UiWindow_GetFocused();
       focused != nullptr && (focused->flags & kUiWindowHidden) == 0;
       focused = UiWindow_GetFocused()) {
    UiWindow_Hide(focused);
    hidden.push_back(focused);
  }
  return hidden;
}

void ShowOlderWindowsAgain(const std::vector<UiWindow*>& windows) {
  UiWindow* last = nullptr;
  for (UiWindow* window : windows) {
    // A window may have been destroyed since it was hidden, so its pointer is checked before its
    // flags are touched.
    if (!UiWindow_IsAlive(window)) continue;
    window->flags &= ~kUiWindowHidden;
    last = window;
  }
  if (last != nullptr) UiWindow_SetFocus(last);
}
