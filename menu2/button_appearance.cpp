/*
 * Cuts one arrow out of a frame image and prepares three copies of it around the origin, each
 * slightly shifted. The state picks the copy to draw, but the rectangle and the hit test use the
 * copy at rest, so the clickable area stays put while the arrow appears to move.
 */
#include "menu2/button_appearance.h"

#include "menu2/frame_appearance.h"

namespace menu2 {

CStandardButtonAppearance::CStandardButtonAppearance(int32_t direction) {
  const bool vertical = direction == 0 || direction == 2;
  const UiImage image = FrameImage(vertical ? 4 : 5);
  if (image == nullptr) return;
  const auto w = static_cast<int32_t>(image->sourceWidth);
  const auto h = static_cast<int32_t>(image->sourceHeight);
  // The two lower quarters of "frame4", the two halves of "frame5", inset by one pixel.
  const bool secondHalf = direction == 0 || direction == 3;
  // For a 64 by 64 image, down gives the source (1, 33) to (31, 63) and up gives (33, 33) to (63,
  // 63), each 30 pixels square.
  const int32_t f = secondHalf ? w / 2 + 1 : 1;
  const int32_t top = vertical ? h / 2 + 1 : 1;
  const FloatRect source{static_cast<float>(f), static_cast<float>(top),
                         static_cast<float>(f + w / 2 - 2), static_cast<float>(h - 1)};
  const float rw = source.right - source.left, rh = source.bottom - source.top;
  const float offsets[3][2] = {{0.0f, 0.0f}, {1.0f, 2.0f}, {-1.0f, -2.0f}};
  for (int i = 0; i < 3; ++i) {
    looks_[i].SetImage(image);
    looks_[i].SetSourceRect(source);
    looks_[i].SetPosition(-rw / 2 + offsets[i][0], -rh / 2 + offsets[i][1]);
  }
}

// The looks are complete after construction and the state only selects one, so there is nothing to
// rebuild.
void CStandardButtonAppearance::Rebuild() {}

void CStandardButtonAppearance::Draw(AppearanceDrawParams& params) {
  // A state outside 0 to 2 draws nothing, while the rectangle and hit test still answer.
  if (state_ >= 0 && state_ < 3) DrawAppearance(&looks_[state_], params);
}

FloatRect CStandardButtonAppearance::GetRect(AppearanceDrawParams& params) {
  const CImageAppearance& rest = looks_[0];
  const FloatRect& s = rest.sourceRect();
  return TransformRect(params, rest.x(), rest.y(), rest.x() + s.right - s.left,
                       rest.y() + s.bottom - s.top);
}

int32_t CStandardButtonAppearance::HitTest(float x, float y, AppearanceDrawParams& params) {
  const FloatRect r = GetRect(params);
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom ? 1 : 0;
}

}  // namespace menu2
