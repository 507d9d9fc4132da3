// Menu input: ids from keys, mouse and pad with press, repeat and release on a fake clock, the
// contradictions, the stick, the wheel, delivery to the front group's widgets drawn last frame,
// pointer requests, delayed balloons and the advance step.
#include "menu2/menu_input.h"

#include <SDL.h>

#include <cmath>

#include "core/launch_settings.h"
#include "core/settings.h"
#include "media/input/input.h"
#include "menu2/ui_pointer.h"
#include "platform/dinput/dik_codes.h"
#include "platform/dinput/input_feed.h"
#include "probe_widget.h"

namespace {

using namespace menu2;
using menu_test::Probe;

// The clock hook is a plain function pointer and cannot carry captured state, so the time lives at
// namespace scope.
double fakeNow = 0.0;

// Replaces the devices, pointer and clock behind the menu input. Tests set keys, buttons or wheel
// directly, call Frame with a time, and read what each probe received.
class MenuInputTest : public menu_test::TreeTest {
 protected:
  void SetUp() override {
    // The hint has to be set before video starts, so it comes before the application object is
    // created; no display is needed then.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ResetInputFeed();
    ASSERT_EQ(DIApplication::Create(nullptr), S_OK);
    input_ = TheDIApplication;
    // Times are in seconds: the first repeat is due 0.5 after the press and the following ones 0.1
    // apart.
    input_->repeatDelay = 0.5;
    input_->repeatInterval = 0.1;
    input_->padRangeMin = -1000;
    input_->padRangeMax = 1000;
    input_->wheelHalfStep = 60;
    input_->wheelBias = 59;
    savedPointer_ = UiPointer;
    UiPointer.position = [](POINT* out) {
      *out = POINT{10, 20};
      return true;
    };
    savedClock_ = MenuInputClock;
    MenuInputClock = [] { return fakeNow; };
    // Some tests leave these globals changed, so every test starts by setting them.
    Settings.BalloonEnable = 1;
    Settings.BalloonTime = 500;
    LaunchSettings.WheelEnable = 1;
  }
  // The base empties the tree first. The advance on the empty tree must come before the clock is
  // restored and the application destroyed.
  void TearDown() override {
    menu_test::TreeTest::TearDown();
    AdvanceMenus(GetMenuRoot(), 0.0);  // resets the input of the empty tree
    UiPointer = savedPointer_;
    MenuInputClock = savedClock_;
    DIApplication::Destroy();
    ResetInputFeed();
  }

  // One frame at time `now`: the probes not hidden count as drawn in the frame before.
  void Frame(double now, double dt = 0.1) {
    // The order matters: the shown probes are stamped with the current draw frame, that frame is
    // ended, and only then does the advance run, which delivers input to widgets drawn in the
    // frame just ended.
    fakeNow = now;
    CWidgets* root = GetMenuRoot();
    for (const auto& p : probes) {
      if (p->shown != 0) p->drawFrame = root->currentDrawFrame;
    }
    root->EndDrawFrame();
    // A probe therefore holds only the events of the latest Frame call, and they stay readable
    // until the next one. Its moves are not cleared.
    for (auto& p : probes) p->events.clear();
    AdvanceMenus(root, dt);
    // The wheel value is a movement, not a position, and would count again in the next frame. Keys
    // and buttons stay as set until a test changes them.
    input_->mouseState.lZ = 0;
  }
  // The high bit marks a key or button as down, as in DirectInput's state arrays.
  void Key(uint8_t key, bool down) { input_->keys[key] = down ? 0x80 : 0; }
  void Pad(int button, bool down) { input_->padState.rgbButtons[button] = down ? 0x80 : 0; }
  // The ids a probe got, with their phases.
  static std::vector<std::pair<int32_t, uint32_t>> Got(const Probe* p) {
    std::vector<std::pair<int32_t, uint32_t>> got;
    for (const SInputEvent& e : p->events) {
      // Pointer events are left out because drawn widgets get them without any key being pressed.
      if (e.id != INPUT_POINTER) got.emplace_back(e.id, e.phase());
    }
    return got;
  }

  // A factory that counts the balloons it is asked for and makes none.
  static BalloonFactory CountingFactory(int& made) {
    // The counter is captured by reference, so it must outlive the returned factory and any
    // request that holds it.
    return [&made](long, long) {
      ++made;
      return BalloonPtr();
    };
  }

  // Not owned: it points at the application that TearDown destroys.
  DIApplication* input_ = nullptr;

 private:
  UiPointerAccess savedPointer_{};
  double (*savedClock_)() = nullptr;
};

TEST_F(MenuInputTest, AHeldKeyPressesRepeatsOncePerFrameAtMostAndReleases) {
  Probe* menu = Make("menu");
  Frame(0.0);  // all up: every id becomes ready
  Key(DIK_DOWN, true);
  struct Step {
    double now;
    std::vector<std::pair<int32_t, uint32_t>> expected;
  };
  // The press at 1.0 makes the first repeat due at 1.5 and the next at 1.6, so 1.4 and 1.55 give
  // nothing. At 9.0 many intervals have passed, yet the frame still sends a single repeat.
  const Step steps[] = {
      {1.0, {{INPUT_DOWN, kPhasePress}}},  {1.4, {}},
      {1.5, {{INPUT_DOWN, kPhaseRepeat}}}, {1.55, {}},
      {1.6, {{INPUT_DOWN, kPhaseRepeat}}}, {9.0, {{INPUT_DOWN, kPhaseRepeat}}},
  };
  for (const Step& s : steps) {
    Frame(s.now);
    EXPECT_EQ(Got(menu), s.expected) << "at " << s.now;
  }
  Key(DIK_DOWN, false);
  Frame(9.1);
  EXPECT_EQ(Got(menu), (std::vector<std::pair<int32_t, uint32_t>>{{INPUT_DOWN, kPhaseRelease}}));
}

// The key is already down when the widget appears, so its state is ignored until a frame sees it
// up, here at 0.2. Otherwise the key that opened a menu would also act in it.
TEST_F(MenuInputTest, AKeyHeldWhenTheTreeAppearedCountsOnlyAfterItsRelease) {
  Key(DIK_RETURN, true);
  Probe* menu = Make("menu");
  Frame(0.0);
  Frame(0.1);
  EXPECT_TRUE(Got(menu).empty());
  Key(DIK_RETURN, false);
  Frame(0.2);
  Key(DIK_RETURN, true);
  Frame(0.3);
  EXPECT_EQ(Got(menu), (std::vector<std::pair<int32_t, uint32_t>>{{INPUT_DECIDE, kPhasePress}}));
}

TEST_F(MenuInputTest, SourcesAndContradictions) {
  struct Case {
    std::vector<uint8_t> keys;
    std::vector<int> pad;
    std::vector<int32_t> down;
  };
  // Shift replaces an id instead of adding one. Opposites such as left with right, or home with
  // end, remove each other and leave other ids alone. Escape wins over space, while pad buttons 1
  // and 3 together give nothing.
  const Case cases[] = {
      {{DIK_TAB}, {}, {INPUT_NEXT_WIDGET}},
      {{DIK_TAB, DIK_LSHIFT}, {}, {INPUT_PREV_WIDGET}},
      {{DIK_NEXT, DIK_RSHIFT}, {}, {INPUT_PAGE_DOWN_SHIFT}},
      {{}, {3}, {INPUT_DECIDE, INPUT_SPACE}},
      {{}, {1, 3}, {}},
      {{DIK_LEFT, DIK_RIGHT, DIK_UP}, {}, {INPUT_UP}},
      {{DIK_SPACE, DIK_ESCAPE}, {}, {INPUT_CANCEL}},
      {{DIK_HOME, DIK_END}, {}, {}},
  };
  for (const Case& c : cases) {
    // InputsDown reads the raw state, so keys and buttons from the case before would still count.
    input_->keys.fill(0);
    std::fill(std::begin(input_->padState.rgbButtons), std::end(input_->padState.rgbButtons), 0);
    for (uint8_t key : c.keys) Key(key, true);
    for (int button : c.pad) Pad(button, true);
    const auto down = InputsDown(*input_);
    std::vector<int32_t> ids;
    // Ids start at 1 and index the result directly, so the last one is kInputIdCount itself.
    for (int32_t id = 1; id <= kInputIdCount; ++id) {
      if (down[id]) ids.push_back(id);
    }
    EXPECT_EQ(ids, c.down) << "case " << (&c - cases);
  }
}

TEST_F(MenuInputTest, TheStickCountsFromHalfDeflection) {
  struct Case {
    double magnitude, degrees;
    int32_t id;
  };
  // Positive y points down and the stronger axis decides: 0.7 at 60 degrees is x 350 and y 606, so
  // down. At 0.49 the stick is under half its range and no direction counts.
  const Case cases[] = {
      {0.7, 60, INPUT_DOWN},  {0.49, 60, 0},          {1.0, -90, INPUT_UP},
      {0.6, 180, INPUT_LEFT}, {0.6, 10, INPUT_RIGHT},
  };
  for (const Case& c : cases) {
    const double radians = c.degrees * M_PI / 180.0;
    // The factor 1000 matches the pad range of -1000 to 1000 set in SetUp.
    input_->padState.lX = static_cast<LONG>(std::lround(c.magnitude * std::cos(radians) * 1000));
    input_->padState.lY = static_cast<LONG>(std::lround(c.magnitude * std::sin(radians) * 1000));
    const auto down = InputsDown(*input_);
    // The whole id range is checked, so an id of 0 in a case means that none of them may be down.
    for (int32_t id = INPUT_UP; id <= INPUT_RIGHT; ++id)
      EXPECT_EQ(down[id], id == c.id) << c.magnitude << " at " << c.degrees << " id " << id;
  }
}

// A wheel has no held state, so the press and its release arrive in the same frame. Turning back
// takes effect with the first full notch, with nothing left over from the other direction.
TEST_F(MenuInputTest, OneWheelNotchIsOnePressAndReleaseAndTheOtherWayAtOnce) {
  Probe* menu = Make("menu");
  Frame(0.0);
  input_->mouseState.lZ = 120;
  Frame(0.1);
  using Got_t = std::vector<std::pair<int32_t, uint32_t>>;
  EXPECT_EQ(Got(menu), (Got_t{{INPUT_WHEEL_UP, kPhasePress}, {INPUT_WHEEL_UP, kPhaseRelease}}));
  input_->mouseState.lZ = -120;
  Frame(0.2);
  EXPECT_EQ(Got(menu), (Got_t{{INPUT_WHEEL_DOWN, kPhasePress}, {INPUT_WHEEL_DOWN, kPhaseRelease}}));
  input_->mouseState.lZ = -30;
  Frame(0.3);
  EXPECT_TRUE(Got(menu).empty()) << "less than a notch further";
}

// Probes made later lie in front, so first hears a key before second and back. Being in the same
// group is not enough: a widget must also have been drawn in the frame before.
TEST_F(MenuInputTest, OnlyTheFrontGroupsDrawnWidgetsHearUntilOneConsumes) {
  Probe* back = Make("back");
  Probe* hidden = Make("hidden");
  Probe* second = Make("second");
  Probe* first = Make("first");
  Probe* below = Make("below");
  below->group = 0;  // another, lower group
  hidden->shown = 0;
  Frame(0.0);
  // The size is asserted because the next line reads the first event.
  ASSERT_EQ(second->events.size(), 1u) << "the pointer reaches every drawn widget of the group";
  EXPECT_EQ(second->events[0].x, 10);
  Key(DIK_SPACE, true);
  // A widget consumes an event by adding the flag to those it returns; this one takes only the
  // space key and passes everything else on.
  first->onInput = [](const SInputEvent& e, uint32_t flags) {
    return e.id == INPUT_SPACE ? flags | kInputConsumed : flags;
  };
  Frame(0.1);
  EXPECT_EQ(Got(first).size(), 1u);
  EXPECT_TRUE(Got(second).empty()) << "consumed in front of it";
  EXPECT_TRUE(hidden->events.empty()) << "not drawn last frame";
  EXPECT_TRUE(below->events.empty());
  (void)back;
}

// A player moves onto a button behind another widget of the window and clicks at once: the move
// raises the button's group (renumbering it) and the press of the same frame still reaches it.
TEST_F(MenuInputTest, APressThatCameWithTheMoveReachesTheGroupTheMoveRaised) {
  Probe* button = Make("button");
  Probe* page = Make("page");  // in front, in the same group; it takes nothing
  Probe* below = Make("below");
  below->group = 0;
  button->onInput = [button](const SInputEvent& e, uint32_t flags) {
    const bool over = e.x == 30;  // the button lies under (30, 40) only
    if (e.id == INPUT_POINTER) {
      // The group is raised only during a real delivery, marked by kInputDelivered, and not when
      // the handler is called without that flag.
      if (over && (flags & kInputDelivered) != 0) button->RaiseGroup(true);
      return over ? flags | kInputHover : flags;
    }
    return over ? flags | kInputConsumed : flags;
  };
  Frame(0.0);
  UiPointer.position = [](POINT* out) {
    *out = POINT{30, 40};
    return true;
  };
  // The new position and the button go down before the same Frame call, so the move and the press
  // are handled in one advance.
  input_->mouseState.rgbButtons[0] = 0x80;
  Frame(0.1);
  // Letting go here does not disturb the checks below, which still read the events of the frame at
  // 0.1. The release is seen at 0.2.
  input_->mouseState.rgbButtons[0] = 0;
  const std::vector<std::pair<int32_t, uint32_t>> press{{INPUT_MOUSE_LEFT, kPhasePress}};
  EXPECT_EQ(Got(button), press);
  EXPECT_TRUE(Got(page).empty()) << "the raised button is in front of the page";
  EXPECT_TRUE(Got(below).empty());
  Frame(0.2);
  const std::vector<std::pair<int32_t, uint32_t>> release{{INPUT_MOUSE_LEFT, kPhaseRelease}};
  EXPECT_EQ(Got(button), release);
}

// The test asks for no first move itself: the new widget already has a request pending. It stays
// pending while the widget is not drawn, and is served as a glide, recorded as false.
TEST_F(MenuInputTest, APointerRequestIsServedOnceItsWidgetWasDrawn) {
  Probe* menu = Make("menu");
  menu->shown = 0;
  Frame(0.0);
  Frame(0.1);
  EXPECT_TRUE(menu->moves.empty());
  EXPECT_EQ(GetMenuRoot()->pointerCountdown, 2) << "nothing drawn: the request waits";
  menu->shown = 1;
  Frame(0.2);  // drawn only now
  Frame(0.3);
  EXPECT_EQ(menu->moves, std::vector<bool>{false}) << "a glide";
  EXPECT_EQ(menu->pointerRequest, kPointerNone);
  // An explicit request with true as its first argument is served as a warp, recorded as true.
  menu->RequestPointer(true, false);
  Frame(0.4);
  Frame(0.5);
  EXPECT_EQ(menu->moves, (std::vector<bool>{false, true}));
}

TEST_F(MenuInputTest, ABalloonShowsAfterItsDelayUnlessTheTreeChanges) {
  Probe* menu = Make("menu");
  Frame(0.0);
  int made = 0;
  const BalloonFactory factory = CountingFactory(made);
  CWidgets* root = GetMenuRoot();
  const uint32_t token = root->RequestBalloon(factory, 5.0f, 5.0f);
  EXPECT_NE(token, 0u);
  // Four frames of 0.1 make 0.4 seconds, short of the 500 milliseconds. The next step brings the
  // sum to 0.51, clearly past the limit whatever the rounding.
  for (int i = 1; i <= 4; ++i) Frame(i * 0.1, 0.1);
  EXPECT_EQ(made, 0);
  Frame(0.5, 0.11);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(root->pendingBalloon, nullptr);
  EXPECT_EQ(root->balloonOwner, 0u) << "the factory made nothing";

  root->RequestBalloon(factory, 5.0f, 5.0f);
  Make("other");
  Frame(0.6, 0.1);
  EXPECT_EQ(root->pendingBalloon, nullptr) << "a new widget cancels it";
  root->RequestBalloon(factory, 5.0f, 5.0f);
  menu->Activate();
  EXPECT_EQ(root->pendingBalloon, nullptr) << "so does activating one";
  // A whole second passes, so a request that had survived would have called the factory by now.
  Frame(0.65, 1.0);
  EXPECT_EQ(made, 1);

  Settings.BalloonTime = -5;
  root->RequestBalloon(factory, 5.0f, 5.0f);
  // The step is 0 seconds, so the balloon appears because no wait is left, not because time
  // passed.
  Frame(0.7, 0.0);
  EXPECT_EQ(made, 2) << "a negative time shows it in the next frame";

  Settings.BalloonEnable = 0;
  EXPECT_EQ(root->RequestBalloon(factory, 5.0f, 5.0f), 0u);
}

// A button taken by the pointer asks for it again in the next frame: that frame's input changes no
// widget, and the balloon it asked for still shows.
TEST_F(MenuInputTest, ABalloonWaitsThroughFramesThatOnlyDeliverInput) {
  Make("menu");
  Frame(0.0);
  int made = 0;
  const BalloonFactory factory = CountingFactory(made);
  CWidgets* root = GetMenuRoot();
  root->RequestBalloon(factory, 5.0f, 5.0f);
  for (int i = 1; i <= 4; ++i) {
    // The flag is set again before each frame, so pointer input is redelivered throughout the
    // wait. The delay keeps running meanwhile: 0.4 seconds here and 0.51 after the last frame.
    root->resendPointer = 1;
    Frame(i * 0.1, 0.1);
  }
  ASSERT_NE(root->pendingBalloon, nullptr) << "input that changes no widget keeps it";
  Frame(0.5, 0.11);
  EXPECT_EQ(made, 1);
}

TEST_F(MenuInputTest, TheAdvanceStepReachesEveryAdvancable) {
  // Constructing the object is enough to have it advanced; the test registers it nowhere. The
  // steps 0.25 and 0.5 are exact in binary, so their sum is too.
  struct Clock : CAdvancable {
    void Advance(double dt) override { total += dt; }
    double total = 0.0;
  } clock;
  Frame(0.0, 0.25);
  Frame(0.1, 0.5);
  EXPECT_DOUBLE_EQ(clock.total, 0.75) << "also while the tree is empty";
}

}  // namespace
