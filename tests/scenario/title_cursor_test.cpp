/*
 * Drives the title screen's key navigation and the translation of pad and wheel input into keys,
 * and checks both by the window messages they leave behind. Build turns item rectangles into hot
 * spots, Press hands one key to the cursor, and Update runs one polling step; the last two then
 * drain the queue, so an answer holds what its own call posted. The pad fixture builds on the
 * cursor fixture and makes the same window the main one. Window, queue and input state are shared
 * by the steps of a test, so the order of the calls matters.
 */
#include "scenario/title_cursor.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/shell_state.h"
#include "platform/win32/cursor.h"
#include "platform/win32/virtual_keys.h"
#include "tests/media/input/input_fixture.h"
#include "tests/platform/messages/test_window.h"

namespace {

// The messages posted to the window, taken from the queue.
std::vector<MSG> Posted(HWND window) {
  std::vector<MSG> posted;
  MSG msg;
  while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) posted.push_back(msg);
  return posted;
}

// The casts to a signed 16-bit type keep negative coordinates: a low word of 0xFFFF becomes -1,
// not 65535.
POINT PointOf(LPARAM lParam) {
  return {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

class TitleCursorTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    window = MakeWindow("title_cursor");
    SetInputWindow(window);
    EmptyQueue();
  }
  void TearDown() override {
    DestroyWindow(window);
    EmptyQueue();
    InputFixture::TearDown();
  }
  void Build(std::vector<TitleItemPlace> items) {
    places = std::move(items);
    BuildTitleHotSpots(cursor, places);
  }
  // The key at the pointer; the point the pointer was moved to (x -1 when it was not moved) and
  // the buttons clicked after it.
  struct Answer {
    bool result;
    POINT moved{-1, -1};
    std::vector<UINT> clicks;
  };
  Answer Press(POINT pointer, int32_t key) {
    // OnKey runs while the answer is being built, so its messages are in the queue before the loop
    // reads them. The point stays at (-1, -1) unless a move was posted; of several moves the last
    // counts.
    Answer answer{cursor.OnKey(window, pointer, key), {-1, -1}, {}};
    for (const MSG& msg : Posted(window)) {
      if (msg.message == WM_MOUSEMOVE) {
        answer.moved = PointOf(msg.lParam);
      } else {
        // Whatever is not a move lands here, so an unexpected message makes a comparison of the
        // clicks fail.
        answer.clicks.push_back(msg.message);
      }
    }
    return answer;
  }
  HWND window = nullptr;
  CCursor cursor;
  std::vector<TitleItemPlace> places;
};

TEST_F(TitleCursorTest, RightWalksAlongARowAndStopsOnTheLast) {
  Build({{{0, 0, 100, 40}, 1}, {{200, 0, 300, 40}, 2}, {{400, 0, 500, 40}, 3}});
  const Answer fromFirst = Press({50, 20}, VK_RIGHT);
  EXPECT_TRUE(fromFirst.result);
  // The target point is the middle of the width and one above the bottom edge: (200 + 300) / 2 =
  // 250 and 40 - 1 = 39.
  EXPECT_EQ(fromFirst.moved.x, 250);
  EXPECT_EQ(fromFirst.moved.y, 39);
  EXPECT_TRUE(fromFirst.clicks.empty());
  EXPECT_EQ(Press({450, 20}, VK_RIGHT).moved.x, 450) << "the last one's right neighbour is itself";
  EXPECT_EQ(Press({250, 20}, VK_LEFT).moved.x, 50);

  POINT pointer{};
  ASSERT_TRUE(GetCursorPos(&pointer));
  // GetCursorPos answers in screen coordinates, the hot spots are in the window's. The last press
  // went left from 250, hence 50.
  ScreenToClient(window, &pointer);
  EXPECT_EQ(pointer.x, 50) << "the system pointer follows";
  EXPECT_EQ(pointer.y, 39);
}

TEST_F(TitleCursorTest, NeighboursPreferRectanglesOverlappingAcrossTheWay) {
  // A over C; B below and to the side of A, nearer to it than C.
  Build({{{0, 0, 100, 40}, 1}, {{150, 60, 250, 100}, 2}, {{0, 200, 100, 240}, 3}});
  // Neighbours are indices into hotSpots, not picks: 2 is C, whose pick is 3.
  EXPECT_EQ(cursor.hotSpots[0].neighbours[kTitleDown], 2) << "C overlaps A across the way down";
  EXPECT_EQ(cursor.hotSpots[1].neighbours[kTitleDown], 2) << "nothing overlaps below B: C";
  EXPECT_EQ(cursor.hotSpots[1].neighbours[kTitleUp], 0);
  EXPECT_EQ(cursor.hotSpots[2].neighbours[kTitleDown], 2) << "nothing below: itself";

  Build({{{0, 0, 100, 40}, 1}, {{150, 60, 250, 100}, 2}});
  const Answer down = Press({50, 20}, VK_DOWN);
  EXPECT_EQ(down.moved.x, 200) << "a spot below and aside is still reached";
  EXPECT_EQ(down.moved.y, 99);
}

TEST_F(TitleCursorTest, FromBetweenSpotsTheNearestAheadOfThePointerIsTaken) {
  Build({{{0, 0, 100, 40}, 1}, {{0, 100, 100, 140}, 2}, {{300, 300, 400, 340}, 3}});
  // The first two spots lie at y 39 and 139. From y 70 the upper is nearer, 31 against 69, yet the
  // key's direction rules it out.
  EXPECT_EQ(Press({50, 70}, VK_DOWN).moved.y, 139) << "the second, not the one above";
  EXPECT_EQ(Press({50, 70}, VK_UP).moved.y, 39);
  EXPECT_EQ(Press({500, 500}, VK_DOWN).moved.x, 350) << "none ahead: the nearest of all";
  // Distances from here exceed 32 bits: 39 - INT_MIN is 2147483687.
  EXPECT_EQ(Press({INT_MIN, INT_MIN}, VK_DOWN).moved.y, 39) << "a pointer outside the window";
}

TEST_F(TitleCursorTest, PageDownMovesOntoItem1002AndClicksIt) {
  Build({{{0, 0, 100, 40}, 1}, {{0, 60, 100, 100}, -1}, {{400, 500, 480, 540}, 1002}});
  ASSERT_EQ(cursor.hotSpots.size(), 2u) << "only pickable items have hot spots";
  // The item with pick -1 is left out, so 1002 has index 1 although it is the third item.
  EXPECT_EQ(cursor.hotSpots[1].shortcut, VK_NEXT);
  const Answer answer = Press({900, 5}, VK_NEXT);
  EXPECT_TRUE(answer.result);
  EXPECT_EQ(answer.moved.x, 440);
  EXPECT_EQ(answer.moved.y, 539);
  EXPECT_EQ(answer.clicks, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_FALSE(Press({900, 5}, VK_PRIOR).result) << "no item 1001";
}

TEST_F(TitleCursorTest, EnterClicksAndEscapeOrTheApplicationKeyRightClicks) {
  Build({{{0, 0, 100, 40}, 1}});
  struct Case {
    WPARAM key;
    bool result;
    std::vector<UINT> clicks;
  };
  const Case cases[] = {
      {VK_RETURN, true, {WM_LBUTTONDOWN, WM_LBUTTONUP}},
      {VK_ESCAPE, true, {WM_RBUTTONDOWN, WM_RBUTTONUP}},
      {VK_APPS, true, {WM_RBUTTONDOWN, WM_RBUTTONUP}},
      {VK_SPACE, false, {}},
  };
  for (const Case& c : cases) {
    const Answer answer = Press({50, 20}, TitleCursorKey(c.key));
    EXPECT_EQ(answer.result, c.result) << c.key;
    EXPECT_EQ(answer.clicks, c.clicks) << c.key;
    // These keys click where the pointer already is, so no move may be posted.
    EXPECT_EQ(answer.moved.x, -1) << c.key;
  }
  Build({});
  EXPECT_FALSE(Press({50, 20}, VK_RETURN).result) << "no hot spots";
  cursor.hotSpots.push_back({{50, 20}, {0, 0, 100, 40}, 0});
  EXPECT_FALSE(Press({50, 20}, VK_DOWN).result) << "neighbours not worked out: it stays put";
}

class PadToKeysTest : public TitleCursorTest {
 protected:
  void SetUp() override {
    TitleCursorTest::SetUp();
    // PadToKeys takes no window, so its messages reach the test's queue through MainWindow.
    MainWindow = window;
    ResetPadToKeys();
    TheDIApplication->repeatDelay = 0.5;  // binary fractions: the sums reach them exactly
    TheDIApplication->repeatInterval = 0.125;
  }
  void TearDown() override {
    MainWindow = nullptr;
    DIApplication::Destroy();
    for (int index : pads) SDL_JoystickDetachVirtual(index);
    TitleCursorTest::TearDown();
  }
  void AttachPad() {
    const int index = AttachVirtualPad("Title Pad");
    ASSERT_GE(index, 0);
    pads.push_back(index);
    ASSERT_EQ(TheDIApplication->SetPadDevice(nullptr), S_OK);
    ASSERT_EQ(TheDIApplication->SetPadRange(), S_OK);
  }
  // One update; the keys (and commands, as their negated ids) it posted.
  std::vector<int64_t> Update(double step) {
    PadToKeys(step);
    std::vector<int64_t> keys;
    for (const MSG& msg : Posted(window)) {
      if (msg.message == WM_KEYDOWN) keys.push_back(static_cast<int64_t>(msg.wParam));
      // Negated so that keys and commands share one list without clashing: command 40102 is
      // reported as -40102.
      if (msg.message == WM_COMMAND) keys.push_back(-static_cast<int64_t>(msg.wParam));
    }
    return keys;
  }
  std::vector<int> pads;
};

TEST_F(PadToKeysTest, AHeldStickRepeatsAfterTheFirstDelayThenEveryInterval) {
  AttachPad();
  TheDIApplication->padState.lX = 950;
  std::vector<double> moved;
  const double step = 1.0 / 64;
  for (int frame = 0; frame < 65; ++frame) {
    // Frame 0 passes no time, so that frame x step is the time elapsed: 65 frames cover 0 to 1 s.
    // The repeats then fall on frames 32, 40, 48, 56 and 64.
    const std::vector<int64_t> keys = Update(frame == 0 ? 0.0 : step);
    if (!keys.empty()) {
      EXPECT_EQ(keys, std::vector<int64_t>{VK_RIGHT});
      moved.push_back(frame * step);
    }
  }
  EXPECT_EQ(moved, (std::vector<double>{0.0, 0.5, 0.625, 0.75, 0.875, 1.0}));

  TheDIApplication->padState.lX = 899;  // inside the band of 900
  EXPECT_TRUE(Update(step).empty());
  TheDIApplication->padState.lX = 950;
  EXPECT_EQ(Update(step), std::vector<int64_t>{VK_RIGHT}) << "pushed again: at once";
}

TEST_F(PadToKeysTest, OfTwoDirectionsTheLargerDeflectionWins) {
  AttachPad();
  TheDIApplication->padState.lX = -950;
  TheDIApplication->padState.lY = 990;
  EXPECT_EQ(Update(0.0), std::vector<int64_t>{VK_DOWN});
  // Starts the repeat state afresh, so that the second answer depends on the deflections alone.
  ResetPadToKeys();
  TheDIApplication->padState.lY = -950;
  EXPECT_EQ(Update(0.0), std::vector<int64_t>{VK_LEFT}) << "equal: the horizontal one";
}

TEST_F(PadToKeysTest, EveryWheelStepMovesWithoutRepeatDelay) {
  TheDIApplication->wheelGranularity = 120;
  TheDIApplication->mouseState.lZ = 120;
  EXPECT_EQ(Update(0.01), std::vector<int64_t>{VK_UP});
  EXPECT_EQ(Update(0.01), std::vector<int64_t>{VK_UP});
  // Two wheel steps in one poll still post a single key.
  TheDIApplication->mouseState.lZ = -240;
  EXPECT_EQ(Update(0.01), std::vector<int64_t>{VK_DOWN});
  TheDIApplication->wheelGranularity = 0;
  EXPECT_TRUE(Update(0.01).empty()) << "no granularity: no wheel";
}

TEST_F(PadToKeysTest, ButtonsPressedInThisPollPostTheirKeys) {
  AttachPad();
  struct Case {
    bool mouse;
    int button;
    int64_t key;
  };
  // Mouse buttons 3 and 4 page like the pad's pairs 4, 6 and 5, 7; pad buttons 8 and 9 post a
  // command, not a key.
  const Case cases[] = {
      {false, 0, VK_RETURN}, {false, 3, VK_RETURN}, {false, 1, VK_ESCAPE}, {false, 2, VK_ESCAPE},
      {false, 4, VK_PRIOR},  {false, 6, VK_PRIOR},  {true, 3, VK_PRIOR},   {false, 5, VK_NEXT},
      {false, 7, VK_NEXT},   {true, 4, VK_NEXT},    {false, 8, -40102},    {false, 9, -40102},
  };
  for (const Case& c : cases) {
    BYTE* now =
        c.mouse ? TheDIApplication->mouseState.rgbButtons : TheDIApplication->padState.rgbButtons;
    BYTE* before = c.mouse ? TheDIApplication->previousMouseState.rgbButtons
                           : TheDIApplication->previousPadState.rgbButtons;
    // A key is posted on the change from up to down: set now but not in the previous poll. Setting
    // both next stands for a held button, and clearing both leaves nothing over for the next case.
    now[c.button] = 0x80;
    EXPECT_EQ(Update(0.0), std::vector<int64_t>{c.key}) << c.mouse << " " << c.button;
    before[c.button] = 0x80;
    EXPECT_TRUE(Update(0.0).empty()) << "held since the last poll: " << c.button;
    now[c.button] = before[c.button] = 0;
  }
}

}  // namespace
