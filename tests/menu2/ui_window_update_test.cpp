// The focused window's frame update: keys held when a window appears, the arrow held by the mouse
// repeating on the input's clock, clicks beside the selection of a modal window, the pointer over a
// disabled row, the wheel, and the row balloon after its delay.
#include "menu2/ui_window.h"

#include "platform/dinput/dik_codes.h"
#include "ui_layer_fixture.h"

namespace {

// Drives the focused window through whole frames and the message hook. Tests set keys, buttons and
// the pointer first, then run a frame and look at the messages recorded.
class UiWindowUpdateTest : public ui_test::UiLayerTest {
 protected:
  // A focused window of `rows` rows at (20, 20), 24 pixels apiece.
  UiWindow* Focused(uint32_t flags, int rows) {
    // The messages from making the window and giving it the focus are cleared, so a test sees only
    // what its own input causes.
    UiWindow* window = MakeWindow(20, 20, flags, rows);
    UiWindow_SetFocus(window);
    heard_.clear();
    return window;
  }
  static POINT RowPoint(const UiWindow* window, int row) {
    // The middle of a row, 2 pixels in from the left: for row 2, 24 x 2 + 12 = 60 below the top of
    // the content. It does not allow for scrolling.
    return POINT{window->contentRect.left + 2, window->contentRect.top + 24 * row + 12};
  }
};

// The key goes down before the window exists, and flags of 0 make the window hold the input. A
// second and a half of frames must then bring no down message, neither a first press nor a repeat.
TEST_F(UiWindowUpdateTest, AKeyHeldWhenTheWindowAppearsActsOnlyAfterItWasReleased) {
  Key(DIK_DOWN, true);
  Frame(0.016);
  UiWindow* window = UiWindow_Create(20, 20, 24, Record, this, 0);  // takes input: holds it
  UiItem row;
  row.text = "a";
  UiWindow_AddItem(row, window);
  UiWindow_AddItem(row, window);
  UiWindow_SetFocus(window);
  heard_.clear();
  for (int i = 0; i < 3; ++i) Frame(0.5);
  EXPECT_TRUE(MessagesHeard(kUiMessageDown).empty());
  EXPECT_EQ(window->selection, 0);

  // The release needs a frame of its own. Without it the window would see the key down throughout
  // and go on ignoring it.
  Key(DIK_DOWN, false);
  Frame(0.016);
  Key(DIK_DOWN, true);
  Frame(0.016);
  EXPECT_EQ(MessagesHeard(kUiMessageDown).size(), 1u);
  EXPECT_EQ(window->selection, 1);
}

// The first frame with the button down counts at once. The delay of 0.5 s is four frames, so the
// second message comes in frame 5, and the interval of 0.25 s is two frames, so the others come in
// frames 7 and 9.
TEST_F(UiWindowUpdateTest, TheDownArrowHeldByTheMouseRepeatsAfterTheDelayAtTheInterval) {
  UiWindow* window = Focused(0, 40);
  window->requestedHeight = 96;
  UiWindow_Layout(window);
  // The arrow's rectangle is given by hand after the layout, so that the pointer at (35, 205) is
  // certain to lie inside it.
  window->arrowDownRect = RECT{30, 200, 46, 216};
  pointer_ = POINT{35, 205};
  TheDIApplication->repeatInterval = 0.25;
  Button(0, true);
  std::vector<size_t> heldMessages;  // messages 11 after each frame
  for (int frame = 0; frame < 9; ++frame) {
    Frame(0.125);  // delay 0.5 s, interval 0.25 s
    heldMessages.push_back(MessagesHeard(kUiMessageDownArrowHeld).size());
  }
  EXPECT_EQ(heldMessages, (std::vector<size_t>{1, 1, 1, 1, 2, 2, 3, 3, 4}));
  ASSERT_GE(heard_.size(), 2u);
  EXPECT_EQ(heard_[0].message, kUiMessageDownArrowHeld);
  EXPECT_EQ(heard_[1].message, kUiMessageDown) << "11 comes before 9";
  // Each of the four held messages also moved the selection down one row, from 0 to 4.
  EXPECT_EQ(window->selection, 4);
}

// The pointer is set without a mouse-move message, so the selection is still row 0 when row 2 is
// clicked. The decide message then carries -1 and not a row number.
TEST_F(UiWindowUpdateTest, AClickBesideTheSelectionOfAModalWindowIsReported) {
  UiWindow* window = Focused(kUiWindowModal, 3);
  pointer_ = RowPoint(window, 2);
  Button(0, true);
  Frame(0.016);
  EXPECT_EQ(MessagesHeard(kUiMessageDecide), std::vector<int32_t>{-1});

  // A frame with the button up separates the two clicks; without it the second would be the same
  // press, still held.
  Button(0, false);
  Frame(0.016);
  pointer_ = RowPoint(window, 0);  // on the selected row: decided
  Button(0, true);
  Frame(0.016);
  EXPECT_EQ(MessagesHeard(kUiMessageDecide), (std::vector<int32_t>{-1, 0}));
}

// Over the disabled row the selection stays at 0 and no selection message goes out, but the
// pointer message is still sent.
TEST_F(UiWindowUpdateTest, ThePointerSelectsRowsButNotADisabledOne) {
  UiWindow* window = Focused(0, 3);
  window->items[1]->flags |= kUiItemDisabled;
  pointer_ = RowPoint(window, 1);
  UiWindow_MessageHook(WM_MOUSEMOVE);
  EXPECT_EQ(window->selection, 0);
  EXPECT_TRUE(MessagesHeard(kUiMessageSelectionChanged).empty());
  ASSERT_EQ(MessagesHeard(kUiMessagePointerMoved).size(), 1u);
  // The position is packed with y in the high 16 bits and x in the low ones: (22, 56) would give
  // 56 x 65536 + 22 = 3670038.
  EXPECT_EQ(MessagesHeard(kUiMessagePointerMoved)[0], (pointer_.y << 16) | pointer_.x);

  pointer_ = RowPoint(window, 2);
  UiWindow_MessageHook(WM_MOUSEMOVE);
  EXPECT_EQ(window->selection, 2);
  EXPECT_EQ(MessagesHeard(kUiMessageSelectionChanged), std::vector<int32_t>{2});
}

// Three of the ten rows are visible. Five steps down from row 0 stay inside the list, so the end
// of the list does not affect the count.
TEST_F(UiWindowUpdateTest, TheWheelScrollsAndMovesTheSelection) {
  UiWindow* window = Focused(0, 10);
  window->requestedHeight = 72;
  UiWindow_Layout(window);
  TheDIApplication->wheelHalfStep = 60;
  TheDIApplication->wheelBias = 59;
  // Set to a known start, because what is left over from earlier turns would change the number of
  // steps.
  window->wheelAccumulator = 0;
  TheDIApplication->mouseState.lZ = -240;  // two notches towards the player: down
  Frame(0.016);
  // (240 + 60) / 60 steps
  EXPECT_EQ(MessagesHeard(kUiMessageWheel), std::vector<int32_t>{5});
  EXPECT_EQ(window->selection, 5);
  // After the turn the accumulator holds 59, the same value as wheelBias, and not the 0 it started
  // from.
  EXPECT_EQ(window->wheelAccumulator, 59);
}

// After one frame 0.3 s have passed, which is too early; after two it is 0.6 s and the balloon is
// there. It is anchored at the top of row 0, the selected row.
TEST_F(UiWindowUpdateTest, TheSelectedRowsHelpShowsAfterTheBalloonDelay) {
  WritePicture("baloon.png", 64, 64, [](uint32_t, uint32_t) { return D3DCOLOR{0xFFFFFFFF}; });
  UiWindow* window = Focused(0, 2);
  window->items[0]->help = "help text";
  Frame(0.3);
  EXPECT_EQ(TheUiLayerState.balloon, nullptr);
  Frame(0.3);
  ASSERT_NE(TheUiLayerState.balloon, nullptr);
  EXPECT_EQ(TheUiLayerState.balloon->anchorY, window->contentRect.top);

  // Turning balloons off takes away the one already showing, at the next frame.
  Settings.BalloonEnable = 0;
  Frame(0.016);
  EXPECT_EQ(TheUiLayerState.balloon, nullptr);
}

// The balloon and the frame image are asserted to exist first; otherwise finding them null
// afterwards would prove nothing. A delay of 0 lets a single frame make the balloon.
TEST_F(UiWindowUpdateTest, TheMainWindowsEndTakesEveryWindowBalloonAndFrame) {
  WritePicture("baloon.png", 64, 64, [](uint32_t, uint32_t) { return D3DCOLOR{0xFFFFFFFF}; });
  WritePicture("frame0.png", 8, 8, [](uint32_t, uint32_t) { return D3DCOLOR{0xFFFFFFFF}; });
  LoadUiFrameImages((platform::GetProgramFolder() + "bmp\\frame.png").c_str());
  Focused(0, 2)->items[0]->help = "help";
  TheUiLayerState.balloonDelay = 0;
  Frame(0.016);
  ASSERT_NE(TheUiLayerState.balloon, nullptr);
  ASSERT_NE(TheUiFrameImages[0], nullptr);

  EXPECT_EQ(UiWindow_MessageHook(WM_DESTROY), 0);
  EXPECT_TRUE(UiWindow_List().empty());
  EXPECT_EQ(TheUiLayerState.balloon, nullptr);
  EXPECT_EQ(TheUiFrameImages[0], nullptr);
  // The window hears of its destruction exactly once, even though the whole layer is taken down
  // with it.
  EXPECT_TRUE(MessagesHeard(kUiMessageDestroyed).size() == 1);
}

}  // namespace
