// The per-mode input state on a fake clock: press and repeat events by mode, resets, the direction
// from keys, stick and direction pad with their priority, wheel steps and the empty queue.
#include "media/input/input_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/media/input/input_fixture.h"

namespace {

using namespace orvane::input;

// One time for both sides: FakeClock feeds the input state, and Frame passes the same value to the
// polled devices, so repeats depend on no real time.
double fake_now = 0.0;
double FakeClock() { return fake_now; }

class InputStateTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    rebuild_default_bindings(true, true);
    input_state_clock = FakeClock;
    fake_now = 10.0;
  }
  void TearDown() override {
    input_state_clock = GetSecondsForTests();
    InputFixture::TearDown();
  }
  static double (*GetSecondsForTests())() { return original; }
  // Read during static initialisation, before any SetUp puts FakeClock in place, so TearDown can
  // restore the real clock.
  static inline double (*original)() = input_state_clock;

  // One frame: the clock moves on, the devices are polled, the state updated.
  static void Frame(system_t& state, double now) {
    fake_now = now;
    PollAt(now);
    // Comes last: update() works on what this poll read, at the time set above.
    state.update();
  }
  // An event with a negative command means the queue is empty. Draining consumes the events, so a
  // test with several questions about one frame keeps the list.
  static std::vector<input_event_t> Drain(system_t& state) {
    std::vector<input_event_t> events;
    for (input_event_t event = state.pop_event(); event.command >= 0; event = state.pop_event()) {
      events.push_back(event);
    }
    return events;
  }
  static bool Has(const std::vector<input_event_t>& events, int32_t command, bool repeat) {
    for (const input_event_t& event : events) {
      if (event.command == command && event.repeat == repeat) return true;
    }
    return false;
  }
};

TEST_F(InputStateTest, PressFiresOnceAndRepeatsByTheBindingsMode) {
  system_t state;
  EXPECT_EQ(state.pop_event().command, -1);
  Frame(state, 9.9);          // seen up once: new entries wait for a release
  Key(SDL_SCANCODE_Z, true);  // commands 0 (no repeat) and 1 (every 0.2 s)
  Frame(state, 10.0);
  auto events = Drain(state);
  EXPECT_TRUE(Has(events, 0, false));
  EXPECT_TRUE(Has(events, 1, false));
  EXPECT_EQ(state.commands.at(0).state, 1);
  // 0.19 s after the press neither command is due. At 0.2 s command 1 repeats alone, since command
  // 0 has mode 0.
  Frame(state, 10.19);
  EXPECT_TRUE(Drain(state).empty());
  Frame(state, 10.2);
  events = Drain(state);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].command, 1);
  EXPECT_TRUE(events[0].repeat);
  Key(SDL_SCANCODE_Z, false);
  Frame(state, 10.3);
  EXPECT_TRUE(Drain(state).empty());
  // `state` is 1 while the command is held and -1 once it is released; 0 marks one that waits for
  // a release.
  EXPECT_EQ(state.commands.at(0).state, -1);
}

TEST_F(InputStateTest, ModeOneUsesTheKeyboardRepeatAlsoForPadAndMouseCodes) {
  system_t state;
  Frame(state, 9.9);
  Key(SDL_SCANCODE_A, true);  // command 7: the keyboard's delay 0.5 s, interval 0.04 s
  Frame(state, 10.0);
  EXPECT_TRUE(Has(Drain(state), 7, false));
  // Each time is probed just before and at the edge: first repeat at 10.0 + 0.5 = 10.5, the next
  // at 10.5 + 0.04 = 10.54.
  Frame(state, 10.49);
  EXPECT_FALSE(Has(Drain(state), 7, true));
  Frame(state, 10.5);
  EXPECT_TRUE(Has(Drain(state), 7, true));
  Frame(state, 10.53);
  EXPECT_FALSE(Has(Drain(state), 7, true));
  Frame(state, 10.54);
  EXPECT_TRUE(Has(Drain(state), 7, true));
}

TEST_F(InputStateTest, KeyHeldWhenTheModeStartsWaitsForARelease) {
  Key(SDL_SCANCODE_X, true);           // command 2
  MouseButton(SDL_BUTTON_LEFT, true);  // commands 11, 12 and 18 (keeps its held state)
  system_t state;
  // The constructor takes over inputs already down only for commands with `keep_held`; the others
  // get their entry at the first update, as 0, and can't fire until they have been seen up.
  EXPECT_EQ(state.commands.at(18).state, 1);
  EXPECT_EQ(state.commands.count(2), 0u);
  Frame(state, 10.0);
  auto events = Drain(state);
  EXPECT_FALSE(Has(events, 2, false));
  EXPECT_FALSE(Has(events, 11, false));
  EXPECT_FALSE(Has(events, 18, false));
  EXPECT_EQ(state.commands.at(2).state, 0);
  Key(SDL_SCANCODE_X, false);
  Frame(state, 10.1);
  Key(SDL_SCANCODE_X, true);
  Frame(state, 10.2);
  EXPECT_TRUE(Has(Drain(state), 2, false));

  // A partial reset keeps 18 held; a full one forgets every command. Both count as a change.
  const int32_t changes = state.change_counter;
  state.reset(false);
  EXPECT_EQ(state.commands.at(18).state, 1);
  EXPECT_EQ(state.commands.at(2).state, 0);
  state.reset(true);
  EXPECT_EQ(state.commands.count(2), 0u);
  EXPECT_EQ(state.change_counter, changes + 2);
  // Both inputs are still down, and after a full reset that again counts as held from the start,
  // so nothing fires.
  Frame(state, 10.3);
  EXPECT_TRUE(Drain(state).empty());
}

TEST_F(InputStateTest, WheelNotchesGiveOneEventEachWay) {
  system_t state;
  EXPECT_EQ(state.wheel_accumulator, 59);
  struct Step {
    float notches;
    std::vector<int32_t> commands;
  };
  // The steps run on one state and build on each other. Turning back gives an event at once, and
  // three notches in one frame give one event, not three.
  const Step steps[] = {{1.0f, {kWheelForward}},   {0.0f, {}},
                        {-1.0f, {kWheelBackward}}, {-1.0f, {kWheelBackward}},
                        {3.0f, {kWheelForward}},   {1.0f, {kWheelForward}}};
  double now = 10.0;
  for (const Step& step : steps) {
    if (step.notches != 0.0f) Wheel(step.notches);
    Frame(state, now += 0.1);
    std::vector<int32_t> commands;
    for (const input_event_t& event : Drain(state)) commands.push_back(event.command);
    EXPECT_EQ(commands, step.commands) << step.notches;
  }
}

TEST_F(InputStateTest, DirectionFromKeys) {
  struct Case {
    std::vector<SDL_Scancode> keys;
    float magnitude;
    float angle;
  };
  const float pi = std::numbers::pi_v<float>;
  // Angles run clockwise from up: right is pi/2, down pi, left 3pi/2, but up-left is -pi/4 and not
  // 7pi/4. A diagonal keeps its length of sqrt(2), and opposite keys cancel to no direction at
  // all.
  const std::vector<Case> cases = {
      {{SDL_SCANCODE_UP, SDL_SCANCODE_DOWN}, 0.0f, 0.0f},
      {{SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT}, std::sqrt(2.0f), pi / 4},
      {{SDL_SCANCODE_KP_7}, std::sqrt(2.0f), -pi / 4},
      {{SDL_SCANCODE_DOWN}, 1.0f, pi},
      {{SDL_SCANCODE_KP_4}, 1.0f, 3 * pi / 2},
  };
  for (const Case& c : cases) {
    system_t state;
    for (SDL_Scancode key : c.keys) Key(key, true);
    Frame(state, 10.0);
    EXPECT_NEAR(state.direction_magnitude, c.magnitude, 1e-5);
    if (c.magnitude > 0) {
      EXPECT_EQ(state.direction_source, source_keyboard);
      EXPECT_NEAR(state.direction_angle, c.angle, 1e-5);
    } else {
      EXPECT_EQ(state.direction_source, source_none);
    }
    // The devices outlive each case's state, so a key left down would steer the next case.
    for (SDL_Scancode key : c.keys) Key(key, false);
    Frame(state, 10.1);
  }
}

class StickTest : public InputStateTest {
 protected:
  void SetUp() override {
    InputStateTest::SetUp();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(index);
    ASSERT_EQ(TheDIApplication->SetPadDevice(nullptr), S_OK);
  }
  void TearDown() override {
    // The input object goes before the pad it reads is closed and detached; the base TearDown
    // calls Destroy again.
    DIApplication::Destroy();
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    InputStateTest::TearDown();
  }
  int index = -1;
  SDL_Joystick* pad = nullptr;
};

TEST_F(StickTest, StickDeadZoneAndTheFirstSourceKeepsControl) {
  system_t state;
  // 9830 of 32767 is inside the dead zone, so the stick counts as centred: no source and no
  // magnitude.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 9830);  // 30 %
  Frame(state, 10.0);
  EXPECT_EQ(state.direction_source, source_none);
  EXPECT_EQ(state.direction_magnitude, 0.0f);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frame(state, 10.1);
  EXPECT_EQ(state.direction_source, source_stick);
  EXPECT_NEAR(state.direction_angle, std::numbers::pi_v<float> / 2, 1e-5);
  Key(SDL_SCANCODE_UP, true);
  Frame(state, 10.2);
  EXPECT_EQ(state.direction_source, source_stick);  // the stick started first
  // Control passes on only when the steering source falls idle. The key, held since 10.2, then
  // takes over and keeps it against the stick until released.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  Frame(state, 10.3);
  EXPECT_EQ(state.direction_source, source_keyboard);
  // The vertical axis grows downward, so -32768 is fully up, angle 0 at the end.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Frame(state, 10.4);
  EXPECT_EQ(state.direction_source, source_keyboard);  // now the keys keep it
  Key(SDL_SCANCODE_UP, false);
  Frame(state, 10.5);
  EXPECT_EQ(state.direction_source, source_stick);
  EXPECT_NEAR(state.direction_angle, 0.0f, 1e-5);
}

TEST_F(StickTest, DirectionPadSteersAsTheStick) {
  system_t state;
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  Frame(state, 10.0);
  EXPECT_EQ(state.direction_source, source_stick);
  EXPECT_NEAR(state.direction_angle, 5 * std::numbers::pi_v<float> / 4, 1e-5);
  // Down and left together point to 225 degrees: 22500 in the hundredths that DirectInput uses,
  // 5pi/4 as the angle.
  EXPECT_EQ(TheDIApplication->padState.rgdwPOV[0], 22500u);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);  // commands 0, 1 and 9
  // The frame before saw the button up, so this press fires at once.
  Frame(state, 10.1);
  auto events = Drain(state);
  EXPECT_TRUE(Has(events, 0, false));
  EXPECT_TRUE(Has(events, 9, false));
}

}  // namespace
