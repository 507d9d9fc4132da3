// Drawing older windows on the headless device, from frame pictures whose parts have colours of
// their own: background, edges, corners, thumb and arrow of a scrolling window with its pulsing
// selection; the thumb dragged, also where it lies over the rows; windows in depth order with the
// focused one in front; windows without scroll parts or frame; and a window made while the pass
// runs.
#include "menu2/balloon.h"
#include "menu2/ui_window.h"

#include "ui_layer_fixture.h"

namespace {

constexpr D3DCOLOR kClear = 0xFF202020;
constexpr D3DCOLOR kWindowBackground = 0xFF3060C0, kStripe = 0xFF203040;
constexpr D3DCOLOR kLeftEdge = 0xFF00C000, kRightEdge = 0xFF008000;
constexpr D3DCOLOR kTopEdge = 0xFFC00000, kBottomEdge = 0xFF800000;
constexpr D3DCOLOR kCorner = 0xFFFFFF00;
constexpr D3DCOLOR kCap = 0xFFFF00FF, kThumb = 0xFF00FFFF;
constexpr D3DCOLOR kDownArrow = 0xFFFFFFFF, kUpArrow = 0xFFFF8000;
constexpr int kMargin = 8;

class UiWindowDrawTest : public ui_test::UiLayerTest {
 protected:
  void WriteFrames(D3DCOLOR background) {
    WritePicture("frame0.png", 8, 8, [=](uint32_t, uint32_t) { return background; });
    WritePicture("frame1.png", 2 * kMargin, 8,
                 [](uint32_t x, uint32_t) { return x < kMargin ? kLeftEdge : kRightEdge; });
    WritePicture("frame2.png", 8, 2 * kMargin,
                 [](uint32_t, uint32_t y) { return y < kMargin ? kTopEdge : kBottomEdge; });
    WritePicture("frame3.png", 2 * kMargin, 2 * kMargin,
                 [](uint32_t, uint32_t) { return kCorner; });
    WritePicture("frame4.png", 32, 32, [](uint32_t x, uint32_t y) {
      if (y < 16) return x < 16 ? kCap : kThumb;
      return x < 16 ? kDownArrow : kUpArrow;
    });
    LoadUiFrameImages((platform::GetProgramFolder() + "bmp\\frame.png").c_str());
  }
  // A focused window of short rows, 120 wide and three rows high.
  UiWindow* ScrollingWindow(int rows) {
    UiWindow* window = MakeWindow(60, 40, 0, 0);
    for (int i = 0; i < rows; ++i) {
      UiItem row;
      row.text = "a";
      row.color = 0xFFFFFFFF;
      UiWindow_AddItem(row, window);
    }
    window->requestedWidth = 120;
    window->requestedHeight = 72;
    UiWindow_Layout(window);
    UiWindow_SetFocus(window);
    return window;
  }
};

TEST_F(UiWindowDrawTest, AScrollingWindowShowsItsFrameScrollPartsAndSelection) {
  WriteFrames(kWindowBackground);
  // Stripes four texels wide: the background repeats its picture across the window.
  WritePicture("frame0.png", 8, 8,
               [](uint32_t x, uint32_t) { return x < 4 ? kWindowBackground : kStripe; });
  LoadUiFrameImages((platform::GetProgramFolder() + "bmp\\frame.png").c_str());
  UiWindow* window = ScrollingWindow(6);
  ASSERT_EQ(window->marginLeft, kMargin);
  ASSERT_EQ(window->marginBottom, kMargin);
  DrawPass(kClear);
  SaveArtefact("window_frame.png");
  const int cl = window->contentRect.left, ct = window->contentRect.top;
  const int w = window->Width(), h = window->Height();
  struct Probe {
    const char* what;
    int x, y;
    D3DCOLOR colour;
  };
  const Probe probes[] = {
      {"outside", 5, 5, kClear},
      {"top-left corner", cl - kMargin + 2, ct - kMargin + 2, kCorner},
      {"bottom-right corner", cl + w + 2, ct + h + 6, kCorner},
      {"left edge", cl - 4, ct + 30, kLeftEdge},
      {"right edge", cl + w + 4, ct + 50, kRightEdge},
      {"top edge", cl + 10, ct - 4, kTopEdge},
      {"bottom edge", cl + 2, ct + h + 4, kBottomEdge},
      {"background", cl + 96, ct + 60, kWindowBackground},  // 104 texels from its start: repeated
      {"background's stripe", cl + 100, ct + 60, kStripe},
      {"thumb", cl + w + 8, ct + 8, kThumb},
      {"thumb's lower cap", cl + w + 8, ct + 20, kCap},
      {"down arrow", cl + w / 2, ct + h + 8, kDownArrow},
  };
  for (const Probe& p : probes)
    EXPECT_TRUE(Near(Pixel(p.x, p.y), p.colour)) << p.what << std::hex << " " << Pixel(p.x, p.y);
  EXPECT_EQ(window->arrowUpRect.right, window->arrowUpRect.left) << "nothing above to show";
  EXPECT_EQ(window->thumbRect.top, ct - 8) << "the thumb's hit area takes its caps";

  const D3DCOLOR selected = Pixel(cl + 96, ct + 12);
  EXPECT_FALSE(Near(selected, kWindowBackground)) << "the first row is highlighted";
  EXPECT_GT(selected >> 16 & 0xFF, kWindowBackground >> 16 & 0xFF)
      << "towards the highlight's colour";
  EXPECT_EQ(window->flags & kUiWindowSelectionMoved, 0u);
}

TEST_F(UiWindowDrawTest, TheFocusedWindowIsInFrontOfNewerOnes) {
  WriteFrames(0xFFFFFFFF);
  UiWindow* older = MakeWindow(40, 40, 0, 3);
  UiWindow* newer = MakeWindow(70, 60, 0, 3);
  older->frameColor = 0xFFFF0000;
  newer->frameColor = 0xFF0000FF;
  const POINT overlap{newer->contentRect.left + 4, older->contentRect.bottom - 4};
  ASSERT_LT(overlap.x, older->contentRect.right);

  UiWindow_SetFocus(older);
  DrawPass(kClear);
  SaveArtefact("windows_depth.png");
  EXPECT_TRUE(Near(Pixel(overlap.x, overlap.y), 0xFFFF0000))
      << std::hex << Pixel(overlap.x, overlap.y);

  UiWindow_SetFocus(newer);
  DrawPass(kClear);
  EXPECT_TRUE(Near(Pixel(overlap.x, overlap.y), 0xFF0000FF))
      << std::hex << Pixel(overlap.x, overlap.y);
}

TEST_F(UiWindowDrawTest, ScrollPartsNeedTwoRowsAndTheDownArrowARowBelowTheSelection) {
  WriteFrames(kWindowBackground);
  UiWindow* single = ScrollingWindow(1);
  single->requestedHeight = 12;
  UiWindow_Layout(single);
  UiWindow* atEnd = ScrollingWindow(6);
  atEnd->selection = 5;
  DrawPass(kClear);
  for (const UiWindow* window : {single, atEnd}) {
    EXPECT_EQ(window->arrowDownRect.bottom, window->arrowDownRect.top);
    EXPECT_EQ(window->arrowUpRect.bottom, window->arrowUpRect.top);
  }
  EXPECT_EQ(single->thumbRect.bottom, single->thumbRect.top);
  EXPECT_GT(atEnd->thumbRect.bottom, atEnd->thumbRect.top) << "the thumb still shows";
}

TEST_F(UiWindowDrawTest, WithoutFramePicturesOnlyTheBackgroundAndRowsAreDrawn) {
  WritePicture("frame0.png", 8, 8, [](uint32_t, uint32_t) { return kWindowBackground; });
  LoadUiFrameImages((platform::GetProgramFolder() + "bmp\\frame.png").c_str());
  UiWindow* window = ScrollingWindow(2);
  EXPECT_EQ(window->marginLeft + window->marginTop + window->marginRight + window->marginBottom, 0);
  DrawPass(kClear);
  const int cl = window->contentRect.left, ct = window->contentRect.top;
  EXPECT_TRUE(Near(Pixel(cl + 100, ct + 40), kWindowBackground));
  EXPECT_TRUE(Near(Pixel(cl - 1, ct + 40), kClear));
  EXPECT_TRUE(Near(Pixel(cl + 100, ct + window->Height()), kClear));
}

int32_t DrawnByDefault(CBalloon*, int32_t, void*, void*) { return 0; }

// Balloons come first, nearest; their texels too faint for the alpha test neither show nor hide
// the window behind.
TEST_F(UiWindowDrawTest, AFaintBalloonPartLetsTheWindowBehindShow) {
  WriteFrames(kWindowBackground);
  WritePicture("baloon.png", 64, 64, [](uint32_t x, uint32_t y) {
    return x < 48 && y < 48 ? D3DCOLOR{0x50FFFFFF} : D3DCOLOR{0};  // all of the frame faint
  });
  UiWindow* window = ScrollingWindow(2);
  const RECT& c = window->contentRect;
  const BalloonPtr balloon(
      CBalloon::CreateWithContent(c.left + 60, c.bottom, 40, 20, DrawnByDefault, nullptr));
  ASSERT_NE(balloon, nullptr);
  DrawPass(kClear);
  EXPECT_TRUE(Near(Pixel(c.left + 60, c.bottom - 20), kWindowBackground))
      << std::hex << Pixel(c.left + 60, c.bottom - 20);
}

// The thumb follows the pointer a few pixels a frame, snapping the view to whole rows and taking
// the selection along into it.
TEST_F(UiWindowDrawTest, DraggingTheThumbScrollsByRowsAndKeepsTheSelectionInView) {
  WriteFrames(kWindowBackground);
  UiWindow* window = ScrollingWindow(10);  // 240 pixels of rows, 72 shown
  DrawPass(kClear);
  const RECT thumb = window->thumbRect;
  ASSERT_EQ(thumb.top, window->outerRect.top) << "at the top, caps included";
  pointer_ = POINT{(thumb.left + thumb.right) / 2, thumb.top + 16};
  Button(0, true);
  Frame(0.016);
  ASSERT_EQ(TheUiLayerState.mouseZone, kUiZoneThumb);
  for (int moved = 0; moved < 28; moved += 4) {  // half of the thumb's travel of 56
    pointer_.y += 4;
    Frame(0.016);
    DrawPass(kClear);
  }
  EXPECT_EQ(window->scrollOffset, 96) << "168 x 28 / 56 = 84, to the nearest row";
  EXPECT_EQ(window->selection, 4);
  EXPECT_TRUE(MessagesHeard(kUiMessageDown).empty()) << "no command while dragging";
}

// A frame whose thumb offset lays the thumb's left pixels over the rows: a press there grabs the
// thumb, although the pointer on its way selected the row beneath.
TEST_F(UiWindowDrawTest, APressOnAThumbLaidOverTheRowsGrabsTheThumbAndDecidesNoRow) {
  WriteFrames(kWindowBackground);
  TheUiFrameMetrics.thumbX = -6;
  UiWindow* window = ScrollingWindow(10);
  DrawPass(kClear);
  const RECT thumb = window->thumbRect;
  ASSERT_LT(thumb.left, window->contentRect.right);
  pointer_ = POINT{thumb.left + 2, window->contentRect.top + 12};
  UiWindow_MessageHook(WM_MOUSEMOVE);
  ASSERT_EQ(window->selection, 0) << "the pointer stands on the first row";
  heard_.clear();
  Button(0, true);
  Frame(0.016);
  EXPECT_TRUE(MessagesHeard(kUiMessageDecide).empty());
  ASSERT_EQ(TheUiLayerState.mouseZone, kUiZoneThumb);
  for (int moved = 0; moved < 28; moved += 4) {
    pointer_.y += 4;
    Frame(0.016);
    DrawPass(kClear);
  }
  EXPECT_GT(window->scrollOffset, 0) << "the thumb follows the pointer";
  EXPECT_TRUE(MessagesHeard(kUiMessageDecide).empty());
}

// Deletes its window on the message the context names.
int32_t DeleteOnTheNamedMessage(UiWindow* window, int32_t message, intptr_t, void* context) {
  if (message == *static_cast<int32_t*>(context)) UiWindow_Delete(window);
  return 0;
}

TEST_F(UiWindowDrawTest, AHandlerMayDeleteItsWindowWhileItIsDrawnOrMoved) {
  for (int32_t message : {kUiMessageBeforeDraw, kUiMessageDrawRow, kUiMessageUp,
                          kUiMessageUpArrowHeld, kUiMessageSelectionChanged}) {
    TheUiLayerState = UiLayerState{};  // no key remembered from the window before
    UiWindow* window =
        UiWindow_Create(20, 20, 24, DeleteOnTheNamedMessage, &message, kUiWindowNoInputHold);
    UiItem row;
    row.text = "a";
    UiWindow_AddItem(row, window);
    UiWindow_AddItem(row, window);
    window->selection = 1;
    window->arrowUpRect = RECT{0, 0, 10, 10};
    pointer_ = POINT{5, 5};
    UiWindow_SetFocus(window);  // the window may be gone from here on
    Button(0, true);
    Frame(0.016);  // the up arrow held: 10, 8, then the move
    Button(0, false);
    Frame(0.016);
    DrawPass(kClear);
    EXPECT_FALSE(UiWindow_IsAlive(window)) << message;
    UiWindow_DestroyAll();
  }
}

// Makes one more window the first time it is told a drawing ended.
int32_t MakeWindowAfterDrawing(UiWindow* window, int32_t message, intptr_t, void* context) {
  auto** made = static_cast<UiWindow**>(context);
  if (message == kUiMessageAfterDraw && *made == nullptr)
    *made = UiWindow_Create(200, 150, 24, nullptr, nullptr, kUiWindowNoInputHold);
  (void)window;
  return 0;
}

TEST_F(UiWindowDrawTest, AWindowMadeAfterADrawingIsDrawnInTheSamePass) {
  UiWindow* made = nullptr;
  UiWindow_Create(20, 20, 24, MakeWindowAfterDrawing, &made, kUiWindowNoInputHold);
  DrawPass(kClear);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->flags & kUiWindowDrawn, 0u);
}

}  // namespace
