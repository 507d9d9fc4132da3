/*
 * Builds a window frame from four pictures: a centre, side strips, top and bottom strips, and
 * corners. Rebuild turns the size, scale and outsets into quads in local coordinates, and Draw
 * lays them down in that order, the centre first and the corners on top. Width and height measure
 * the inner rectangle; strips and corners lie outside it, and the centre reaches past it by the
 * outsets.
 */
#include "menu2/frame_appearance.h"

#include <algorithm>
#include <cmath>

#include "core/utilities.h"
#include "media/graphic/render_guards.h"
#include "menu2/menu_render_state.h"

namespace menu2 {

namespace {

float Width(const UiImage& image) {
  return image != nullptr ? static_cast<float>(image->sourceWidth) : 0.0f;
}
float Height(const UiImage& image) {
  return image != nullptr ? static_cast<float>(image->sourceHeight) : 0.0f;
}
// The share of the texture the picture fills, so that texture coordinates cover the picture.
float UExtent(const UiImage& image) {
  // A picture 100 pixels wide in a texture 128 wide gives 0.78125. The image must not be null,
  // which Rebuild checks first.
  return static_cast<float>(image->imageWidth) / static_cast<float>(image->width);
}
float VExtent(const UiImage& image) {
  return static_cast<float>(image->imageHeight) / static_cast<float>(image->height);
}

}  // namespace

FloatRect TransformRect(AppearanceDrawParams& params, float l, float t, float r, float b) {
  const D3DXMATRIX& m = params.Transform();
  D3DXVECTOR3 a(l, t, 0.0f), c(r, b, 0.0f);
  D3DXVec3TransformCoord(&a, &a, &m);
  D3DXVec3TransformCoord(&c, &c, &m);
  // Sorting the two transformed corners on each axis keeps left no greater than right even when
  // the transform mirrors.
  return FloatRect{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

CFrameAppearance::CFrameAppearance(float width, float height) : width_(width), height_(height) {}

void CFrameAppearance::SetScale(float scale) { Set(scale_, scale); }
void CFrameAppearance::SetOpacity(float opacity) { Set(opacity_, opacity); }
void CFrameAppearance::SetSize(float width, float height) {
  Set(width_, width);
  Set(height_, height);
}
FloatRect CFrameAppearance::GetInnerRect(AppearanceDrawParams& params) {
  return TransformRect(params, 0.0f, 0.0f, width_, height_);
}

CStandardFrameAppearance::CStandardFrameAppearance(float width, float height,
                                                   const FrameOutsets& outsets)
    : CFrameAppearance(width, height), outsets_(outsets) {
  centre_.image = FrameImage(0);
  sides_.image = FrameImage(1);
  edges_.image = FrameImage(2);
  corners_.image = FrameImage(3);
}

float CStandardFrameAppearance::CornerHalfWidth() const {
  // The picture holds two columns of corners, so one corner takes half its width: 64 pixels at
  // scale 0.5 give 16. Without it the side picture, also two strips wide, supplies the measure,
  // and with neither the result is 0.
  const UiImage& source = corners_.image != nullptr ? corners_.image : sides_.image;
  return Width(source) * scale_ / 2.0f;
}
float CStandardFrameAppearance::CornerHalfHeight() const {
  const UiImage& source = corners_.image != nullptr ? corners_.image : edges_.image;
  return Height(source) * scale_ / 2.0f;
}

FloatRect CStandardFrameAppearance::GetOuterRect(AppearanceDrawParams& params) {
  const float cw = CornerHalfWidth(), ch = CornerHalfHeight();
  // Outsets are multiples of a corner's size, not pixels: a left outset of 0.5 with 16-pixel
  // corners puts the edge at -8.
  return TransformRect(params, -outsets_.left * cw, -outsets_.top * ch,
                       width_ + outsets_.right * cw, height_ + outsets_.bottom * ch);
}

void CStandardFrameAppearance::Rebuild() {
  const float W = RoundHalfAwayF(width_), H = RoundHalfAwayF(height_);
  const float cw = CornerHalfWidth(), ch = CornerHalfHeight();
  // Emptied before the checks below, so a part with no picture or no room ends up without quads
  // instead of keeping old ones.
  centre_.Clear();
  sides_.Clear();
  edges_.Clear();
  corners_.Clear();
  if (const UiImage& image = centre_.image) {
    const float l = -outsets_.left * cw, t = -outsets_.top * ch;
    const float r = W + outsets_.right * cw, b = H + outsets_.bottom * ch;
    if (r - l > 0.0f && b - t > 0.0f) {
      // Texture coordinates run past the picture's extent to repeat it: a span of 300 over a
      // 100-pixel picture at scale 1 ends at three times the extent.
      centre_.AddQuad(AlignPixel(l), AlignPixel(t), AlignPixel(r), AlignPixel(b), 0.0f, 0.0f,
                      (r - l) / (Width(image) * scale_) * UExtent(image),
                      (b - t) / (Height(image) * scale_) * VExtent(image));
    }
  }
  if (const UiImage& image = sides_.image; image != nullptr && H > 0.0f) {
    const float strip = Width(image) * scale_ / 2.0f;
    const float top = 0.5f, bottom = AlignPixel(H);
    // The left strip shows the left half of the picture and the right strip the right half, while
    // v grows with the height so the pattern repeats instead of stretching.
    const float u = UExtent(image), v = H / (Height(image) * scale_) * VExtent(image);
    sides_.AddQuad(AlignPixel(-strip), top, AlignPixel(0.0f), bottom, 0.0f, 0.0f, u / 2, v);
    sides_.AddQuad(AlignPixel(W), top, AlignPixel(W + strip), bottom, u / 2, 0.0f, u, v);
  }
  if (const UiImage& image = edges_.image; image != nullptr && W > 0.0f) {
    const float strip = Height(image) * scale_ / 2.0f;
    const float left = 0.5f, right = AlignPixel(W);
    // The same with the axes exchanged: the halves are upper and lower, and u repeats along the
    // width.
    const float u = W / (Width(image) * scale_) * UExtent(image), v = VExtent(image);
    edges_.AddQuad(left, AlignPixel(-strip), right, AlignPixel(0.0f), 0.0f, 0.0f, u, v / 2);
    edges_.AddQuad(left, AlignPixel(H), right, AlignPixel(H + strip), 0.0f, v / 2, u, v);
  }
  if (const UiImage& image = corners_.image) {
    const float u = UExtent(image), v = VExtent(image);
    // Neighbouring entries of us and vs bound one quarter of the picture, so column 1 spans u / 2
    // to u. The right and bottom corners start at W and H, just outside the inner rectangle.
    const float lefts[2] = {-cw, W}, us[3] = {0.0f, u / 2, u};
    const float tops[2] = {-ch, H}, vs[3] = {0.0f, v / 2, v};
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 2; ++column) {
        const float l = lefts[column], t = tops[row];
        corners_.AddQuad(AlignPixel(l), AlignPixel(t), AlignPixel(l + cw), AlignPixel(t + ch),
                         us[column], vs[row], us[column + 1], vs[row + 1]);
      }
    }
  }
}

void CStandardFrameAppearance::Draw(AppearanceDrawParams& params) {
  // The repeating coordinates from Rebuild need wrap addressing; clamping would smear the last
  // texels instead.
  const orvane::graphic::sampler_state_guard_t addressU(0, D3DSAMP_ADDRESSU,
                                                        DeviceValue(D3DTADDRESS_WRAP));
  const orvane::graphic::sampler_state_guard_t addressV(0, D3DSAMP_ADDRESSV,
                                                        DeviceValue(D3DTADDRESS_WRAP));
  AppearanceDrawParams faded = params;
  faded.cached = nullptr;
  // Only the copy is faded, so the caller's value stays as it was: 0.5 passed in and 0.5 here draw
  // at 0.25.
  if (opacity_ != 1.0f) faded.opacity *= opacity_;
  centre_.Draw(faded);
  // The product decides, so scale 2 under a params scale of 0.5 counts as unscaled and is sampled
  // by point. The centre is already drawn by now and does not get this filter.
  const bool unscaled = scale_ * params.scale == 1.0f;
  const FilterGuard filter(DeviceValue(unscaled ? D3DTEXF_POINT : D3DTEXF_LINEAR));
  sides_.Draw(faded);
  edges_.Draw(faded);
  corners_.Draw(faded);
}

}  // namespace menu2
