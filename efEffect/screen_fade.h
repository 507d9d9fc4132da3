// `efEffect::CScreenFade`: the whole screen coloured for a moment (a white flash for a blast, a
// darkening for a curse), its alpha rising, holding and falling, blended normally, additively or
// as a darkening.
#pragma once

#include <cstdint>

#include "scene/effects/effect.h"
#include "scene/effects/motion_evaluators.h"

namespace efEffect {

// Blend modes of a screen fade; any other value blends normally.
inline constexpr int32_t kFadeAdditive = 3;
inline constexpr int32_t kFadeDarken = 4;

class CScreenFade : public CEffect {
 public:
  // On layer 6.
  CScreenFade(uint32_t colour, int32_t blendMode, double life);

  // Alive while the life is greater than the local time.
  bool Update(double step) override;
  bool Draw() override;
  // The colour drawn now: its alpha scaled by the alpha track, and for a darkening its red, green
  // and blue scaled by that alpha.
  uint32_t DrawColour() const;

  double life;
  uint32_t colour;
  uint32_t alpha;
  int32_t blendMode;
  MotionEvaluator alphaTrack = kNoMotion;
};

}  // namespace efEffect

// A fade of `life` seconds whose alpha rises linearly until the fraction `fadeInEnd` of its life,
// holds, and falls linearly to 0 from `fadeOutStart`.
efEffect::CScreenFade* CreateScreenFlash(uint32_t colour, int32_t blendMode, double life,
                                         double fadeInEnd, double fadeOutStart);
