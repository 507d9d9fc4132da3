// `UiWindow`: a window of the older 2D window layer, a framed list of text rows reporting to its
// owner through numbered handler messages, and `UiItem`, one of its rows.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu2/shared_font.h"
#include "platform/gdiplus/logfont.h"
#include "platform/win32/types.h"

class D3DTexture;
struct UiWindow;

// Window flags.
inline constexpr uint32_t kUiWindowDrawn = 0x1;        // drawn this frame
inline constexpr uint32_t kUiWindowDisabled = 0x2;     // no input, no pointer hit, no highlight
inline constexpr uint32_t kUiWindowHidden = 0x4;       // not drawn, no balloon
inline constexpr uint32_t kUiWindowPixelScroll = 0x8;  // the scroll offset is not snapped to rows
inline constexpr uint32_t kUiWindowNoArrows = 0x10;
inline constexpr uint32_t kUiWindowNoThumb = 0x20;
inline constexpr uint32_t kUiWindowWraps = 0x40;     // the selection wraps around
inline constexpr uint32_t kUiWindowModal = 0x80;     // the pointer never takes the focus away
inline constexpr uint32_t kUiWindowNoFrame = 0x100;  // no edges and corners
inline constexpr uint32_t kUiWindowNoBackground = 0x200;
inline constexpr uint32_t kUiWindowSelectionMoved = 0x400;  // the next draw brings the pointer
inline constexpr uint32_t kUiWindowNoInputHold = 0x800;
inline constexpr uint32_t kUiWindowPointerJumps = 0x1000;  // jumps instead of gliding
inline constexpr uint32_t kUiWindowKeyMoved = 0x2000;      // the last move came from keys or pad
inline constexpr uint32_t kUiWindowScrollByRow = 0x4000;   // up and down step just past the view

// Row flags.
inline constexpr uint32_t kUiItemNoHighlight = 0x2;
inline constexpr uint32_t kUiItemCentred = 0x4;
inline constexpr uint32_t kUiItemDisabled = 0x8;  // never selected, ignored by pointer and decide
inline constexpr uint32_t kUiItemNotDecidable = 0x10;
inline constexpr uint32_t kUiItemRightAligned = 0x20;

// Handler messages.
enum UiMessage : int32_t {
  kUiMessageCreated = 0,
  kUiMessageDecide = 1,
  kUiMessageCancel = 2,
  kUiMessagePointerMoved = 3,
  kUiMessagePageUp = 4,
  kUiMessagePageDown = 5,
  kUiMessageLeft = 6,
  kUiMessageRight = 7,
  kUiMessageUp = 8,
  kUiMessageDown = 9,
  kUiMessageUpArrowHeld = 10,
  kUiMessageDownArrowHeld = 11,
  kUiMessageWheel = 12,
  kUiMessageSelectionChanged = 13,
  kUiMessageBeforeDraw = 14,
  kUiMessageDrawRow = 15,
  kUiMessageFrame = 16,
  kUiMessageAfterDraw = 17,
  kUiMessageDestroyed = 18,
  kUiMessageFocusLost = 19,
  kUiMessageFocusGained = 20,
};

// x or y of `UiWindow_Create`: centred on that axis; a requested size: fit the content.
inline constexpr int32_t kUiCentred = INT32_MIN;
inline constexpr int32_t kUiFitContent = INT32_MIN;

// The owner's callback: (window, message, parameter, context); what a non-zero reply means depends
// on the message.
using UiWindowHandler = int32_t (*)(UiWindow* window, int32_t message, intptr_t parameter,
                                    void* context);

struct UiItem {
  uint32_t flags = 0;
  std::string text;  // Shift-JIS, may hold line feeds and colour spans
  uint32_t color = 0;
  std::optional<std::string> help;
  int32_t userValue = 0;
  RECT rect{};  // the measured text extent: (0, 0, width, line height)
};

// The parameter of message 15.
struct UiRowRecord {
  int32_t index;
  RECT rect;
  UiItem* item;
};

inline constexpr size_t kUiFrameImageCount = 5;
// Background, left and right edges, top and bottom edges, corners, scroll parts.
using UiFrameImages = std::array<D3DTexture*, kUiFrameImageCount>;

struct UiWindow {
  UiFrameImages frameImages{};  // each present one holds a reference
  uint32_t frameColor = 0xFFFFFFFF;
  LOGFONTA fontDescription{};
  std::vector<std::unique_ptr<UiItem>> items;  // the rows, in display order
  SharedFont font;
  RECT arrowUpRect{}, arrowDownRect{}, thumbRect{};  // where the scroll parts were last drawn
  int32_t selection = 0;
  UiWindowHandler handler = nullptr;
  void* context = nullptr;
  int32_t marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
  uint32_t flags = 0;
  int32_t x = 0, y = 0;  // content top-left, or kUiCentred
  int32_t requestedWidth = kUiFitContent, requestedHeight = kUiFitContent;
  int32_t contentWidth = 0, contentHeight = 0;
  int32_t lineHeight = 0;
  int32_t linesPerRow = 1;
  int32_t scrollOffset = 0;  // first shown pixel row of the content
  RECT outerRect{};          // the content grown by the margins: the window's hit area
  RECT contentRect{};
  double frameTime = 0.0;  // the last step, while the handler asks for it
  int32_t wheelAccumulator = 0;

  int32_t Width() const { return requestedWidth != kUiFitContent ? requestedWidth : contentWidth; }
  int32_t Height() const {
    return requestedHeight != kUiFitContent ? requestedHeight : contentHeight;
  }
  bool HasFocus() const;
};

// Calls the window's handler; 0 when it has none.
int32_t UiWindow_SendMessage(UiWindow* window, int32_t message, intptr_t parameter);

// A new window in the list (x or y kUiCentred centres it), or null when its handler refused
// message 0.
UiWindow* UiWindow_Create(int32_t x, int32_t y, int32_t lineHeight, UiWindowHandler handler,
                          void* context, uint32_t flags);
// Appends a copy of the row, measured with the window's font; its index.
int32_t UiWindow_AddItem(const UiItem& item, UiWindow* window);
void UiWindow_SetItemText(UiItem* item, const char* text);
// The row at the index (negative: the selected one); std::out_of_range past the rows.
UiItem* UiWindow_GetItem(int32_t index, UiWindow* window);
// Margins and rectangles from the frame images, the metrics and the sizes.
void UiWindow_Layout(UiWindow* window);
// The screen rectangle of a row (negative: the selected one), clipped vertically to the content;
// false past the last row.
bool UiWindow_RowRect(int32_t index, UiWindow* window, RECT* out);
// Moves the selection by delta over enabled rows; false for a disabled window.
bool UiWindow_MoveSelection(UiWindow* window, int32_t delta);
void UiWindow_SetFocus(UiWindow* window);
// Focuses the window only when it is in the list; whether it was.
bool UiWindow_SetFocusIfAlive(UiWindow* window);
// Restarts the balloon delay and the hover time and drops the layer's balloon.
void UiWindow_ResetBalloon();
