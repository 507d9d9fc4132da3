// The menus' scroll arrows: `menu2::CStandardButtonAppearance` shows one arrow cut from "frame4"
// (up, down) or "frame5" (left, right) in three looks: at rest, pressed (moved right and down) and
// raised (moved left and up).
#pragma once

#include <array>
#include <cstdint>

#include "menu2/appearance.h"

namespace menu2 {

class CButtonAppearance : public CAppearance {
 public:
  virtual FloatRect GetRect(AppearanceDrawParams& params) = 0;
  // 1 inside, left and top inclusive.
  virtual int32_t HitTest(float x, float y, AppearanceDrawParams& params) = 0;
};

class CStandardButtonAppearance : public CButtonAppearance {
 public:
  // 0 up, 1 left, 2 down, 3 right.
  explicit CStandardButtonAppearance(int32_t direction);

  void Rebuild() override;
  void Draw(AppearanceDrawParams& params) override;
  FloatRect GetRect(AppearanceDrawParams& params) override;
  int32_t HitTest(float x, float y, AppearanceDrawParams& params) override;
  void SetState(int32_t state) { Set(state_, state); }
  int32_t state() const { return state_; }
  const CImageAppearance& look(int32_t state) const { return looks_[state]; }

 private:
  int32_t state_ = 0;
  std::array<CImageAppearance, 3> looks_;
};

}  // namespace menu2
