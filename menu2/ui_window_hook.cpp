// The layer's window-message hook: the pointer moving over windows, and the main window's end.
#include <algorithm>

#include "menu2/ui_frame_images.h"
#include "menu2/ui_layer_state.h"
#include "menu2/ui_pointer.h"
#include "menu2/ui_window_layer.h"
#include "menu2/ui_window_list.h"
#include "services/shell.h"

namespace {

// The focused window when the pointer is over it, else the oldest enabled window under it.
UiWindow* WindowUnder(const POINT& pointer) {
  // The focused window wins even when it is disabled, and so shields the windows it overlaps from
  // the pointer.
  UiWindow* focused = TheUiLayerState.focused;
  if (focused != nullptr && RectHolds(focused->outerRect, pointer)) return focused;
  for (UiWindow* window : UiWindow_List()) {
    if ((window->flags & kUiWindowDisabled) == 0 && RectHolds(window->outerRect, pointer))
      return window;
  }
  return nullptr;
}

void SelectUnderPointer(UiWindow* target, const POINT& pointer) {
  if (target->items.empty() || !RectHolds(target->contentRect, pointer)) return;
  if (target->lineHeight <= 0) return;
  // With the content top at 100, an offset of 40 and lines of 20, a pointer at y 130 gives 70 /
  // 20, row 3.
  const int32_t row =
      (pointer.y - target->contentRect.top + target->scrollOffset) / target->lineHeight;
  const auto rows = static_cast<int32_t>(target->items.size());
  const int32_t before = target->selection;
  // Below the last row the selection stays, yet the window can still take the focus. A disabled
  // row stops both.
  if (row < rows) {
    if ((target->items[static_cast<size_t>(row)]->flags & kUiItemDisabled) != 0) return;
    target->selection = row;
  }
  UiWindow* focused = TheUiLayerState.focused;
  const bool focusMoves = target != focused;
  if (focusMoves) {
    // The window losing the focus is told -1, no selection; its handler may destroy the target,
    // hence the check before the target becomes the focus.
    UiWindow_SendMessage(focused, kUiMessageSelectionChanged, -1);
    if (!UiWindow_IsAlive(target)) return;
    TheUiLayerState.focused = target;
  }
  if (focusMoves || row != before) {
    UiWindow_SendMessage(target, kUiMessageSelectionChanged, target->selection);
    UiWindow_ResetBalloon();
  }
}

void OnPointerMoved() {
  ShellServices().SetCursorShape(1);
  POINT pointer{};
  if (!UiPointer.position(&pointer)) return;
  UiWindow* target = WindowUnder(pointer);
  if (target == nullptr) return;
  // y goes into the high 16 bits and x into the low 16: (300, 200) becomes 0x00C8012C. The mask
  // keeps a negative x from overwriting y.
  const auto packed = static_cast<intptr_t>(static_cast<uint32_t>(pointer.y) << 16 |
                                            (static_cast<uint32_t>(pointer.x) & 0xFFFF));
  UiWindow_SendMessage(target, kUiMessagePointerMoved, packed);
  // Read after the message, because the handler may have moved the focus or closed windows.
  UiWindow* focused = TheUiLayerState.focused;
  if (!UiWindow_IsAlive(target) || focused == nullptr) return;
  if ((target->flags & kUiWindowDisabled) != 0) return;
  if (target != focused && (focused->flags & kUiWindowModal) != 0) return;
  SelectUnderPointer(target, pointer);
}

}  // namespace

LRESULT UiWindow_MessageHook(UINT message) {
  if (message == WM_DESTROY) {
    // Everything the layer holds of the device goes before the device does.
    UiWindow_DestroyAll();
    UiWindow_ResetBalloon();
    ReleaseUiFrameImages(&TheUiFrameImages);
  } else if (message == WM_MOUSEMOVE && !UiWindow_List().empty()) {
    OnPointerMoved();
  }
  return 0;
}
