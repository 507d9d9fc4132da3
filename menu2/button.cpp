// `orvane::button_t`: one button of a group, its state images with their fallbacks, its hit area
// and where the pointer goes to reach it.
#include <cmath>
#include <utility>

#include "core/pointer_state.h"
#include "core/settings.h"
#include "menu2/buttons.h"
#include "menu2/ui_pointer.h"

namespace orvane {

namespace {

// Indices of the images as the constructors take them, and where each goes.
enum given_index : size_t {
  given_normal,
  given_selected_normal,
  given_hovered,
  given_selected_hovered,
  given_pressed,
  given_selected_pressed,
};
// The order has to match the button states: the state value is the offset inside a row, and the
// selected row starts 3 later.
enum image_index : size_t {
  normal,
  hovered,
  pressed,
  selected_normal,
  selected_hovered,
  selected_pressed,
};

}  // namespace

button_t::button_t(key_t key, BalloonFactory balloon, const given_images_t& images)
    : key(key), balloon(std::move(balloon)) {
  set_quads(images);
}

button_t button_t::with_id(key_t key, uint32_t flags, BalloonFactory balloon,
                           const given_images_t& images) {
  button_t button(key, std::move(balloon), images);
  button.flags = flags;
  return button;
}

button_t button_t::from_images(key_t key, BalloonFactory balloon, screen_point_t position,
                               const std::array<uint32_t, 6>& image_ids) {
  given_images_t images;
  for (size_t i = 0; i < images.size(); ++i) {
    // A zero id leaves the image empty, and the constructor then fills it from its fallback.
    if (image_ids[i] != 0) images[i] = image_quad_t(find_imageinf(image_ids[i]), position, NAN);
  }
  return button_t(key, std::move(balloon), images);
}

// Each empty image copies the one before it in the chain: selected normal and hovered the normal,
// selected hovered the selected normal, and both pressed the selected hovered.
void button_t::set_quads(const given_images_t& given) {
  // Fallbacks are read from the images already stored, so the calls below must run in chain order.
  // With only the normal and selected normal images given, hovered becomes the normal one, while
  // both pressed images become the selected normal one, even for a button that is not selected.
  const auto take = [&](image_index to, given_index from, image_index fallback) {
    image_quad_t image = given[from];
    images[to] = image.empty() ? images[fallback] : image;
  };
  images[normal] = given[given_normal];
  take(selected_normal, given_selected_normal, normal);
  take(hovered, given_hovered, normal);
  take(selected_hovered, given_selected_hovered, selected_normal);
  take(pressed, given_pressed, selected_hovered);
  take(selected_pressed, given_selected_pressed, selected_hovered);
}

// A hovered, selected button has index 1 + 3 = 4. The state is not checked, so it must stay within
// 0 to 2.
image_quad_t& button_t::current_image() { return images[state + (selected != 0 ? 3 : 0)]; }

std::array<float, 4> button_t::bounds() { return images[normal].bounds(); }

// The area comes from the normal image whatever image is showing, so a hover or press cannot
// change it. An empty image has NaN bounds, which fail every comparison, so it is never hit.
bool button_t::hit(POINT point) {
  if (enabled == 0 || shown == 0) return false;
  const auto [left, top, right, bottom] = bounds();
  const float x = static_cast<float>(point.x), y = static_cast<float>(point.y);
  return x >= left && x < right && y >= top && y < bottom;
}

button_t::nearest_t button_t::nearest_point(float x, float y) {
  if (images[normal].empty()) return {NAN, NAN, NAN};
  const auto [left, top, right, bottom] = bounds();
  const std::array<std::pair<float, float>, 5> points{{{left, top},
                                                       {left, bottom},
                                                       {right, top},
                                                       {right, bottom},
                                                       {(left + right) / 2, (top + bottom) / 2}}};
  // Starting from infinity lets the first real distance win. For a button from (0, 0) to (100, 40)
  // and the point (60, 30), the centre at about 14.1 beats the nearest corner at about 41.2.
  nearest_t nearest{INFINITY, NAN, NAN};
  for (const auto& [px, py] : points) {
    const float distance = std::hypot(px - x, py - y);
    if (distance < nearest.distance) nearest = {distance, px, py};
  }
  return nearest;
}

bool button_t::move_pointer_to(bool warp, bool force) {
  const bool glide = Settings.CursorAutoMove != 0;
  if (!force && !glide) return false;
  if (images[normal].empty()) return false;
  const auto [left, top, right, bottom] = bounds();
  // A button spanning 100 to 200 across and 50 to 90 down gives the aim (185, 70); fractions are
  // cut off.
  const POINT aim{static_cast<LONG>(left + 0.85f * (right - left)),
                  static_cast<LONG>(top + 0.5f * (bottom - top))};
  // Force alone does not place the pointer: while gliding is enabled it still glides, unless warp
  // is set.
  if (warp || !glide) {
    UiPointer.place(aim);
  } else {
    CursorTarget = aim;
  }
  return true;
}

}  // namespace orvane
