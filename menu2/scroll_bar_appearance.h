// Scroll bars: `menu2::CScrollBarAppearance` keeps the range, position and thumb size and answers
// where the parts are; the standard bar draws its thumb from the upper half of "frame4".
#pragma once

#include <cstdint>

#include "menu2/appearance.h"
#include "menu2/frame_appearance.h"

namespace menu2 {

class CScrollBarAppearance : public CAppearance {
 public:
  // 0 vertical, 1 horizontal.
  CScrollBarAppearance(int32_t orientation, float trackLength);

  void SetDefaultRange();  // 0 to 1000
  void SetThumbRatio(float ratio);
  void SetPosition(int32_t position);
  // The length the owner lays the bar out to.
  void SetTrackLength(float length) { Set(length_, length); }
  float trackLength() const { return length_; }
  float thumbRatio() const { return ratio_; }
  virtual float GetScale();
  virtual FloatRect GetThumbRect(AppearanceDrawParams& params) = 0;
  virtual FloatRect GetBarRect(AppearanceDrawParams& params) = 0;
  virtual FloatRect GetBeforeThumbRect(AppearanceDrawParams& params) = 0;
  virtual FloatRect GetAfterThumbRect(AppearanceDrawParams& params) = 0;
  // 1 inside, left and top inclusive.
  virtual int32_t HitThumb(float x, float y, AppearanceDrawParams& params);
  virtual int32_t HitBar(float x, float y, AppearanceDrawParams& params);
  virtual int32_t HitBeforeThumb(float x, float y, AppearanceDrawParams& params);
  virtual int32_t HitAfterThumb(float x, float y, AppearanceDrawParams& params);

  int32_t position() const { return position_; }

 protected:
  // Where the thumb starts along the track; a range of one value keeps it at the start.
  float ThumbOffset() const;
  float ThumbLength() const { return ratio_ * length_; }

  int32_t orientation_;
  float length_;
  int32_t minimum_ = 0, maximum_ = 100;
  float ratio_ = 0.0f;
  int32_t position_ = 0;
  uint8_t orientationDirty_ = 1;
};

class CStandardScrollBarAppearance : public CScrollBarAppearance {
 public:
  CStandardScrollBarAppearance(int32_t orientation, float trackLength, float originX, float originY,
                               const FrameOutsets& outsets);

  FloatRect GetThumbRect(AppearanceDrawParams& params) override;
  FloatRect GetBarRect(AppearanceDrawParams& params) override;
  FloatRect GetBeforeThumbRect(AppearanceDrawParams& params) override;
  FloatRect GetAfterThumbRect(AppearanceDrawParams& params) override;
  void Rebuild() override;
  void Draw(AppearanceDrawParams& params) override;

  const QuadPiece& thumb() const { return thumb_; }

 private:
  // "frame4"'s size, 16 x 16 without it.
  float ImageWidth() const;
  float ImageHeight() const;
  const D3DXMATRIX& Orientation();
  // A rectangle across the bar (x) and along it (from, to), turned and transformed.
  FloatRect BarSpaceRect(AppearanceDrawParams& params, float from, float to);

  float originX_, originY_;
  FrameOutsets outsets_;
  QuadPiece thumb_;
  D3DXMATRIX turn_;
};

}  // namespace menu2
