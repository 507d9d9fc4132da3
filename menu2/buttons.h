// `orvane::buttons_t`: a widget holding a set of image buttons (`orvane::button_t`) that answers the
// pointer, keys and pad (hover, press, click, decide, cancel, pad navigation that glides the pointer
// to the best button in a direction, Tab), requests help balloons and draws with a pulsing hover
// highlight, reporting everything to its owner through callbacks.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "menu2/balloon.h"
#include "menu2/image_quad.h"
#include "menu2/widget_tree.h"
#include "platform/win32/types.h"

namespace orvane {

// Button flags.
inline constexpr uint32_t kButtonIgnoresDecide = 0x1;    // decide and cancel do nothing over it
inline constexpr uint32_t kButtonNotNavigable = 0x2;     // pad navigation never picks it
inline constexpr uint32_t kButtonHighlight = 0x4;        // pulses while hovered or pressed
inline constexpr uint32_t kButtonHighlightInDraw = 0x8;  // the group's own draw pulses it too

// Button states.
inline constexpr int32_t kButtonNormal = 0;
inline constexpr int32_t kButtonHovered = 1;
inline constexpr int32_t kButtonPressed = 2;

class button_t {
 public:
  // A small id or the address of the owner's object.
  using key_t = uintptr_t;
  // The images in the order normal, selected normal, hovered, selected hovered, pressed, selected
  // pressed; an empty one takes a copy of its fallback.
  using given_images_t = std::array<image_quad_t, 6>;

  button_t(key_t key, BalloonFactory balloon, const given_images_t& images);
  // With an explicit flags word.
  static button_t with_id(key_t key, uint32_t flags, BalloonFactory balloon,
                          const given_images_t& images);
  // From six ids of the interface image table at a position, at the UI scale (0: no image).
  static button_t from_images(key_t key, BalloonFactory balloon, screen_point_t position,
                              const std::array<uint32_t, 6>& image_ids);

  // The image of the current state and selected flag.
  image_quad_t& current_image();
  // Left, top, right, bottom of the normal image (NaN when it shows nothing).
  std::array<float, 4> bounds();
  // Enabled, shown, and the point inside the normal image (left and top inclusive).
  bool hit(POINT point);

  struct nearest_t {
    float distance, x, y;
  };
  // Of the corners and centre of the normal image, the one nearest the point (the first of equal
  // distances); NaN in all three when the image is empty.
  nearest_t nearest_point(float x, float y);
  // Aims the pointer at 85 % of the normal image's width and half its height: placed at once with
  // warp (or with force while "CursorAutoMove" is off), else glided to. False without force while
  // "CursorAutoMove" is off, or with an empty image.
  bool move_pointer_to(bool warp, bool force);

  key_t key;
  BalloonFactory balloon;
  uint32_t flags = 0;
  uint8_t shown = 1;
  uint8_t enabled = 1;
  uint8_t selected = 0;  // selects the second row of images
  int32_t state = kButtonNormal;
  // Index = state, plus 3 when selected.
  std::array<image_quad_t, 6> images;

 private:
  void set_quads(const given_images_t& given);
};

class buttons_t : public menu2::CWidget {
 public:
  using button_list = std::deque<button_t>;
  using iterator = button_list::iterator;

  // decide: true for decide, false for cancel; the button is null over no button.
  using click_callback = std::function<void(buttons_t& group, bool decide, button_t* button)>;
  using destroyed_callback = std::function<void(buttons_t& group)>;
  // False makes the group ignore that pointer move.
  using pointer_filter = std::function<bool(buttons_t& group, POINT at, button_t* button)>;
  // 0 keeps the input id, any other value replaces it.
  using input_filter =
      std::function<int32_t(buttons_t& group, int32_t id, bool repeat, bool from_mouse)>;
  using hover_callback = std::function<void(buttons_t& group, button_t* hovered)>;
  using flag_callback = std::function<void(buttons_t& group, bool value)>;
  using draw_callback = std::function<void(buttons_t& group)>;

  // A new group without buttons; the widget tree sees it while it lives.
  static std::shared_ptr<buttons_t> create(click_callback on_click);
  ~buttons_t() override;

  iterator begin() { return buttons.begin(); }
  iterator end() { return buttons.end(); }
  // The first button with that key, or end.
  iterator find(button_t::key_t key);
  // Erasing moves the buttons behind it, so the press and the balloon request let go first.
  iterator erase(iterator at);
  bool is_selected(button_t::key_t key);
  int32_t state_of(button_t::key_t key);
  // A shown balloon of that button is rebuilt with the new factory at its anchor.
  bool set_balloon(button_t::key_t key, BalloonFactory factory);
  bool move_pointer_to(button_t::key_t key, bool warp, bool force);

  // The button at the mouse cursor; none while another window is active.
  button_t* button_under_mouse();
  // The first enabled, shown button whose normal image holds the point.
  button_t* button_at(POINT point);

  // Glides the pointer to the best button in the direction (radians, screen y downwards).
  void move_pointer_by_direction(float direction);
  // The highlight of every shown, hovered or pressed button with `kButtonHighlight`.
  void draw_flagged();

  bool MovePointer(bool warp, bool force) override;
  void Draw() override;
  uint32_t Input(const menu2::SInputEvent& event, uint32_t flags) override;
  void OnTopGroup(bool inTopGroup) override;
  void OnFocus(bool focused) override;

  click_callback on_click;
  destroyed_callback on_destroyed;
  pointer_filter on_pointer;
  input_filter on_input;
  hover_callback on_hover_changed;
  flag_callback on_focus_changed;
  flag_callback on_top_group_changed;
  draw_callback on_after_draw;

  // In insertion order, which is also the hit-test order; elements stay where they are.
  button_list buttons;

  // The mouse press in progress.
  struct press_t {
    POINT at;
    button_t* button;
    int32_t mouse_id;  // left or right mouse input
  };
  std::unique_ptr<press_t> press;
  uint8_t focused = 0;
  uint32_t balloon_token = 0;
  button_t* balloon_button = nullptr;

 private:
  explicit buttons_t(click_callback on_click);

  // Gives the button (when enabled and shown) the new state and every other one state 0; reports
  // a new hover or a lost one, and whether the given button's state changed.
  bool set_hover(button_t* button, int32_t new_state);
  // Whether the button is still one of the group's: a callback may have erased it.
  bool holds(const button_t* button) const;
  void withdraw_balloon();
  void request_balloon(button_t& button);
  // The press dropped, every hover cleared and the balloon request withdrawn.
  void let_go();
  uint32_t pointer_moved(const menu2::SInputEvent& event, uint32_t flags);
  // Step of a mouse button; false when the event is finished with (the result in `flags`).
  bool mouse_button(const menu2::SInputEvent& event, int32_t& id, uint32_t& flags);
  void act(int32_t id, bool from_mouse, button_t* target);
  void focus_step(bool forward, bool from_mouse);
};

}  // namespace orvane
