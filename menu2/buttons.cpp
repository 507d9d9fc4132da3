/*
 * Turns menu input into button states, clicks and balloon requests for one widget. Pointer moves
 * first pass the owner's filter and then update the hover; a mouse press and its matching release
 * become a decide or cancel, which passes the owner's input filter before it is carried out. The
 * press and the balloon request hold raw pointers into the button list, so erasing a button drops
 * both. Owner callbacks can change the group, so the code asks `Wanted` and looks buttons up again
 * after them.
 */
#include "menu2/buttons.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/canvas.h"
#include "menu2/buttons_highlight.h"
#include "menu2/ui_pointer.h"
#include "menu2/widget_utilities.h"

namespace orvane {

using namespace menu2;

namespace {

enum class hover_outcome { none, new_hover, lost };

constexpr uint32_t kConsumedAndTaken = kInputConsumed | kInputPointerTaken;

constexpr uint32_t kRepeatBit = 0x20000;

bool is_mouse_button(int32_t id) { return id == INPUT_MOUSE_LEFT || id == INPUT_MOUSE_RIGHT; }
bool is_wheel(int32_t id) { return id == INPUT_WHEEL_UP || id == INPUT_WHEEL_DOWN; }

// Up, down, left and right as angles on the screen, whose y grows downwards.
float pad_direction(int32_t id) {
  switch (id) {
    case INPUT_UP: return std::atan2(-1.0f, 0.0f);
    case INPUT_DOWN: return std::atan2(1.0f, 0.0f);
    case INPUT_LEFT: return std::atan2(0.0f, -1.0f);
    default: return std::atan2(0.0f, 1.0f);
  }
}

}  // namespace

buttons_t::buttons_t(click_callback on_click)
    : CWidget(0.0f, 0.0f), on_click(std::move(on_click)) {}

std::shared_ptr<buttons_t> buttons_t::create(click_callback on_click) {
  return std::shared_ptr<buttons_t>(new buttons_t(std::move(on_click)));
}

// The owner's callback runs first, while the buttons still exist.
buttons_t::~buttons_t() {
  if (on_destroyed) on_destroyed(*this);
  LeaveTree();
  buttons.clear();
  balloon_button = nullptr;
  withdraw_balloon();
  press.reset();
}

buttons_t::iterator buttons_t::find(button_t::key_t key) {
  return std::find_if(buttons.begin(), buttons.end(),
                      [key](const button_t& button) { return button.key == key; });
}

buttons_t::iterator buttons_t::erase(iterator at) {
  press.reset();
  withdraw_balloon();
  balloon_button = nullptr;
  return buttons.erase(at);
}

bool buttons_t::is_selected(button_t::key_t key) {
  const iterator found = find(key);
  return found != end() && found->selected != 0;
}

int32_t buttons_t::state_of(button_t::key_t key) {
  const iterator found = find(key);
  return found != end() ? found->state : kButtonNormal;
}

// Compares addresses without reading through the pointer, so a null or already erased button may
// be passed.
bool buttons_t::holds(const button_t* button) const {
  return std::any_of(buttons.begin(), buttons.end(),
                     [button](const button_t& b) { return &b == button; });
}

bool buttons_t::set_balloon(button_t::key_t key, BalloonFactory factory) {
  const iterator found = find(key);
  if (found == end()) return false;
  found->balloon = std::move(factory);
  // The new factory is stored in any case; the root is told only when this button has the live
  // request.
  if (balloon_button == &*found && balloon_token != 0) {
    GetMenuRoot()->UpdateBalloon(found->balloon, balloon_token);
  }
  return true;
}

bool buttons_t::move_pointer_to(button_t::key_t key, bool warp, bool force) {
  const iterator found = find(key);
  return found != end() && found->move_pointer_to(warp, force);
}

button_t* buttons_t::button_under_mouse() {
  POINT at{};
  return UiPointer.position(&at) ? button_at(at) : nullptr;
}

button_t* buttons_t::button_at(POINT point) {
  const iterator found =
      std::find_if(buttons.begin(), buttons.end(), [point](button_t& b) { return b.hit(point); });
  return found != end() ? &*found : nullptr;
}

// Moving from one button to another reports just the new hover, whichever comes first in the list:
// a new hover overwrites a lost one, and a lost one is recorded only when nothing else was. Going
// from hovered to pressed returns true but calls no callback. A disabled or hidden button is
// treated like the others and falls back to normal.
bool buttons_t::set_hover(button_t* button, int32_t new_state) {
  hover_outcome outcome = hover_outcome::none;
  bool changed = false;
  for (button_t& b : buttons) {
    if (&b == button && b.enabled != 0 && b.shown != 0) {
      if (b.state == new_state) continue;
      const int32_t old = b.state;
      b.state = new_state;
      changed = true;
      if (new_state != kButtonNormal) restart_hover_highlight();
      if (old == kButtonNormal) outcome = hover_outcome::new_hover;
    } else if (b.state != kButtonNormal) {
      b.state = kButtonNormal;
      if (outcome == hover_outcome::none) outcome = hover_outcome::lost;
    }
  }
  if (outcome != hover_outcome::none && on_hover_changed) {
    const CallGuard guard(*this);
    on_hover_changed(*this, outcome == hover_outcome::new_hover ? button : nullptr);
  }
  return changed;
}

// Token 0 means no request. The button pointer is left as it was, so it means something only
// together with a nonzero token.
void buttons_t::withdraw_balloon() {
  if (balloon_token == 0) return;
  GetMenuRoot()->ReleaseBalloon(balloon_token);
  balloon_token = 0;
}

// Anchored at the centre of the button, but no lower than 8 UI pixels below its top.
void buttons_t::request_balloon(button_t& button) {
  const auto [left, top, right, bottom] = button.bounds();
  const float x = (left + right) / 2;
  // With the top at 200 and scale 1, a button 100 high anchors at 208, and one 10 high at its
  // centre, 205.
  const float y = std::min((top + bottom) / 2, top + 8.0f * static_cast<float>(CanvasScale));
  balloon_token = request_button_balloon(button.balloon, x, y);
  balloon_button = &button;
}

void buttons_t::let_go() {
  press.reset();
  // Without a button the state argument has no effect: every button returns to normal. This may
  // run the hover callback, hence the check that follows.
  set_hover(nullptr, kButtonHovered);
  if (Wanted()) withdraw_balloon();
}

uint32_t buttons_t::Input(const SInputEvent& event, uint32_t flags) {
  const CallGuard guard(*this);
  const POINT at{event.x, event.y};
  // A refused move leaves hover and balloon as they are, unless a press is in progress, which is
  // then dropped.
  if (event.id == INPUT_POINTER && on_pointer && !on_pointer(*this, at, button_at(at))) {
    if (press != nullptr && Wanted()) {
      let_go();
      GetMenuRoot()->lastPointerX = GetMenuRoot()->lastPointerY = kNoPointer;
    }
    return flags;
  }
  if ((flags & kInputPointerTaken) != 0) {
    let_go();
    return event.id == INPUT_POINTER ? flags : flags | kConsumedAndTaken;
  }
  if (event.id == INPUT_POINTER) return pointer_moved(event, flags);

  int32_t id = event.id;
  if (is_mouse_button(id) && !mouse_button(event, id, flags)) return flags;
  if (!Wanted()) return flags | kConsumedAndTaken;
  const uint32_t phase = event.phase();
  // Only a completed click changes the id. It arrives in the release phase, so it must count as
  // coming from the mouse to pass the press test below.
  const bool clicked = id != event.id;
  const bool from_mouse =
      clicked || ((is_mouse_button(id) || is_wheel(id)) && phase == kPhasePress);
  const bool repeat = (phase & kRepeatBit) != 0;
  // This relies on the numeric order of the input ids: renumbering them would change which ones
  // act again while held.
  const bool repeatable = id >= INPUT_UP && id <= INPUT_NEXT_WIDGET;
  if (((phase & kPhasePress) != 0 || from_mouse) && (!repeat || repeatable)) {
    const int32_t filtered = on_input ? on_input(*this, id, repeat, from_mouse) : 0;
    if (!Wanted()) return flags | kConsumedAndTaken;
    if (filtered != 0) id = filtered;
    // When the filter itself returns decide or cancel, the target is the button under the real
    // cursor; otherwise it is the one at the event's point.
    const bool real_mouse = filtered == INPUT_DECIDE || filtered == INPUT_CANCEL;
    act(id, from_mouse, real_mouse ? button_under_mouse() : button_at(at));
  }
  return flags | kConsumedAndTaken;
}

// Hover, the balloon and the pointer held by a press in progress.
uint32_t buttons_t::pointer_moved(const SInputEvent& event, uint32_t flags) {
  const POINT at{event.x, event.y};
  const bool resend = event.phase() == kPhaseResend;
  // During a press, returning to the pressed button restores its pressed look. Anywhere else the
  // balloon goes and the pointer is reported as taken, but the press stays alive, so coming back
  // and releasing still clicks.
  if (press != nullptr && !resend) {
    if (button_at(at) == press->button) {
      set_hover(press->button, kButtonPressed);
      return flags | kInputHover;
    }
    withdraw_balloon();
    return flags | kInputPointerTaken;
  }
  button_t* button = button_at(at);
  if (button != nullptr && (flags & kInputDelivered) != 0 && !resend) {
    RaiseGroup(true);  // the focus and top-group callbacks run
    if (!Wanted()) return flags;
    GetMenuRoot()->resendPointer = 1;
    // Those callbacks may have erased or moved buttons, so the earlier pointer cannot be reused.
    button = button_at(at);
  }
  if (button == nullptr) {
    withdraw_balloon();
    return flags;
  }
  // The hover callback may drop the group or the button.
  if (set_hover(button, kButtonHovered) && Wanted() && holds(button)) request_balloon(*button);
  return flags | kInputHover;
}

// A press starts on a button; the release of the same mouse button over the same button clicks:
// left decides, right cancels (`id` then becomes decide or cancel).
bool buttons_t::mouse_button(const SInputEvent& event, int32_t& id, uint32_t& flags) {
  const POINT at{event.x, event.y};
  button_t* under = button_at(at);
  const auto hover_or_withdraw = [&] {
    if (under != nullptr) {
      set_hover(under, kButtonHovered);
    } else {
      withdraw_balloon();
    }
  };
  if (event.phase() == kPhasePress) {
    if (press == nullptr) {
      // A press over empty space records nothing, so a later release cannot become a click.
      if (under != nullptr) reset_owned(new press_t{at, under, id}, press);
      set_hover(under, kButtonPressed);
    } else if (press->button != under || press->mouse_id != id) {
      press.reset();
      hover_or_withdraw();
    }
    return true;
  }
  if (event.phase() != kPhaseRelease) return true;
  // Both values are taken before the press is reset. Left pressed on one button and released on
  // another is no click; the second button just gets the hover.
  const bool click = press != nullptr && press->mouse_id == id && press->button == under;
  button_t* pressed = press != nullptr ? press->button : nullptr;
  press.reset();
  hover_or_withdraw();
  if (!Wanted()) {
    flags |= kConsumedAndTaken;
    return false;
  }
  // Released away from every button: the pressed one keeps only its hover, not the pressed look.
  if (under == nullptr && holds(pressed) && pressed->state == kButtonPressed)
    pressed->state = kButtonHovered;
  GetMenuRoot()->lastPointerX = GetMenuRoot()->lastPointerY = kNoPointer;
  if (!click) {
    flags |= kConsumedAndTaken;
    return false;
  }
  id = id == INPUT_MOUSE_LEFT ? INPUT_DECIDE : INPUT_CANCEL;
  return true;
}

void buttons_t::act(int32_t id, bool from_mouse, button_t* target) {
  switch (id) {
    case INPUT_UP:
    case INPUT_DOWN:
    case INPUT_LEFT:
    case INPUT_RIGHT: move_pointer_by_direction(pad_direction(id)); return;
    case INPUT_PREV_WIDGET:
    case INPUT_NEXT_WIDGET: focus_step(id == INPUT_NEXT_WIDGET, from_mouse); return;
    case INPUT_DECIDE:
    case INPUT_CANCEL:
      // Only a flagged target stops the call; without any target the owner is still told.
      if (target != nullptr && (target->flags & kButtonIgnoresDecide) != 0) return;
      if (on_click) on_click(*this, id == INPUT_DECIDE, target);
      return;
    default: return;
  }
}

// A button group reached by Tab gets the pointer, unless a mouse click asked for the step.
void buttons_t::focus_step(bool forward, bool from_mouse) {
  CWidgets* root = GetMenuRoot();
  CWidget* reached = forward ? root->FocusNext(this) : root->FocusPrevious(this);
  auto* group = dynamic_cast<buttons_t*>(reached);
  if (group != nullptr && !from_mouse) group->RequestPointer(false, true);
}

// The press and hover are cleared before the owner hears of the change, and clearing may itself
// run the hover callback.
void buttons_t::OnTopGroup(bool in_top_group) {
  const CallGuard guard(*this);
  if (!in_top_group) let_go();
  if (on_top_group_changed && Wanted()) on_top_group_changed(*this, in_top_group);
}

void buttons_t::OnFocus(bool now_focused) {
  const CallGuard guard(*this);
  focused = now_focused ? 1 : 0;
  // Unlike leaving the top group, losing the focus keeps the hover states.
  if (!now_focused) {
    press.reset();
    withdraw_balloon();
  }
  if (on_focus_changed) on_focus_changed(*this, now_focused);
}

}  // namespace orvane
