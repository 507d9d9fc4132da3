/*
 * Lays out a vertical scroll bar and draws its one visible part, the thumb image. Rebuild turns
 * range, position and own length into the thumb and track rectangles, the quad's offset and the
 * ratio. GetThumbRect and GetBarRect run it first when the bar is dirty; the before and after
 * rectangles are cut from the last layout, so call one of those two first after a change. Without
 * the image both rectangles are zero and nothing is drawn.
 */
#include "menu2/scrollbar.h"

#include <algorithm>
#include <cfloat>
#include <memory>

#include "core/canvas.h"
#include "menu2/image_source.h"

namespace orvane {

// The base starts with a track length of 0, which SetTrackLength fills in later; own_length_ is
// separate and drives the layout.
scrollbar_t::scrollbar_t(float x, float y, float track_length)
    : CScrollBarAppearance(0, 0.0f),
      scale_(static_cast<float>(CanvasScale)),
      anchor_{x, y},
      own_length_(track_length),
      thumb_image_(find_imageinf(kThumbImage)) {
  if (thumb_image_ == nullptr) return;
  thumb_quad_.assign_image(thumb_image_, screen_point_t{}, scale_);
  // The quad points into this object's anchor_, so the bar must stay at one address while the quad
  // is used.
  thumb_quad_.followed = anchor_.data();
}

void scrollbar_t::Rebuild() {
  if (thumb_image_ == nullptr) {
    thumb_ = track_ = {};
    return;
  }
  const float w = thumb_image_->right - thumb_image_->left;
  const float h = thumb_image_->bottom - thumb_image_->top;
  const float half_width = w * scale_ * 0.5f, half_height = h * scale_ * 0.5f;
  const float x = anchor_[0], y = anchor_[1], length = own_length_;
  // The track reaches half a thumb past both ends of the travel: y 50, length 100 and a thumb 20
  // high give 40 to 160.
  track_ = {x - half_width, y - half_height, x + half_width, y + half_height + length};
  // A range of one value keeps the thumb at the top.
  const float travel = length == 0.0f || maximum_ == minimum_
                           ? 0.0f
                           : static_cast<float>(position_ - minimum_) /
                                 static_cast<float>(maximum_ - minimum_) * length;
  // Position 250 in 0 to 1000 on a length of 200 moves the thumb down by 50.
  thumb_ = {track_.left, y - half_height + travel, track_.right,
            y - half_height + travel + h * scale_};
  if (thumb_quad_.offset_x != 0.0f || thumb_quad_.offset_y != travel) {
    thumb_quad_.offset_x = 0.0f;
    thumb_quad_.offset_y = travel;
    thumb_quad_.dirty = true;
  }
  // FLT_MIN keeps the ratio above zero even without a length.
  ratio_ = length == 0.0f ? FLT_MIN : std::max(h * scale_ / length, FLT_MIN);
}

void scrollbar_t::Draw(menu2::AppearanceDrawParams&) {
  if (thumb_image_ != nullptr) thumb_quad_.draw(true);
}

float scrollbar_t::GetScale() { return own_length_ != 0.0f ? length_ / own_length_ : 0.0f; }

void scrollbar_t::LayOutIfDirty() {
  if (dirty == 0) return;
  dirty = 0;
  Rebuild();
}

menu2::FloatRect scrollbar_t::GetThumbRect(menu2::AppearanceDrawParams&) {
  LayOutIfDirty();
  return thumb_;
}

menu2::FloatRect scrollbar_t::GetBarRect(menu2::AppearanceDrawParams&) {
  LayOutIfDirty();
  return track_;
}

menu2::FloatRect scrollbar_t::GetBeforeThumbRect(menu2::AppearanceDrawParams&) {
  return {track_.left, track_.top, track_.right, thumb_.top};
}

menu2::FloatRect scrollbar_t::GetAfterThumbRect(menu2::AppearanceDrawParams&) {
  return {track_.left, thumb_.bottom, track_.right, track_.bottom};
}

}  // namespace orvane
