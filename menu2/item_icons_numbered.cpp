// The numbered item icon: its count drawn in digit images beside the icon, moved and faded with it.
#include "menu2/flat_quad_states.h"
#include "menu2/item_icons.h"

namespace orvane {

const std::array<const imageinf_t*, 10>& digit_images() {
  static const std::array<const imageinf_t*, 10> table = [] {
    std::array<const imageinf_t*, 10> found{};
    for (uint32_t d = 0; d < 10; ++d)
      found[d] = find_imageinf(numbered_item_icon_t::kFirstDigitImage + d);
    return found;
  }();
  return table;
}

numbered_item_icon_t::numbered_item_icon_t(int32_t count_, const item_t& item_,
                                           screen_point_t position, float scale_) {
  // The item comes first because set_count reads the position from `image`, and the scale must be
  // stored before it as well. Storing the count early does not make set_count return, since there
  // are no digits yet.
  set_item(item_, position, scale_);
  scale = scale_;
  count = count_;
  set_count(count_);
}

// Right-aligned so that the run ends near 12 x scale right of and 8 x scale below the icon's
// centre; wider counts close up by a pixel.
void numbered_item_icon_t::set_count(int32_t count_) {
  if (count_ == count && !digits.empty()) return;
  count = count_;
  const float spacing = count >= 1000 ? -7.0f : -8.0f;
  const float s = scale;
  // At scale 1 the second term is 0 and the anchor lies 12 right and 8 below; at scale 2 it lies
  // 24 + 6 = 30 right and 16 below.
  const float x = static_cast<float>(s * 12.0f + image.position.x) + (s - 1.0f) * 6.0f;
  const float y = image.position.y + s * 8.0f;
  const screen_point_t anchor = round_point(screen_point_t{x, y});
  digits.clear();
  // The count must not be negative: the cast would turn -1 into 4294967295.
  for (const image_source_t& source : make_number_sources(static_cast<uint32_t>(count), anchor, s,
                                                          spacing, digit_images().data())) {
    image_quad_t& digit = digits.emplace_back(source);
    // New digits know nothing of the icon's offset and alpha, so both are given again here;
    // otherwise a changed count would leave them behind a moved or faded icon.
    if (offset_x != 0.0f || offset_y != 0.0f) {
      digit.offset_x = offset_x;
      digit.offset_y = offset_y;
      digit.dirty = true;
    }
    if (alpha != 1.0f) digit.set_alpha(alpha);
  }
}

bool numbered_item_icon_t::set_offset(screen_point_t offset) {
  // Taken before the base call, which overwrites the stored offset. Going from 5 to 8 moves each
  // digit by 3.
  const float dx = offset.x - offset_x, dy = offset.y - offset_y;
  if (!item_icon_t::set_offset(offset)) return false;
  for (image_quad_t& digit : digits) {
    if (dx == 0.0f && dy == 0.0f) continue;
    digit.offset_x += dx;
    digit.offset_y += dy;
    digit.dirty = true;
  }
  return true;
}

bool numbered_item_icon_t::set_alpha(float value) {
  if (!item_icon_t::set_alpha(value)) return false;
  for (image_quad_t& digit : digits) digit.set_alpha(value);
  return true;
}

void numbered_item_icon_t::draw_2d(bool keep_device_state) {
  const flat_quad_states_t states;
  // Draws the quad directly rather than through the base method, so that icon and digits share one
  // states object. The digits follow so that they lie over the picture.
  quad.draw(keep_device_state);
  for (image_quad_t& digit : digits) digit.draw(keep_device_state);
}

void numbered_item_icon_t::draw() {
  item_icon_t::draw();
  for (image_quad_t& digit : digits) digit.draw(false);
}

}  // namespace orvane
