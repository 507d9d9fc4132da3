// Window frames: `menu2::CFrameAppearance` and the standard nine-slice frame cut from "frame0"
// (the tiled centre), "frame1" (left and right edges), "frame2" (top and bottom edges) and
// "frame3" (the corners). The border lies outside the frame's rectangle.
#pragma once

#include "menu2/appearance.h"

namespace menu2 {

// The rectangle spanned by two local corners after the draw transform.
FloatRect TransformRect(AppearanceDrawParams& params, float l, float t, float r, float b);

class CFrameAppearance : public CAppearance {
 public:
  CFrameAppearance(float width, float height);

  virtual void SetScale(float scale);
  virtual void SetOpacity(float opacity);
  virtual FloatRect GetInnerRect(AppearanceDrawParams& params);
  virtual FloatRect GetOuterRect(AppearanceDrawParams& params) = 0;
  virtual void SetSize(float width, float height);
  float scale() const { return scale_; }

 protected:
  float width_, height_;
  float scale_ = 1.0f;
  float opacity_ = 1.0f;  // multiplies the draw opacity
};

// How far the centre reaches under the border on each side, in border half-sizes.
struct FrameOutsets {
  float left = 1.0f, top = 1.0f, right = 1.0f, bottom = 1.0f;
};

class CStandardFrameAppearance : public CFrameAppearance {
 public:
  CStandardFrameAppearance(float width, float height, const FrameOutsets& outsets);

  FloatRect GetOuterRect(AppearanceDrawParams& params) override;
  void Rebuild() override;
  void Draw(AppearanceDrawParams& params) override;

  // Half the corner image's size at the frame's scale.
  float CornerHalfWidth() const;
  float CornerHalfHeight() const;
  const QuadPiece& centre() const { return centre_; }
  const QuadPiece& sides() const { return sides_; }
  const QuadPiece& edges() const { return edges_; }
  const QuadPiece& corners() const { return corners_; }

 private:
  FrameOutsets outsets_;
  QuadPiece centre_, sides_, edges_, corners_;
};

}  // namespace menu2
