/*
 * Maps a scroll position to a thumb offset along the track, and from that derives the hit
 * rectangles and the thumb's quads. The base class keeps range, position and thumb ratio within
 * bounds and answers hit tests from rectangles that the standard appearance computes. Both
 * rectangles and quads are laid out upright, with y running along the bar, and turned afterwards
 * by the same cached matrix, so a change to the layout must keep the two in step.
 */
#include "menu2/scroll_bar_appearance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/utilities.h"

namespace menu2 {

namespace {

// Right and bottom edges are excluded, so a point on the border of two adjoining areas hits just
// one of them.
int32_t Inside(const FloatRect& r, float x, float y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom ? 1 : 0;
}

}  // namespace

CScrollBarAppearance::CScrollBarAppearance(int32_t orientation, float trackLength)
    : orientation_(orientation), length_(trackLength) {}

void CScrollBarAppearance::SetDefaultRange() {
  Set(minimum_, 0);
  Set(maximum_, 1000);
  // The position is clamped after the new range is in place: 1500 becomes 1000.
  Set(position_, std::clamp(position_, minimum_, maximum_));
}

void CScrollBarAppearance::SetThumbRatio(float ratio) {
  Set(ratio_, std::clamp(ratio, 0.0f, 1.0f));
}

void CScrollBarAppearance::SetPosition(int32_t position) {
  Set(position_, std::clamp(position, minimum_, maximum_));
}

float CScrollBarAppearance::GetScale() { return 1.0f; }

float CScrollBarAppearance::ThumbOffset() const {
  // An empty range has nowhere to move the thumb, and the division below would be by zero.
  // Otherwise the thumb travels the track less its own length: position 250 of 0 to 1000, track
  // 200 and thumb 40 give 250 * 160 / 1000 = 40.
  if (maximum_ == minimum_) return 0.0f;
  return static_cast<float>(position_ - minimum_) * (length_ - ThumbLength()) /
         static_cast<float>(maximum_ - minimum_);
}

int32_t CScrollBarAppearance::HitThumb(float x, float y, AppearanceDrawParams& params) {
  return Inside(GetThumbRect(params), x, y);
}
int32_t CScrollBarAppearance::HitBar(float x, float y, AppearanceDrawParams& params) {
  return Inside(GetBarRect(params), x, y);
}
int32_t CScrollBarAppearance::HitBeforeThumb(float x, float y, AppearanceDrawParams& params) {
  return Inside(GetBeforeThumbRect(params), x, y);
}
int32_t CScrollBarAppearance::HitAfterThumb(float x, float y, AppearanceDrawParams& params) {
  return Inside(GetAfterThumbRect(params), x, y);
}

CStandardScrollBarAppearance::CStandardScrollBarAppearance(int32_t orientation, float trackLength,
                                                           float originX, float originY,
                                                           const FrameOutsets& outsets)
    : CScrollBarAppearance(orientation, trackLength),
      originX_(originX),
      originY_(originY),
      outsets_(outsets) {
  thumb_.image = FrameImage(4);
}

float CStandardScrollBarAppearance::ImageWidth() const {
  // The fallback size keeps the hit rectangles computable when there is no image.
  return thumb_.image != nullptr ? static_cast<float>(thumb_.image->sourceWidth) : 16.0f;
}
float CStandardScrollBarAppearance::ImageHeight() const {
  return thumb_.image != nullptr ? static_cast<float>(thumb_.image->sourceHeight) : 16.0f;
}

const D3DXMATRIX& CStandardScrollBarAppearance::Orientation() {
  // The matrix is computed only when marked dirty. Orientation 1 turns by minus a quarter, which
  // takes (0, 100) to (100, 0), so the bar's length runs along x.
  if (orientationDirty_ != 0) {
    orientationDirty_ = 0;
    if (orientation_ == 1) {
      D3DXMatrixRotationZ(&turn_, -std::numbers::pi_v<float> / 2);
    } else {
      D3DXMatrixIdentity(&turn_);
    }
  }
  return turn_;
}

FloatRect CStandardScrollBarAppearance::BarSpaceRect(AppearanceDrawParams& params, float from,
                                                     float to) {
  const float halfW = ImageWidth() / 2;
  D3DXMATRIX m;
  // The turn is applied first and the caller's transform second; swapping them would also turn the
  // caller's offset.
  D3DXMatrixMultiply(&m, &Orientation(), &params.Transform());
  D3DXVECTOR3 a(-outsets_.left * halfW, from, 0.0f), b(outsets_.right * halfW, to, 0.0f);
  D3DXVec3TransformCoord(&a, &a, &m);
  D3DXVec3TransformCoord(&b, &b, &m);
  // Turning can swap the corners' order: (-4, 10) and (4, 50) become (10, 4) and (50, -4), so the
  // minima and maxima restore a proper rectangle, 10, -4, 50, 4.
  return FloatRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

FloatRect CStandardScrollBarAppearance::GetThumbRect(AppearanceDrawParams& params) {
  const float halfH = ImageHeight() / 2, r = ThumbOffset();
  return BarSpaceRect(params, r - outsets_.top * halfH,
                      r + ThumbLength() + outsets_.bottom * halfH);
}
FloatRect CStandardScrollBarAppearance::GetBarRect(AppearanceDrawParams& params) {
  const float halfH = ImageHeight() / 2;
  return BarSpaceRect(params, -outsets_.top * halfH, length_ + outsets_.bottom * halfH);
}
FloatRect CStandardScrollBarAppearance::GetBeforeThumbRect(AppearanceDrawParams& params) {
  const float halfH = ImageHeight() / 2;
  // This area ends exactly where the thumb rectangle starts, and the one after the thumb starts
  // where it ends, so changes to the outsets must be made in all of them.
  return BarSpaceRect(params, -outsets_.top * halfH, ThumbOffset() - outsets_.top * halfH);
}
FloatRect CStandardScrollBarAppearance::GetAfterThumbRect(AppearanceDrawParams& params) {
  const float halfH = ImageHeight() / 2;
  return BarSpaceRect(params, ThumbOffset() + ThumbLength() + outsets_.bottom * halfH,
                      length_ + outsets_.bottom * halfH);
}

// The thumb body from the upper right quarter (stretched when longer), its caps from the upper
// left quarter.
void CStandardScrollBarAppearance::Rebuild() {
  // Old quads go before the image check, so a thumb without an image is left with none.
  thumb_.Clear();
  if (thumb_.image == nullptr) return;
  const float W = ImageWidth(), H = ImageHeight();
  const float left = originX_ - static_cast<float>(static_cast<int32_t>(W / 4));
  const float right = left + W / 2;
  const float r = originY_ + ThumbOffset();
  const float body = RoundHalfAwayF(ThumbLength());
  const auto add = [&](float from, float to, float u0, float v0, float u1, float v1) {
    thumb_.AddQuad(AlignPixel(left), AlignPixel(from), AlignPixel(right), AlignPixel(to), u0, v0,
                   u1, v1);
  };
  if (body > 0.0f) {
    // The sampled height follows the body until it nears the end of the quarter, after which the
    // texture stretches. For H = 64 the cap is 29/64: a body of 100 samples from 1/64 to 31/64,
    // just short of the half.
    const float stretch =
        std::min(body / H, static_cast<float>(static_cast<int32_t>(H / 2 - 2.5f)) / H);
    add(r, r + body, 0.5f, 1.0f / H, 1.0f, 1.0f / H + stretch + 1.0f / H);
  }
  // The caps lie outside the body, each a quarter of the image high, and meet when the body is
  // zero.
  add(r - H / 4, r, 0.0f, 0.0f, 0.5f, 0.25f);
  add(r + body, r + body + H / 4, 0.0f, 0.25f, 0.5f, 0.5f);
  const D3DXMATRIX& turn = Orientation();
  // Vertices are turned only after pixel alignment, which therefore works on the upright layout.
  for (TexturedVertex& v : thumb_.local) {
    D3DXVECTOR3 p(v.x, v.y, 0.0f);
    D3DXVec3TransformCoord(&p, &p, &turn);
    v.x = p.x;
    v.y = p.y;
  }
}

void CStandardScrollBarAppearance::Draw(AppearanceDrawParams& params) { thumb_.Draw(params); }

}  // namespace menu2
