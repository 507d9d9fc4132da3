// Curves of the skill effects.
#include "efEffect/effect_curves.h"

#include <cmath>
#include <numbers>

#include "core/random.h"

// Maps the elapsed fraction of a life to a tween value; the last two functions take a fresh value
// from the shared generator on each call, so they do not repeat for the same input.
float CrystalGrowCurve(double x) {
  return x < 0.15 ? static_cast<float>(std::sqrt(x / 0.15)) : 1.0f;
}

float HitSparkCurve(double x) {
  if (x < 0.6) return CrystalGrowCurve(x);
  // Falls from 1 at x = 0.6: x = 0.8 gives 0.5.
  return static_cast<float>(1 - (x - 0.6) / 0.4);
}

float PulseCurve10(double x) {
  return static_cast<float>(std::fabs(std::sin(10 * std::numbers::pi * x)));
}

float QuickEnvelopeCurve(double x) {
  if (x < 0.05) return static_cast<float>(x / 0.05);
  if (x > 0.9) return static_cast<float>((1 - x) / 0.1);
  return 1;
}

float RandomStepCurve(double) { return (NextRandom() & 1) == 0 ? 1.0f : 0.0f; }

float FlickerAlpha(double x) { return (NextRandom() & 1) != 0 ? 0.0f : static_cast<float>(x); }
