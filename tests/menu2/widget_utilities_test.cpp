// The pieces the game's widgets share: the active-window test, the pointer with its glide target,
// the oscillator, the balloon request, owned-slot replacement and the hover bit.
#include "menu2/widget_utilities.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>

#include "core/pointer_state.h"
#include "core/settings.h"
#include "core/shell_state.h"
#include "menu2/input_event.h"
#include "menu2/ui_pointer.h"
#include "menu2/widget_tree.h"
#include "platform/win32/window.h"

namespace {

using orvane::wave_t;

// Default handling only, so the test windows add no behaviour of their own to activation.
LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The window has no size and no visible style. Each caller passes its own class name, as a name
// can be registered once per process; the result is null when creation fails.
HWND MakeWindow(const char* className) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = PlainProc;
  windowClass.lpszClassName = className;
  RegisterClassExA(&windowClass);
  return CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

TEST(WidgetUtilitiesTest, TheMainWindowIsActiveOnlyWhenItHasTheFocus) {
  // MainWindow is a global shared with other tests, so its value is kept and put back at the end.
  const HWND saved = MainWindow;
  const HWND game = MakeWindow("widget_utilities_game");
  const HWND other = MakeWindow("widget_utilities_other");
  ASSERT_NE(game, nullptr);
  MainWindow = game;
  SetForegroundWindow(game);
  EXPECT_TRUE(orvane::IsMainWindowActive());
  SetForegroundWindow(other);
  EXPECT_FALSE(orvane::IsMainWindowActive());
  DestroyWindow(other);
  EXPECT_FALSE(orvane::IsMainWindowActive()) << "no window active";
  // With no main window and no active window, a bare comparison would find null equal to null and
  // answer true. This case needs its own check.
  MainWindow = nullptr;
  EXPECT_FALSE(orvane::IsMainWindowActive()) << "no main window yet";
  DestroyWindow(game);
  MainWindow = saved;
}

TEST(WidgetUtilitiesTest, ThePointerIsTheGlideTargetWhileOneIsSet) {
  const UiPointerAccess saved = UiPointer;
  // Static, because the lambda below captures nothing and can still read it.
  static bool active;
  UiPointer.position = [](POINT* out) {
    *out = POINT{30, 40};
    return active;
  };
  // A target x of -1 means that none is set; y is 60 throughout. With glides on, x = 500 gives
  // (500, 60) whether or not the game is active. With glides off the target is ignored and the
  // real pointer decides.
  const struct {
    bool active;
    int32_t autoMove;
    LONG targetX;
    POINT expected;
  } cases[] = {
      {true, 1, -1, {30, 40}},
      {false, 1, -1, {INT_MIN, INT_MIN}},  // another application is active
      {false, 1, 500, {500, 60}},          // the target wins
      {true, 1, 500, {500, 60}},
      {true, 0, 500, {30, 40}},  // without glides the target means nothing
      {false, 0, 500, {INT_MIN, INT_MIN}},
  };
  for (const auto& c : cases) {
    active = c.active;
    Settings.CursorAutoMove = c.autoMove;
    CursorTarget = POINT{c.targetX, 60};
    const POINT at = orvane::get_mouse_position();
    EXPECT_EQ(at.x, c.expected.x) << c.active << c.autoMove << c.targetX;
    EXPECT_EQ(at.y, c.expected.y) << c.active << c.autoMove << c.targetX;
  }
  // Later tests get glides on and no target, whatever the last case left behind.
  Settings.CursorAutoMove = 1;
  CursorTarget = POINT{-1, -1};
  UiPointer = saved;
}

TEST(WidgetUtilitiesTest, AStoppingWaveComesToRestAtItsFirstNearZeroStep) {
  // A stopping cosine wave at 2 radians a second. Over one second it is advanced in steps of 1/30
  // radian and checked after each: cos(1.467) is about 0.104 and goes on, cos(1.5) about 0.071
  // counts as near zero. There the phase stops and the value becomes exactly 0.
  wave_t wave{false, false, 2.0, 0.0, 1.0f};
  orvane::advance_wave(1.0, wave);
  EXPECT_NEAR(wave.phase, 1.5, 1e-9) << "45 steps of 1/30, not the whole 2 radians";
  EXPECT_EQ(wave.value, 0.0f);

  wave = wave_t{false, false, 2.0, 0.0, 1.0f};
  // 0.01 s at speed 2 is 0.02 radians, less than one step of 1/30, so the phase moves by just that
  // much. The cosine is still about 0.9998 and the wave keeps going.
  orvane::advance_wave(0.01, wave);  // a short step that ends far from a zero
  EXPECT_NEAR(wave.phase, 0.02, 1e-12);
  EXPECT_FLOAT_EQ(wave.value, static_cast<float>(std::cos(0.02)));
}

TEST(WidgetUtilitiesTest, ARunningWaveNeverReadsZero) {
  // With a speed of 0 the phase stays at 0, where the sine is exactly 0. A running wave gives the
  // smallest normal float there, so a value of 0 can stand for a wave at rest.
  wave_t sine{true, true, 0.0, 0.0, 0.5f};  // sits on a zero of the sine
  orvane::advance_wave(0.1, sine);
  EXPECT_EQ(sine.value, FLT_MIN);
  EXPECT_EQ(sine.value, 1.1754944e-38f);

  wave_t cosine{true, false, 2.0, 0.0, 1.0f};
  orvane::advance_wave(0.5, cosine);
  EXPECT_DOUBLE_EQ(cosine.phase, 1.0);
  // The value is the absolute cosine: the phase is 0.5 x 2 = 1 and |cos 1| is about 0.54.
  EXPECT_FLOAT_EQ(cosine.value, static_cast<float>(std::fabs(std::cos(1.0))));
}

TEST(WidgetUtilitiesTest, AButtonBalloonIsRequestedAtThePointUnlessBalloonsAreOff) {
  Settings.BalloonEnable = 1;
  Settings.BalloonTime = 500;
  // Returns an empty balloon, since the test looks only at the stored request. The factory is
  // const, so the request must copy it and cannot move it away.
  const BalloonFactory factory = [](long, long) { return BalloonPtr(); };
  const uint32_t token = orvane::request_button_balloon(factory, 12.5f, 30.0f);
  menu2::CWidgets* root = menu2::GetMenuRoot();
  ASSERT_NE(root->pendingBalloon, nullptr);
  EXPECT_EQ(root->pendingBalloon->token, token);
  EXPECT_EQ(root->pendingBalloon->anchorX, 12.5f);
  EXPECT_TRUE(factory) << "the caller's factory stays";
  Settings.BalloonEnable = 0;
  // With balloons off the request is refused and the token is 0.
  EXPECT_EQ(orvane::request_button_balloon(factory, 0, 0), 0u);
  Settings.BalloonEnable = 1;
  // The root is shared between tests, so the pending request is cleared and does not carry over.
  root->ClearBalloon();
}

TEST(WidgetUtilitiesTest, AnOwnedSlotFreesWhatItHeldOnlyForANewObject) {
  struct Counted {
    explicit Counted(int* freed) : freed(freed) {}
    ~Counted() { ++*freed; }
    int* freed;
  };
  int freed = 0;
  std::unique_ptr<Counted> slot;
  auto* first = new Counted(&freed);
  orvane::reset_owned(first, slot);
  // Putting in the object the slot already holds must do nothing. A plain unique_ptr reset with
  // its own pointer would delete the object and leave the slot pointing at freed memory.
  orvane::reset_owned(first, slot);
  EXPECT_EQ(freed, 0);
  EXPECT_EQ(slot.get(), first);
  orvane::reset_owned(new Counted(&freed), slot);
  EXPECT_EQ(freed, 1);
  // Null counts as a new value and empties the slot, which frees the second object. The type is
  // spelled out because nullptr gives the template nothing to deduce it from.
  orvane::reset_owned<Counted>(nullptr, slot);
  EXPECT_EQ(freed, 2);
}

// The bits already in the result are kept: the hover bit is joined to them when asked for, and
// otherwise the value comes back unchanged.
TEST(WidgetUtilitiesTest, TheHoverBitIsAddedOnlyWhenAsked) {
  EXPECT_EQ(orvane::add_hover_bit(menu2::kInputConsumed, true),
            menu2::kInputConsumed | menu2::kInputHover);
  EXPECT_EQ(orvane::add_hover_bit(menu2::kInputConsumed, false), menu2::kInputConsumed);
}

}  // namespace
