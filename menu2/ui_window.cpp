// Making windows, their rows and layout, the selection and the focus.
#include "menu2/ui_window.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "core/canvas.h"
#include "core/launch_settings.h"
#include "core/log.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "core/whole_file.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/fonts/d3d_font.h"
#include "media/input/input.h"
#include "menu2/markup_text.h"
#include "menu2/text_measure.h"
#include "menu2/ui_frame_images.h"
#include "menu2/ui_layer_state.h"
#include "menu2/ui_window_list.h"

namespace {

constexpr uint32_t kUiWindowGlyphCellTexture = 256;

// The starting value of a window's wheel accumulator, used at creation and again whenever the
// window gains the focus.
int32_t WheelResetValue() { return TheDIApplication != nullptr ? TheDIApplication->wheelBias : 0; }

void ReadFrameMetricsOnce() {
  if (TheUiLayerState.metricsRead) return;
  // Set before the reading, so a missing or malformed file is not tried again for each new window;
  // the metrics then stay as they were.
  TheUiLayerState.metricsRead = true;
  const char* path = BuildPath(PathKey::kData, "mainFrame");
  if (path == nullptr) return;
  uint32_t size = 0;
  // One byte past the size is enough to tell a longer file.
  const FileBlock data = ReadWholeFile(kUiFrameMetricsSize + 1, path, &size);
  if (data == nullptr) return;
  if (auto metrics = ParseUiFrameMetrics(data.get(), size)) TheUiFrameMetrics = *metrics;
}

SharedFont MakeGlyphFont(const LOGFONTA& description) {
  D3DFont* font = nullptr;
  const HRESULT hr = D3D_CreateFont(&font, description, kUiWindowGlyphCellTexture, 0);
  if (font == nullptr) return nullptr;
  // Ownership is taken before the result is checked, so a record that came with a failure is
  // released on return.
  SharedFont shared(font, [](D3DFont* record) { record->Release(); });
  return SUCCEEDED(hr) ? shared : nullptr;
}

// Half of an image's side, or 0 without the image.
int32_t HalfWidth(const D3DTexture* image) {
  return image != nullptr ? static_cast<int32_t>(image->width / 2) : 0;
}
int32_t HalfHeight(const D3DTexture* image) {
  return image != nullptr ? static_cast<int32_t>(image->height / 2) : 0;
}

// A margin exists only with its image: 1 for left, 2 for top, 3 for both right and bottom. The
// metrics value wins, then right and bottom copy the opposite margin, and half the image comes
// last. With zero metrics and image 1 being 32 wide, left is 16, and right is also 16 if image 3
// is present.
void LayoutMargins(UiWindow* window) {
  const UiFrameImages& images = window->frameImages;
  const int32_t h = TheUiFrameMetrics.horizontalMargin;
  const int32_t v = TheUiFrameMetrics.verticalMargin;
  window->marginLeft = images[1] == nullptr ? 0 : h != 0 ? h : HalfWidth(images[1]);
  window->marginTop = images[2] == nullptr ? 0 : v != 0 ? v : HalfHeight(images[2]);
  window->marginRight = images[3] == nullptr      ? 0
                        : h != 0                  ? h
                        : window->marginLeft != 0 ? window->marginLeft
                                                  : HalfWidth(images[3]);
  window->marginBottom = images[3] == nullptr     ? 0
                         : v != 0                 ? v
                         : window->marginTop != 0 ? window->marginTop
                                                  : HalfHeight(images[3]);
}

// The given position, or the centre of the back buffer (halved as an unsigned number), kept
// inside the screen with the margin on the near side.
int64_t PlaceOnAxis(int32_t given, int32_t size, int32_t margin, uint32_t backBuffer,
                    int32_t screen) {
  int64_t at = given;
  // A size of 300 in a back buffer of 1024 gives 362. A size above the back buffer wraps to a huge
  // positive number, which the two limits below bring back to the margin.
  if (given == kUiCentred)
    at = static_cast<int32_t>((backBuffer - static_cast<uint32_t>(size)) / 2);
  // The near edge is checked last and so wins when the window does not fit. With a screen of 1024
  // and a margin of 16, size 300 at 900 moves to 708, while size 1100 first gets -92 and then 16.
  if (at + size + margin > screen) at = int64_t{screen} - size - margin;
  if (at - margin < 0) at = margin;
  return at;
}

// The index must be that of an existing row; it is not checked here.
bool IsRowDisabled(const UiWindow* window, int32_t index) {
  return (window->items[static_cast<size_t>(index)]->flags & kUiItemDisabled) != 0;
}

// The first enabled row from `start` stepping one row at a time: past an end it wraps once when
// allowed, otherwise it turns back; the old index, reached again, ends the search.
int32_t FindEnabledRow(const UiWindow* window, int32_t start, int32_t step, bool wrapOnce,
                       int32_t old) {
  const int32_t rows = static_cast<int32_t>(window->items.size());
  int32_t at = start;
  bool leftEnd = false;
  // The bound ends the search even if the old index is never met. With four rows, the last
  // disabled, old 2, start 3 and no wrapping, the step past the end turns back to 3, then reaches
  // 2 and returns it.
  for (int32_t tries = 0; tries <= 2 * rows + 2; ++tries) {
    if (!IsRowDisabled(window, at)) return at;
    at += step;
    if (at < 0 || at >= rows) {
      // Leaving the rows a second time means that no enabled row was found on the way, so the
      // selection stays.
      if (leftEnd) return old;
      leftEnd = true;
      if (wrapOnce) {
        at = at < 0 ? rows - 1 : 0;
      } else {
        step = -step;
        at = std::clamp(at, 0, rows - 1);
      }
    }
    if (at == old) return old;
  }
  return old;
}

// Scrolls by the least amount that shows the whole row and leaves a visible row alone. With rows
// 20 high, 100 shown and offset 0, row 6 ends at 140 and the offset becomes 40.
void ScrollToShow(UiWindow* window, int32_t row) {
  const int32_t top = window->lineHeight * row;
  const int32_t bottom = top + window->lineHeight;
  const int32_t shown = window->contentRect.bottom - window->contentRect.top;
  if (top < window->scrollOffset) {
    window->scrollOffset = top;
  } else if (bottom > window->scrollOffset + shown) {
    window->scrollOffset = bottom - shown;
  }
}

}  // namespace

UiLayerState TheUiLayerState;
UiFrameMetrics TheUiFrameMetrics;

bool UiWindow::HasFocus() const { return TheUiLayerState.focused == this; }

// The window is linked and laid out before its handler hears of it, so the handler finds valid
// rectangles. The shared images and the font come only after it accepts, which is why a second
// layout follows.
UiWindow* UiWindow_Create(int32_t x, int32_t y, int32_t lineHeight, UiWindowHandler handler,
                          void* context, uint32_t flags) {
  auto* window = new UiWindow;
  window->wheelAccumulator = WheelResetValue();
  UiWindow_Link(window);
  ReadFrameMetricsOnce();
  window->flags = flags | kUiWindowSelectionMoved;
  window->x = x;
  window->y = y;
  window->lineHeight = lineHeight;
  window->handler = handler;
  window->context = context;
  // Tests the caller's flags: a disabled window, or one that opts out, does not hold back the
  // commands.
  if ((flags & (kUiWindowNoInputHold | kUiWindowDisabled)) == 0) TheUiLayerState.inputHold = true;
  UiWindow_Layout(window);
  // Its handler may destroy the window itself; then creation fails as with a refusal.
  const bool refused = UiWindow_SendMessage(window, kUiMessageCreated, 0) != 0;
  // Must come before the refusal is looked at, because a window its own handler destroyed must not
  // be deleted again.
  if (!UiWindow_IsAlive(window)) return nullptr;
  if (refused) {
    UiWindow_Delete(window);
    return nullptr;
  }
  if (TheUiFrameImages[0] != nullptr) ShareUiFrameImages(TheUiFrameImages, &window->frameImages);
  window->fontDescription = UiFont;
  window->font = MakeGlyphFont(window->fontDescription);
  UiWindow_Layout(window);
  return window;
}

// The margins come first because placing the window needs them. The stored x and y stay as
// requested, so a later layout with another size starts from the request and not from an already
// shifted position.
void UiWindow_Layout(UiWindow* window) {
  LayoutMargins(window);
  const int32_t width = window->Width();
  const int32_t height = window->Height();
  const D3DPRESENT_PARAMETERS* present =
      TheD3DApplication != nullptr ? &TheD3DApplication->presentParameters : nullptr;
  // Without an application the layout assumes a back buffer of 1024 x 576.
  const uint32_t backWidth = present != nullptr ? present->BackBufferWidth : 1024;
  const uint32_t backHeight = present != nullptr ? present->BackBufferHeight : 576;
  const auto x = static_cast<int32_t>(
      PlaceOnAxis(window->x, width, window->marginLeft, backWidth, LaunchSettings.ScreenWidth));
  const auto y = static_cast<int32_t>(
      PlaceOnAxis(window->y, height, window->marginTop, backHeight, LaunchSettings.ScreenHeight));
  window->contentRect = RECT{x, y, x + width, y + height};
  window->outerRect = RECT{x - window->marginLeft, y - window->marginTop,
                           x + width + window->marginLeft, y + height + window->marginTop};
}

int32_t UiWindow_AddItem(const UiItem& item, UiWindow* window) {
  // Each row is allocated on its own, so pointers from UiWindow_GetItem stay valid when the list
  // grows.
  window->items.push_back(std::make_unique<UiItem>(item));
  UiItem& row = *window->items.back();
  const auto index = static_cast<int32_t>(window->items.size() - 1);
  // With a description height of 0 the row is not measured, but it still adds its line height to
  // the content.
  if (window->fontDescription.lfHeight != 0) {
    // Colour markup is taken out for the measurement only; the row keeps its text as given.
    const std::string measured =
        row.text.find('[') != std::string::npos ? WithoutColourSpans(row.text) : row.text;
    SIZE extent{};
    if (MeasureTextExtent(window->fontDescription, measured, &extent)) {
      const auto lines =
          1 + static_cast<int32_t>(std::count(row.text.begin(), row.text.end(), '\n'));
      row.rect = RECT{0, 0, extent.cx, extent.cy};
      if (extent.cy != 0 && lines >= 2) {
        // The extent is that of one line, so a row of several lines needs its own height: two
        // lines of 16 give 2.8 * 16 = 44.8, cut to 44. The height belongs to the window and so
        // applies to all its rows.
        window->lineHeight = static_cast<int32_t>((lines + 0.8) * extent.cy);
        window->linesPerRow = std::max(window->linesPerRow, lines);
      }
      // The row is as high as the window's line height, not as its measured text.
      row.rect.bottom = window->lineHeight;
      window->contentWidth = std::max(window->contentWidth, static_cast<int32_t>(extent.cx));
    } else {
      // The row stays and keeps its index: callers go on addressing it by that index.
      static bool logged = false;
      if (!logged) LogPrintf("%s: %s", "UiWindow_AddItem", "CreateFontIndirect failed");
      logged = true;
    }
  }
  window->contentHeight += window->lineHeight;
  UiWindow_Layout(window);
  return index;
}

// Only the text changes, null becoming empty; the row's rectangle and the window's content size
// stay as UiWindow_AddItem left them.
void UiWindow_SetItemText(UiItem* item, const char* text) {
  item->text = text != nullptr ? text : "";
}

UiItem* UiWindow_GetItem(int32_t index, UiWindow* window) {
  // A negative index stands for the selection, which is itself checked below because the window
  // may have no rows.
  if (index < 0) index = window->selection;
  if (index < 0 || static_cast<size_t>(index) >= window->items.size())
    throw std::out_of_range("UiWindow_GetItem");
  return window->items[static_cast<size_t>(index)].get();
}

bool UiWindow_RowRect(int32_t index, UiWindow* window, RECT* out) {
  if (index < 0) index = window->selection;
  if (index < 0 || static_cast<size_t>(index) >= window->items.size()) return false;
  const RECT& content = window->contentRect;
  // A row scrolled out of view still returns true, but with an empty rectangle at the nearer edge:
  // content from 100 to 200, rows 20 high and offset 40 put row 1 at 80 to 100, clamped to 100 and
  // 100.
  const int32_t top = content.top + window->lineHeight * index - window->scrollOffset;
  *out = RECT{content.left, std::clamp<LONG>(top, content.top, content.bottom), content.right,
              std::clamp<LONG>(top + window->lineHeight, content.top, content.bottom)};
  return true;
}

// Picks a target row, skips disabled ones, stores and shows the result, and only then tells the
// handler, which therefore sees the new selection. False means only that the window is disabled;
// an unchanged selection also returns true.
bool UiWindow_MoveSelection(UiWindow* window, int32_t delta) {
  if ((window->flags & kUiWindowDisabled) != 0) return false;
  const int32_t old = window->selection;
  const auto rows = static_cast<int32_t>(window->items.size());
  int32_t chosen = 0;
  if (rows > 0) {
    // 64 bits keep a large delta from overflowing.
    int64_t at = int64_t{old} + delta;
    if ((window->flags & kUiWindowWraps) != 0) {
      at %= rows;
      // The remainder keeps the sign of the dividend: from row 0 of 5, delta -1 gives -1 and then
      // 4.
      if (at < 0) at += rows;
    } else {
      at = std::clamp<int64_t>(at, 0, rows - 1);
    }
    // Only single steps may go round an end while skipping disabled rows; a longer jump turns back
    // there.
    const bool wrapOnce = (window->flags & kUiWindowWraps) != 0 && std::abs(delta) == 1;
    chosen = FindEnabledRow(window, static_cast<int32_t>(at), delta < 0 ? -1 : 1, wrapOnce, old);
  }
  window->selection = chosen;
  UiWindow_ResetBalloon();
  ScrollToShow(window, chosen);
  if (chosen != old) UiWindow_SendMessage(window, kUiMessageSelectionChanged, chosen);
  // The handler may have destroyed the window, so its flags must not be touched before this check.
  if (!UiWindow_IsAlive(window)) return true;
  // While an arrow or the thumb is pressed, the flag is left as it is.
  if ((window->flags & (kUiWindowPointerJumps | kUiWindowKeyMoved)) != 0 &&
      TheUiLayerState.mouseZone == kUiZoneNone) {
    window->flags |= kUiWindowSelectionMoved;
  }
  return true;
}

// Either window's handler may destroy either window: a window destroyed meanwhile gets no further
// message, and a new window destroyed before it got the focus leaves the focus where its
// destruction put it.
void UiWindow_SetFocus(UiWindow* window) {
  UiWindow* old = TheUiLayerState.focused;
  if (old == window) return;
  // The old window still counts as focused during both messages. A nonzero answer to the first
  // suppresses the second, whose -1 says that no row is selected.
  if (old != nullptr &&
      UiWindow_SendMessage(old, kUiMessageFocusLost, reinterpret_cast<intptr_t>(window)) == 0 &&
      UiWindow_IsAlive(old)) {
    UiWindow_SendMessage(old, kUiMessageSelectionChanged, -1);
  }
  if (window != nullptr && !UiWindow_IsAlive(window)) {
    // A handler may already have moved the focus to a living window, which then keeps it;
    // otherwise an heir is chosen.
    if (!UiWindow_IsAlive(TheUiLayerState.focused)) TheUiLayerState.focused = UiWindow_FocusHeir();
    UiWindow_ResetBalloon();
    return;
  }
  // Stored before the messages below, so HasFocus is already true inside the new window's handler.
  TheUiLayerState.focused = window;
  if (window == nullptr) {
    // No window keeps the row balloon: it would stay over whatever hid or covered its window.
    UiWindow_ResetBalloon();
    return;
  }
  if (UiWindow_SendMessage(window, kUiMessageFocusGained, window->selection) == 0 &&
      UiWindow_IsAlive(window)) {
    UiWindow_SendMessage(window, kUiMessageSelectionChanged, window->selection);
  }
  UiWindow_ResetBalloon();
  if (!UiWindow_IsAlive(window)) return;  // its handler destroyed it
  window->flags |= kUiWindowSelectionMoved;
  // Wheel movement gathered before the focus came is dropped.
  window->wheelAccumulator = WheelResetValue();
}

bool UiWindow_SetFocusIfAlive(UiWindow* window) {
  if (!UiWindow_IsAlive(window)) return false;
  UiWindow_SetFocus(window);
  // Needed here too, because UiWindow_SetFocus returns early, without a reset, when the window
  // already has the focus.
  UiWindow_ResetBalloon();
  return true;
}

// Drops the shown balloon and restarts the hover time, and takes the delay afresh from the
// settings, so a changed setting counts from the next reset.
void UiWindow_ResetBalloon() {
  TheUiLayerState.balloonDelay = Settings.BalloonTime;
  TheUiLayerState.hoverTime = 0.0;
  TheUiLayerState.balloon.reset();
}
