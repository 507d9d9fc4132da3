// Button groups without a device: image fallbacks, hover, press and click, decide and cancel, pad
// navigation with its glide or placement, Tab, balloons, every command consumed, and callbacks that
// end the group or its owner.
#include "menu2/buttons.h"

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <tuple>
#include <vector>

#include "core/canvas.h"
#include "core/pointer_state.h"
#include "core/settings.h"
#include "menu2/buttons_highlight.h"
#include "menu2/menu_input.h"
#include "menu2/ui_pointer.h"
#include "probe_widget.h"
#include "solid_quad.h"

namespace {

using namespace menu2;
using orvane::button_t;
using orvane::buttons_t;
using orvane::image_quad_t;

// Gives only the normal image, so the other five states show it through their fallbacks, and sets
// no balloon factory.
button_t Button(uintptr_t key, float l, float t, float r, float b, uint32_t flags = 0) {
  return button_t::with_id(key, flags, nullptr, {menu_test::SolidQuad(l, t, r, b)});
}

struct Click {
  bool decide;
  uintptr_t key;  // 0 for none
};

// Stands in for the mouse and records what the group reports. Tests feed events straight into the
// group and then read clicks_, hovers_, placed_ and CursorTarget.
class ButtonsTest : public menu_test::TreeTest {
 protected:
  void SetUp() override {
    // The pointer access is global. It is kept here and put back in TearDown, so the hooks of this
    // fixture do not reach other tests.
    saved_pointer_ = UiPointer;
    // INT_MIN stands for a pointer that cannot be read: the position hook below then returns
    // false. Both this point and placed_ are static, because the hooks capture nothing, so they
    // must be reset for each test.
    mouse_ = POINT{INT_MIN, INT_MIN};
    placed_.reset();
    UiPointer.position = [](POINT* out) {
      *out = mouse_;
      return mouse_.x != INT_MIN;
    };
    UiPointer.place = [](POINT client) { placed_ = client; };
    // A negative x means that no glide is under way.
    CursorTarget = POINT{-1, -1};
    Settings.CursorAutoMove = 1;
    Settings.BalloonEnable = 1;
    Settings.BalloonTime = 500;
    CanvasScale = 1.0;
    group_ = buttons_t::create([this](buttons_t&, bool decide, button_t* b) {
      clicks_.push_back(Click{decide, b != nullptr ? b->key : 0});
    });
    group_->on_hover_changed = [this](buttons_t&, button_t* b) {
      hovers_.push_back(b != nullptr ? b->key : 0);
    };
  }
  void TearDown() override {
    // The callbacks write into clicks_ and hovers_, which are declared after the group and so
    // would be destroyed before it. The group therefore goes here, while they still exist.
    group_.reset();
    UiPointer = saved_pointer_;
    CursorTarget = POINT{-1, -1};
    menu_test::TreeTest::TearDown();
  }

  // A row of three 40 x 20 buttons at y 100, keys 1 to 3, and one below the first, key 4.
  void MakeRow() {
    group_->buttons.push_back(Button(1, 100, 100, 140, 120));
    group_->buttons.push_back(Button(2, 160, 100, 200, 120));
    group_->buttons.push_back(Button(3, 220, 100, 260, 120));
    group_->buttons.push_back(Button(4, 100, 160, 140, 180));
  }
  // Returns the flags the group hands back. The flags passed in are what widgets in front of it
  // have already done with the event.
  uint32_t Send(int32_t id, uint32_t phase, int32_t x, int32_t y, uint32_t flags = 0) {
    return group_->Input(SInputEvent{id, phase, x, y}, flags);
  }
  uint32_t Move(int32_t x, int32_t y) { return Send(INPUT_POINTER, kPhaseRelease, x, y); }
  // The pointer sits at the point and the pad is pressed in a direction.
  std::optional<POINT> Pad(int32_t id, POINT from) {
    mouse_ = from;
    // Cleared so that a target left by an earlier call is not taken for the result of this one.
    CursorTarget = POINT{-1, -1};
    Send(id, kPhasePress, from.x, from.y);
    // Also the answer when the pointer is placed at once instead of gliding, so tests with
    // CursorAutoMove off look at placed_.
    if (CursorTarget.x < 0) return std::nullopt;
    return CursorTarget;
  }

  std::shared_ptr<buttons_t> group_;
  std::vector<Click> clicks_;
  std::vector<uintptr_t> hovers_;
  static inline POINT mouse_{};
  static inline std::optional<POINT> placed_;

 private:
  UiPointerAccess saved_pointer_{};
};

std::array<float, 4> Bounds(image_quad_t& quad) { return quad.bounds(); }

TEST_F(ButtonsTest, EmptyImagesTakeTheirFallbacks) {
  const std::array<float, 4> normal{0, 0, 10, 10}, selected{0, 0, 20, 20};
  button_t only(1, nullptr, {menu_test::SolidQuad(0, 0, 10, 10)});
  for (image_quad_t& image : only.images) EXPECT_EQ(Bounds(image), normal);

  // The second image given is the one for the selected state, although it is stored at index 3.
  button_t two(2, nullptr,
               {menu_test::SolidQuad(0, 0, 10, 10), menu_test::SolidQuad(0, 0, 20, 20)});
  // Index: normal, hovered, pressed, selected normal, selected hovered, selected pressed.
  const std::array<std::array<float, 4>, 6> expected{normal,   selected, selected,
                                                     selected, selected, selected};
  for (size_t i = 0; i < 6; ++i) {
    // A missing hovered image falls back to the normal one, while a missing pressed image takes
    // the selected one.
    if (i == 1) {
      EXPECT_EQ(Bounds(two.images[i]), normal) << "hovered";
    } else {
      EXPECT_EQ(Bounds(two.images[i]), expected[i]) << "image " << i;
    }
  }
  two.selected = 1;
  two.state = orvane::kButtonHovered;
  // The selected images start at index 3 and hovered is one further, hence 4.
  EXPECT_EQ(&two.current_image(), &two.images[4]);
}

TEST_F(ButtonsTest, LookupsByKeyFindTheEarlierOfTwoAndReportNothingForNone) {
  MakeRow();
  // A second button with key 2, last in the list and not selected: is_selected(2) is true only if
  // the search stops at the first match.
  group_->buttons.push_back(Button(2, 0, 0, 5, 5));
  group_->buttons[1].selected = 1;
  EXPECT_EQ(group_->find(2), group_->begin() + 1);
  // An unknown key is no error: each lookup gives its neutral answer, and the calls that would
  // change something return false.
  EXPECT_EQ(group_->find(9), group_->end());
  EXPECT_TRUE(group_->is_selected(2));
  EXPECT_FALSE(group_->is_selected(9));
  EXPECT_EQ(group_->state_of(9), 0);
  EXPECT_FALSE(group_->set_balloon(9, nullptr));
  EXPECT_FALSE(group_->move_pointer_to(9, true, true));
}

TEST_F(ButtonsTest, HoverReportsTheButtonAndRequestsItsBalloonOnce) {
  MakeRow();
  int built = 0;
  group_->buttons[0].balloon = [&built](long, long) {
    ++built;
    return BalloonPtr();
  };
  EXPECT_EQ(Move(110, 110), kInputHover);
  EXPECT_EQ(group_->state_of(1), orvane::kButtonHovered);
  ASSERT_NE(GetMenuRoot()->pendingBalloon, nullptr);
  // The middle of the button, which spans 100 to 140.
  EXPECT_EQ(GetMenuRoot()->pendingBalloon->anchorX, 120.0f);
  EXPECT_EQ(GetMenuRoot()->pendingBalloon->anchorY, 108.0f);  // top + 8, above the centre
  // The token identifies the balloon request, so an unchanged token shows that moving within the
  // button did not ask again and restart the wait.
  const uint32_t token = group_->balloon_token;
  Move(112, 111);  // the same button: no new request
  EXPECT_EQ(group_->balloon_token, token);
  EXPECT_EQ(Move(50, 50), 0u);  // empty space withdraws the balloon but keeps the hover
  EXPECT_EQ(GetMenuRoot()->pendingBalloon, nullptr);
  EXPECT_EQ(group_->state_of(1), orvane::kButtonHovered);
  Move(170, 110);
  EXPECT_EQ(group_->state_of(1), 0);
  // Crossing empty space was not reported, since the hover stayed on button 1 until button 2 took
  // it.
  EXPECT_EQ(hovers_, (std::vector<uintptr_t>{1, 2}));
}

TEST_F(ButtonsTest, AButtonHoveredBehindAnotherWidgetRaisesItsGroup) {
  MakeRow();
  const uint32_t group = group_->group;
  // Cleared so that the value 1 below can only come from the raise.
  GetMenuRoot()->resendPointer = 0;
  // Raising the group asks for a resend itself, so a resend that raised as well could keep asking
  // for more.
  Send(INPUT_POINTER, kPhaseResend, 110, 110, kInputDelivered);
  EXPECT_EQ(group_->group, group) << "a resend does not raise";
  // kInputDelivered says that a widget in front has already had the event. A real move over a
  // button still lifts the whole group above it and gives it a higher number.
  Send(INPUT_POINTER, kPhaseRelease, 170, 110, kInputDelivered);
  EXPECT_GT(group_->group, group);
  EXPECT_EQ(GetMenuRoot()->resendPointer, 1);
  EXPECT_EQ(group_->state_of(2), orvane::kButtonHovered);
}

TEST_F(ButtonsTest, APressMovedOffAndReleasedElsewhereDoesNotClick) {
  MakeRow();
  Move(110, 110);
  Send(INPUT_MOUSE_LEFT, kPhasePress, 110, 110);
  EXPECT_EQ(group_->state_of(1), orvane::kButtonPressed);
  // While a button is held down the group claims the pointer even over empty space, so the release
  // comes back to it wherever it happens.
  EXPECT_EQ(Move(50, 50), kInputPointerTaken) << "the pointer stays with the group";
  EXPECT_EQ(Move(170, 110), kInputPointerTaken) << "no hover of another button while pressed";
  EXPECT_EQ(group_->state_of(2), 0);
  EXPECT_EQ(Send(INPUT_MOUSE_LEFT, kPhaseRelease, 50, 50), kInputConsumed | kInputPointerTaken);
  EXPECT_TRUE(clicks_.empty());
  EXPECT_EQ(group_->press, nullptr);
  // Button 1 goes back from pressed to hovered, not to rest, even though the pointer is elsewhere.
  EXPECT_EQ(group_->state_of(1), orvane::kButtonHovered) << "left looking pressed";
  EXPECT_EQ(GetMenuRoot()->lastPointerX, kNoPointer);
}

TEST_F(ButtonsTest, LeftAndRightClicksDecideAndCancelOnTheButton) {
  MakeRow();
  for (const int32_t mouse : {INPUT_MOUSE_LEFT, INPUT_MOUSE_RIGHT}) {
    Move(170, 110);
    Send(mouse, kPhasePress, 170, 110);
    // The point is still inside 160 to 200 by 100 to 120. A click needs the release on the button
    // that was pressed, not on the same pixel.
    Move(175, 112);  // moving on the pressed button keeps it pressed
    EXPECT_EQ(group_->state_of(2), orvane::kButtonPressed);
    Send(mouse, kPhaseRelease, 175, 112);
  }
  ASSERT_EQ(clicks_.size(), 2u);
  EXPECT_TRUE(clicks_[0].decide);
  EXPECT_FALSE(clicks_[1].decide);
  EXPECT_EQ(clicks_[1].key, 2u);
  EXPECT_EQ(group_->state_of(2), orvane::kButtonHovered);
}

TEST_F(ButtonsTest, ReleasingTheOtherMouseButtonOrOverAnotherButtonDoesNotClick) {
  MakeRow();
  Send(INPUT_MOUSE_LEFT, kPhasePress, 110, 110);
  // The right button goes up while the left one started the press, so this pair does not match.
  Send(INPUT_MOUSE_RIGHT, kPhaseRelease, 110, 110);
  Send(INPUT_MOUSE_LEFT, kPhasePress, 110, 110);
  // Now the mouse button matches but the release is over button 2, so neither button is clicked.
  Move(170, 110);
  Send(INPUT_MOUSE_LEFT, kPhaseRelease, 170, 110);
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(ButtonsTest, DecideIgnoresFlaggedButtonsAndGivesNullOverNoButton) {
  MakeRow();
  group_->buttons[2].flags = orvane::kButtonIgnoresDecide;
  // A flagged button swallows decide and cancel without calling back, unlike empty space, where
  // the callback runs with a null button.
  Send(INPUT_DECIDE, kPhasePress, 230, 110);  // the flagged button
  Send(INPUT_CANCEL, kPhasePress, 230, 110);
  EXPECT_TRUE(clicks_.empty());
  Send(INPUT_DECIDE, kPhasePress, 50, 50);
  Send(INPUT_DECIDE, kPhasePress, 110, 110);
  group_->buttons[1].enabled = 0;
  // The cancel is still reported, with key 0, so an owner can close its screen from anywhere.
  Send(INPUT_CANCEL, kPhasePress, 170, 110);  // a disabled button counts as none
  ASSERT_EQ(clicks_.size(), 3u);
  EXPECT_EQ(clicks_[0].key, 0u);
  EXPECT_EQ(clicks_[1].key, 1u);
  EXPECT_FALSE(clicks_[2].decide);
  EXPECT_EQ(clicks_[2].key, 0u);
}

TEST_F(ButtonsTest, EveryCommandIsConsumedAndOnlyPressesAct) {
  MakeRow();
  // Walks the ids in numeric order from the first pad direction to the wheel, which relies on the
  // commands lying between these two values.
  for (int32_t id = INPUT_UP; id <= INPUT_WHEEL_DOWN; ++id) {
    for (const uint32_t phase : {kPhasePress, kPhaseRepeat, kPhaseRelease}) {
      // Only these two bits are compared. The point is on empty space, so consuming does not
      // depend on hitting a button.
      EXPECT_EQ(Send(id, phase, 50, 50) & (kInputConsumed | kInputPointerTaken),
                kInputConsumed | kInputPointerTaken)
          << "id " << id << " phase " << phase;
    }
  }
  // Decide once: repeats of 15 do not act, and a release never does.
  EXPECT_EQ(clicks_.size(), 2u) << "one decide and one cancel press";
}

TEST_F(ButtonsTest, TheInputFilterReplacesIdsAndAFilteredDecideUsesTheRealMouse) {
  MakeRow();
  std::vector<std::tuple<int32_t, bool, bool>> seen;
  // The filter's answer replaces the command and 0 drops it. Here space becomes a decide, while
  // the wheel and the pad do nothing.
  group_->on_input = [&seen](buttons_t&, int32_t id, bool repeat, bool from_mouse) {
    seen.emplace_back(id, repeat, from_mouse);
    return id == INPUT_SPACE ? INPUT_DECIDE : 0;
  };
  mouse_ = POINT{230, 110};  // the real mouse is on button 3, the event says button 1
  Send(INPUT_SPACE, kPhasePress, 110, 110);
  Send(INPUT_WHEEL_UP, kPhasePress, 110, 110);
  Send(INPUT_UP, kPhaseRepeat, 110, 110);
  ASSERT_EQ(clicks_.size(), 1u);
  EXPECT_EQ(clicks_[0].key, 3u);
  // The filter runs for repeats too, with the second value set. The third tells mouse commands
  // such as the wheel from keys and the pad.
  EXPECT_EQ(seen, (std::vector<std::tuple<int32_t, bool, bool>>{{INPUT_SPACE, false, false},
                                                                {INPUT_WHEEL_UP, false, true},
                                                                {INPUT_UP, true, false}}));
  mouse_ = POINT{INT_MIN, INT_MIN};  // another window is active
  Send(INPUT_SPACE, kPhasePress, 110, 110);
  // The position hook fails now, so the decide still arrives but with no button, even though the
  // event's own point is on button 1.
  EXPECT_EQ(clicks_.back().key, 0u);
}

TEST_F(ButtonsTest, APointerFilterThatRefusesDropsAPressAndKeepsTheFlags) {
  MakeRow();
  Send(INPUT_MOUSE_LEFT, kPhasePress, 110, 110);
  // Installed after the press, so the move below is the first pointer event it refuses while a
  // button is held.
  group_->on_pointer = [](buttons_t&, POINT, button_t*) { return false; };
  // A refusal ends all handling of the move: the flags come back as they went in, the press is
  // gone and button 1 is at rest.
  EXPECT_EQ(Move(170, 110), 0u);
  EXPECT_EQ(group_->press, nullptr);
  EXPECT_EQ(group_->state_of(1), 0);
  EXPECT_EQ(GetMenuRoot()->lastPointerX, kNoPointer);
}

TEST_F(ButtonsTest, APointerTakenInFrontClearsTheHover) {
  MakeRow();
  Move(110, 110);
  // A widget in front has the pointer, so button 1 loses its hover although the event's point is
  // still on it.
  EXPECT_EQ(Send(INPUT_POINTER, kPhaseRelease, 110, 110, kInputPointerTaken), kInputPointerTaken);
  EXPECT_EQ(group_->state_of(1), 0);
  // A command is consumed even then, but it does not click what lies under the other widget.
  EXPECT_EQ(Send(INPUT_DECIDE, kPhasePress, 110, 110, kInputPointerTaken),
            kInputConsumed | kInputPointerTaken);
  EXPECT_TRUE(clicks_.empty());
  // The loss is reported once, as a null button. The decide that follows finds no hover to clear
  // and adds nothing.
  EXPECT_EQ(hovers_, (std::vector<uintptr_t>{1, 0}));
}

TEST_F(ButtonsTest, PadRightPicksTheNearestButtonToTheRight) {
  MakeRow();
  // From button 1: button 2 (x 160..200, aimed at 85 % of its width and half its height).
  std::optional<POINT> aim = Pad(INPUT_RIGHT, POINT{120, 110});
  ASSERT_TRUE(aim.has_value());
  // 160 + 0.85 * 40 = 194 across, and 100 + 0.5 * 20 = 110 down.
  EXPECT_EQ(aim->x, 194);
  EXPECT_EQ(aim->y, 110);
  aim = Pad(INPUT_DOWN, POINT{120, 110});
  ASSERT_TRUE(aim.has_value());
  EXPECT_EQ(aim->y, 170) << "down goes to button 4";
  aim = Pad(INPUT_LEFT, POINT{240, 110});
  ASSERT_TRUE(aim.has_value());
  EXPECT_EQ(aim->x, 194) << "left from button 3 is button 2";
}

TEST_F(ButtonsTest, AButtonStraightBehindIsReachedOnlyFromEmptySpace) {
  group_->buttons.push_back(Button(1, 100, 100, 140, 120));
  group_->buttons.push_back(Button(2, 200, 100, 240, 120));
  // The pointer is on button 1, so a button lying wholly the other way does not count and the
  // pointer stays.
  EXPECT_FALSE(Pad(INPUT_LEFT, POINT{120, 110}).has_value()) << "button 2 is behind button 1";
  const std::optional<POINT> ahead = Pad(INPUT_RIGHT, POINT{120, 110});
  ASSERT_TRUE(ahead.has_value());
  EXPECT_EQ(ahead->x, 234);
  const std::optional<POINT> behind = Pad(INPUT_LEFT, POINT{90, 110});
  ASSERT_TRUE(behind.has_value()) << "from empty space both are behind, and still reachable";
  // Button 1 is aimed at 100 + 0.85 * 40 = 134, button 2 at 234.
  EXPECT_EQ(behind->x, 134) << "the nearer one";
}

TEST_F(ButtonsTest, EqualScoresGoToTheEarlierButton) {
  // Mirror images above and below the pointer's row.
  group_->buttons.push_back(Button(1, 200, 60, 240, 80));
  group_->buttons.push_back(Button(2, 200, 140, 240, 160));
  const std::optional<POINT> aim = Pad(INPUT_RIGHT, POINT{100, 110});
  ASSERT_TRUE(aim.has_value());
  EXPECT_EQ(aim->y, 70);
}

TEST_F(ButtonsTest, TheNavigationFlagAndHiddenButtonsAreSkipped) {
  MakeRow();
  group_->buttons[1].flags = orvane::kButtonNotNavigable;
  group_->buttons[2].shown = 0;
  const std::optional<POINT> aim = Pad(INPUT_RIGHT, POINT{120, 110});
  ASSERT_TRUE(aim.has_value());
  EXPECT_EQ(aim->y, 170) << "only button 4 is left, off to the side";
}

TEST_F(ButtonsTest, ThePointerGlidesOrIsPlaced) {
  MakeRow();
  Pad(INPUT_RIGHT, POINT{120, 110});
  EXPECT_FALSE(placed_.has_value()) << "glides while CursorAutoMove is on";
  // With gliding off, a pad press still moves the pointer, but through the place hook and without
  // setting a target.
  Settings.CursorAutoMove = 0;
  Pad(INPUT_RIGHT, POINT{120, 110});
  ASSERT_TRUE(placed_.has_value());
  EXPECT_EQ(placed_->x, 194);
  EXPECT_EQ(placed_->y, 110);
  EXPECT_LT(CursorTarget.x, 0);
  // Without force nothing moves while CursorAutoMove is off; with warp it is placed at once.
  placed_.reset();
  EXPECT_FALSE(group_->move_pointer_to(3, false, false));
  EXPECT_FALSE(placed_.has_value());
  Settings.CursorAutoMove = 1;
  EXPECT_TRUE(group_->move_pointer_to(3, true, false));
  // Warping places the pointer even though gliding is on: 220 + 0.85 * 40 = 254.
  EXPECT_EQ(placed_->x, 254);
  // With no images a button has no area to aim at, so even a forced warp fails.
  button_t empty(9, nullptr, {});
  EXPECT_FALSE(empty.move_pointer_to(true, true));
}

TEST_F(ButtonsTest, TheTreesPointerRequestGoesToTheButtonNearestThePointer) {
  MakeRow();
  // Just outside button 3: its corner (220, 100) is about 5 pixels away, while that of button 2 is
  // 55 away.
  mouse_ = POINT{215, 98};
  Settings.CursorAutoMove = 0;
  EXPECT_TRUE(group_->MovePointer(false, true));
  ASSERT_TRUE(placed_.has_value());
  EXPECT_EQ(placed_->x, 254) << "button 3, whose top-left corner is nearest";
  // From the origin to the corner of button 1 at (100, 100).
  EXPECT_TRUE(group_->buttons[0].nearest_point(0, 0).distance == std::hypot(100.0f, 100.0f));
}

TEST_F(ButtonsTest, TabMovesToTheNextWidgetAndAGroupReachedAsksForThePointer) {
  MakeRow();
  group_->pointerRequest = kPointerNone;
  Send(INPUT_NEXT_WIDGET, kPhasePress, 50, 50);
  // Being reached by Tab sets a request on the group instead of moving the pointer here; the force
  // flag makes it count with CursorAutoMove off too.
  EXPECT_EQ(group_->pointerRequest, kPointerGlide) << "alone in its group, Tab stays on it";
  EXPECT_EQ(group_->pointerForce, 1);
  menu_test::Probe* menu = Make("menu");
  // Tab moves between widgets of the same group number, so the probe has to share it to be
  // reached.
  menu->group = group_->group;
  group_->pointerRequest = kPointerNone;
  Send(INPUT_PREV_WIDGET, kPhasePress, 50, 50);
  EXPECT_TRUE(GetMenuRoot()->IsFront(menu));
  // The group that Tab leaves must not pull the pointer back to its own buttons.
  EXPECT_EQ(group_->pointerRequest, kPointerNone);
}

TEST_F(ButtonsTest, LeavingTheTopGroupOrTheFocusLetsGo) {
  MakeRow();
  std::vector<std::pair<char, bool>> told;
  group_->on_top_group_changed = [&told](buttons_t&, bool v) { told.emplace_back('t', v); };
  group_->on_focus_changed = [&told](buttons_t&, bool v) { told.emplace_back('f', v); };
  Move(110, 110);
  Send(INPUT_MOUSE_LEFT, kPhasePress, 110, 110);
  // Losing the focus drops only the press, so a later release cannot click. The hover and the look
  // of the button stay until the group leaves the top.
  group_->OnFocus(false);
  EXPECT_EQ(group_->press, nullptr);
  EXPECT_EQ(group_->state_of(1), orvane::kButtonPressed) << "the hover stays on a focus loss";
  group_->OnTopGroup(false);
  EXPECT_EQ(group_->state_of(1), 0);
  EXPECT_EQ(group_->balloon_token, 0u);
  EXPECT_EQ(told, (std::vector<std::pair<char, bool>>{{'f', false}, {'t', false}}));
}

TEST_F(ButtonsTest, AnOwnerMayDropTheGroupFromItsClickAndIsToldOfTheDestruction) {
  MakeRow();
  bool destroyed = false;
  // The owner is told while the group still holds its four buttons, so it may read them a last
  // time.
  group_->on_destroyed = [&destroyed](buttons_t& g) { destroyed = g.buttons.size() == 4; };
  group_->on_click = [this](buttons_t&, bool, button_t*) { group_.reset(); };
  // The callback empties group_ in the middle of Input, so the call goes through a plain pointer.
  // Input must keep the group alive until it returns.
  buttons_t* raw = group_.get();
  EXPECT_EQ(raw->Input(SInputEvent{INPUT_DECIDE, kPhasePress, 110, 110}, 0),
            kInputConsumed | kInputPointerTaken);
  EXPECT_TRUE(destroyed);
}

TEST_F(ButtonsTest, ABalloonFactoryChangedWhileRequestedReplacesThePendingOne) {
  MakeRow();
  group_->buttons[0].balloon = [](long, long) { return BalloonPtr(); };
  Move(110, 110);
  int built = 0;
  EXPECT_TRUE(group_->set_balloon(1, [&built](long, long) {
    ++built;
    return BalloonPtr();
  }));
  // Called directly, to show that the waiting request now holds the new factory and not a copy of
  // the old one.
  GetMenuRoot()->pendingBalloon->factory(0, 0);
  EXPECT_EQ(built, 1);
}

TEST_F(ButtonsTest, AHoverRestartsTheSharedHighlightAtFullStrength) {
  MakeRow();
  // Set away from the starting values, so that the checks after the move can only pass if the
  // hover restarted the wave.
  orvane::hover_highlight().wave.phase = 1.0;
  orvane::hover_highlight().wave.value = 0.0f;
  Move(110, 110);
  EXPECT_EQ(orvane::hover_highlight().wave.phase, 0.0);
  EXPECT_GT(orvane::hover_highlight().wave.value, 0.0f);
}

// A callback of each kind ends the group's owner, and with it the group: the group's code touches
// neither afterwards, and no other callback of the group runs.
TEST_F(ButtonsTest, ACallbackMayEndTheGroupAndItsOwnerAndNothingTouchesThemAfter) {
  struct Owner {
    std::shared_ptr<buttons_t> group;
    int calls = 0;
  };
  std::unique_ptr<Owner> owner;
  // Kept outside the owner, since the callbacks must be able to read it when the owner is gone.
  bool dropped = false;
  int late = 0, destroyed = 0;
  const auto drop = [&] {
    // Set before the owner goes, so that callbacks made during the destruction itself count as
    // late.
    dropped = true;
    owner.reset();
  };
  const auto seen = [&](Owner* o) {
    // After the drop the owner's memory is gone, so the pointer may be followed only in the other
    // branch.
    if (dropped) {
      ++late;
    } else {
      ++o->calls;
    }
  };
  const auto send = [](buttons_t& g, int32_t id, uint32_t phase, uint32_t flags = 0) {
    g.Input(SInputEvent{id, phase, 110, 110}, flags);
  };
  // Steps for one callback: prepare brings the group into the state needed while the counting
  // callbacks are in place, arm swaps in the one that ends the owner, and run sends what triggers
  // it.
  struct Case {
    const char* name;
    std::function<void(buttons_t&)> prepare, arm, run;
  };
  const auto nothing = [](buttons_t&) {};
  const std::vector<Case> cases{
      {"click on a decide", nothing,
       [&](buttons_t& g) { g.on_click = [&](buttons_t&, bool, button_t*) { drop(); }; },
       [&](buttons_t& g) { send(g, INPUT_DECIDE, kPhasePress); }},
      {"click on a mouse release", nothing,
       [&](buttons_t& g) { g.on_click = [&](buttons_t&, bool, button_t*) { drop(); }; },
       [&](buttons_t& g) {
         // The press sets up the click and the release reports it, so the group ends inside the
         // second event.
         send(g, INPUT_MOUSE_LEFT, kPhasePress);
         send(g, INPUT_MOUSE_LEFT, kPhaseRelease);
       }},
      {"pointer filter", nothing,
       [&](buttons_t& g) {
         g.on_pointer = [&](buttons_t&, POINT, button_t*) {
           drop();
           return false;
         };
       },
       [&](buttons_t& g) {
         send(g, INPUT_MOUSE_LEFT, kPhasePress);
         // The group ends during the move while a button is held, the case in which a refusal has
         // a press to drop.
         send(g, INPUT_POINTER, kPhaseRelease);
       }},
      {"input filter", nothing,
       [&](buttons_t& g) {
         g.on_input = [&](buttons_t&, int32_t, bool, bool) {
           drop();
           // A tempting answer: if the group went on after the filter, this decide would reach the
           // click callback and be counted as late.
           return static_cast<int32_t>(INPUT_DECIDE);
         };
       },
       [&](buttons_t& g) { send(g, INPUT_DOWN, kPhasePress); }},
      {"hover on a move", nothing,
       [&](buttons_t& g) { g.on_hover_changed = [&](buttons_t&, button_t*) { drop(); }; },
       [&](buttons_t& g) { send(g, INPUT_POINTER, kPhaseRelease); }},
      {"hover on a press", nothing,
       [&](buttons_t& g) { g.on_hover_changed = [&](buttons_t&, button_t*) { drop(); }; },
       [&](buttons_t& g) { send(g, INPUT_MOUSE_LEFT, kPhasePress); }},
      {"hover lost to a widget in front", [&](buttons_t& g) { send(g, INPUT_POINTER, 0); },
       [&](buttons_t& g) { g.on_hover_changed = [&](buttons_t&, button_t*) { drop(); }; },
       [&](buttons_t& g) { send(g, INPUT_DECIDE, kPhasePress, kInputPointerTaken); }},
      {"focus", nothing,
       [&](buttons_t& g) { g.on_focus_changed = [&](buttons_t&, bool) { drop(); }; },
       [&](buttons_t&) {
         // A new widget in front takes the focus once the tree settles its front group, and the
         // group hears of it from there, not from an event of its own.
         Make("front");
         GetMenuRoot()->FrontGroup();
       }},
      {"top group", nothing,
       [&](buttons_t& g) { g.on_top_group_changed = [&](buttons_t&, bool) { drop(); }; },
       [&](buttons_t&) {
         Make("front")->NewTopGroup();
         GetMenuRoot()->FrontGroup();
       }},
      {"after draw", nothing,
       [&](buttons_t& g) {
         g.buttons.clear();  // nothing to draw without a device
         g.on_after_draw = [&](buttons_t&) { drop(); };
       },
       [&](buttons_t& g) { g.Draw(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dropped = false;
    late = destroyed = 0;
    owner = std::make_unique<Owner>();
    owner->group = buttons_t::create(nullptr);
    // Watches the group without keeping it alive, to show that no reference is left once the run
    // is over.
    const std::weak_ptr<buttons_t> weak = owner->group;
    // Valid only until the run ends the group. After that only the weak pointer and the counters
    // are read.
    buttons_t& g = *owner->group;
    g.buttons.push_back(Button(1, 100, 100, 140, 120));
    g.buttons.push_back(Button(2, 160, 100, 200, 120));
    g.buttons[0].balloon = [](long, long) { return BalloonPtr(); };
    // Captured by value, because the callbacks cannot go through the owner variable, which is
    // empty after the drop.
    Owner* o = owner.get();
    g.on_destroyed = [&](buttons_t&) { ++destroyed; };
    g.on_click = [&, o](buttons_t&, bool, button_t*) { seen(o); };
    g.on_pointer = [&, o](buttons_t&, POINT, button_t*) {
      seen(o);
      return true;
    };
    g.on_input = [&, o](buttons_t&, int32_t, bool, bool) {
      seen(o);
      return 0;
    };
    g.on_hover_changed = [&, o](buttons_t&, button_t*) { seen(o); };
    g.on_focus_changed = g.on_top_group_changed = [&, o](buttons_t&, bool) { seen(o); };
    g.on_after_draw = [&, o](buttons_t&) { seen(o); };
    // Settles the focus before arming, so that news from joining the tree goes to the counting
    // callbacks and not to the one that ends the group.
    GetMenuRoot()->FrontGroup();
    c.prepare(g);
    c.arm(g);
    c.run(g);
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(late, 0);
    // Removes the front widgets that some cases made, so the next group does not start behind
    // them.
    probes.clear();
  }
}

// A button's balloon factory or the click callback may hold the last reference to a widget in front
// of the group: the group leaves the tree before they go, so it hears of no focus while it ends.
TEST_F(ButtonsTest, AGroupLeavesTheTreeBeforeItsButtonsAndCallbacksGo) {
  for (const bool inFactory : {true, false}) {
    SCOPED_TRACE(inFactory ? "factory" : "click callback");
    std::shared_ptr<buttons_t> group = buttons_t::create(nullptr);
    auto front = std::make_shared<menu_test::Probe>("front");
    GetMenuRoot()->FrontGroup();
    // The front widget must hold the focus, or its end would move no focus and the test would show
    // nothing.
    ASSERT_EQ(GetMenuRoot()->focused, front.get());
    BalloonFactory factory;
    if (inFactory) {
      factory = [front](long, long) { return BalloonPtr(); };
    } else {
      group->on_click = [front](buttons_t&, bool, button_t*) {};
    }
    // Moved, not copied: a second copy of the factory would keep the front widget alive beyond the
    // group.
    group->buttons.push_back(
        button_t::with_id(1, 0, std::move(factory), {menu_test::SolidQuad(0, 0, 10, 10)}));
    // From here the group's factory or click callback is the widget's only owner, so it is
    // destroyed in the middle of the group's own destruction.
    front.reset();
    bool ending = false;
    int heard = 0;
    group->on_destroyed = [&ending](buttons_t&) { ending = true; };
    // Counts only what arrives after the end has begun, as focus changes before that are ordinary.
    group->on_focus_changed = [&](buttons_t&, bool) { heard += ending ? 1 : 0; };
    group.reset();
    EXPECT_TRUE(ending);
    EXPECT_EQ(heard, 0);
    // With both gone the focus falls to the fixture's own group, the one that remains in the tree.
    EXPECT_EQ(GetMenuRoot()->focused, group_.get());
  }
}

TEST_F(ButtonsTest, AnEmptyBalloonFactoryShowsNoBalloon) {
  MakeRow();
  group_->buttons[0].balloon = [](long, long) { return BalloonPtr(); };
  Move(110, 110);
  ASSERT_NE(GetMenuRoot()->pendingBalloon, nullptr);
  // Emptied while the request is already waiting, so the empty factory has to be noticed when the
  // balloon comes due, before it is called.
  EXPECT_TRUE(group_->set_balloon(1, {}));
  EXPECT_NO_THROW(AdvanceMenus(GetMenuRoot(), 1.0));
  EXPECT_EQ(GetMenuRoot()->shownBalloon, nullptr);
  // The request is over as well: no owner stays recorded for a balloon that was never built.
  EXPECT_EQ(GetMenuRoot()->balloonOwner, 0u);
}

}  // namespace
