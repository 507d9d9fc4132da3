// The window list and the focus pointer of the older layer.
#include "menu2/ui_window_list.h"

#include <algorithm>

#include "menu2/ui_frame_images.h"
#include "menu2/ui_layer_state.h"

namespace {

std::vector<UiWindow*> windows;
// Windows being torn down, and those a handler deleted meanwhile (its destroyed message may
// delete its own window): such a window is freed once, when its teardown is over.
std::vector<UiWindow*> tearingDown;
std::vector<UiWindow*> deletedDuringTeardown;

bool CanTakeFocus(const UiWindow* window) {
  return !window->items.empty() && (window->flags & (kUiWindowDisabled | kUiWindowHidden)) == 0;
}

}  // namespace

UiWindow* UiWindow_FocusHeir() {
  const auto it = std::find_if(windows.rbegin(), windows.rend(), CanTakeFocus);
  return it != windows.rend() ? *it : nullptr;
}

int32_t UiWindow_SendMessage(UiWindow* window, int32_t message, intptr_t parameter) {
  if (window->handler == nullptr) return 0;
  return window->handler(window, message, parameter, window->context);
}

const std::vector<UiWindow*>& UiWindow_List() { return windows; }

void UiWindow_Link(UiWindow* window) { windows.push_back(window); }

void UiWindow_Unlink(UiWindow* window) {
  const auto it = std::find(windows.begin(), windows.end(), window);
  if (it != windows.end()) windows.erase(it);
}

bool UiWindow_IsAlive(const UiWindow* window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

bool UiWindow_AllClosed() {
  return std::all_of(windows.begin(), windows.end(),
                     [](const UiWindow* window) { return (window->flags & kUiWindowHidden) != 0; });
}

UiWindow* UiWindow_GetFocused() { return TheUiLayerState.focused; }

void UiWindow_Hide(UiWindow* window) {
  window->flags |= kUiWindowHidden;
  if (TheUiLayerState.focused == window) UiWindow_SetFocus(UiWindow_FocusHeir());
}

namespace {

// True when a handler deleted the window during its teardown: the caller frees it.
bool TearDownUiWindow(UiWindow* window) {
  if (!UiWindow_IsAlive(window)) return false;
  tearingDown.push_back(window);
  UiWindow_Unlink(window);
  UiWindow_SendMessage(window, kUiMessageDestroyed, 0);
  ReleaseUiFrameImages(&window->frameImages);
  window->items.clear();
  window->font.reset();
  window->contentHeight = 0;
  UiWindow_Layout(window);
  if (TheUiLayerState.focused == window) {
    TheUiLayerState.focused = UiWindow_FocusHeir();
    UiWindow_ResetBalloon();
  }
  std::erase(tearingDown, window);
  return std::erase(deletedDuringTeardown, window) != 0;
}

}  // namespace

void UiWindow_Destroy(UiWindow* window) {
  if (TearDownUiWindow(window)) delete window;
}

void UiWindow_Delete(UiWindow* window) {
  if (std::find(tearingDown.begin(), tearingDown.end(), window) != tearingDown.end()) {
    deletedDuringTeardown.push_back(window);
    return;
  }
  TearDownUiWindow(window);
  delete window;
}

void UiWindow_DestroyAll() {
  while (!windows.empty()) UiWindow_Delete(windows.front());
}
