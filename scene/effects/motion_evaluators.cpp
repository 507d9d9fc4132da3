// The motion evaluators.
#include "scene/effects/motion_evaluators.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kMotionEvaluatorsPi = std::numbers::pi;

// Without a curve the double is only narrowed to float. Callers pass either a lifetime fraction or
// plain seconds, so a curve has to suit the evaluator it is used with.
float Curve(const MotionArgument& a, double x) {
  return a.curve != nullptr ? a.curve(x) : static_cast<float>(x);
}

// The fraction of the lifetime; a lifetime of 0 counts as over.
double Fraction(double t, double T) { return T > 0 ? t / T : 1.0; }

template <int N>
void Lerp(float* c, const float* s, const float* target, float k) {
  // The factor k is not clamped, so a curve that goes above 1 overshoots the target.
  for (int i = 0; i < N; ++i) c[i] = s[i] + k * (target[i] - s[i]);
}

template <int N>
void Drift(float* c, const float* s, const float* rate, float k) {
  for (int i = 0; i < N; ++i) c[i] = s[i] + rate[i] * k;
}

}  // namespace

// Leaves `c` untouched, so the property keeps whatever value it last had.
bool NoMotion(float*, const float*, double, double, const MotionArgument&, const float*,
              const float*) {
  return true;
}

bool LerpFloat(float* c, const float* s, double t, double T, const MotionArgument& a,
               const float* d1, const float*) {
  // Start 2 and target 10 at 1 of 4 seconds, without a curve: k = 0.25 and the value is 4.
  Lerp<1>(c, s, d1, Curve(a, Fraction(t, T)));
  return true;
}

bool DriftFloat(float* c, const float* s, double t, double, const MotionArgument& a,
                const float* d1, const float*) {
  // Takes seconds, not the lifetime fraction, so the change has no end point: start 1 and rate 3
  // give 7 after 2 seconds.
  Drift<1>(c, s, d1, Curve(a, t));
  return true;
}

bool EnvelopeFloat(float* c, const float* s, double t, double T, const MotionArgument& a,
                   const float* d1, const float* d2) {
  const double u = Fraction(t, T);
  double f = 1;
  // The strict comparison means that data 1 of 0 never divides. With data 0.2 and 0.7, f is 0.5 at
  // u = 0.1, 1 at u = 0.5 and 0.5 at u = 0.85.
  if (d1[0] > u)
    f = u / d1[0];
  else if (!(d2[0] > u))
    f = (1 - u) / (1 - d2[0]);
  c[0] = Curve(a, f) * s[0];
  return true;
}

bool LerpVec2(float* c, const float* s, double t, double T, const MotionArgument& a,
              const float* d1, const float*) {
  Lerp<2>(c, s, d1, Curve(a, Fraction(t, T)));
  return true;
}

bool LerpVec3(float* c, const float* s, double t, double T, const MotionArgument& a,
              const float* d1, const float*) {
  Lerp<3>(c, s, d1, Curve(a, Fraction(t, T)));
  return true;
}

bool LerpVec4(float* c, const float* s, double t, double T, const MotionArgument& a,
              const float* d1, const float*) {
  Lerp<4>(c, s, d1, Curve(a, Fraction(t, T)));
  return true;
}

bool DriftVec3(float* c, const float* s, double t, double, const MotionArgument& a, const float* d1,
               const float*) {
  Drift<3>(c, s, d1, Curve(a, t));
  return true;
}

bool DriftVec4(float* c, const float* s, double t, double, const MotionArgument& a, const float* d1,
               const float*) {
  Drift<4>(c, s, d1, Curve(a, t));
  return true;
}

bool BallisticVec3(float* c, const float* s, double t, double, const MotionArgument& a,
                   const float* d1, const float* d2) {
  const float k = Curve(a, t);
  // Without a curve, a speed of 10 and an acceleration of -10 give an offset of 5 after 1 second
  // and 0 after 2.
  for (int i = 0; i < 3; ++i) c[i] = s[i] + d1[i] * k + d2[i] * k * k / 2;
  return true;
}

bool HopVec3(float* c, const float* s, double t, double T, const MotionArgument& a, const float* d1,
             const float*) {
  const double e = Curve(a, Fraction(t, T));
  if (e < 0.5) {
    const double g = 2 * e;
    // `Drift` writes all three components, so y must be set after it. The sine is 0 at both ends
    // of a hop, so y leaves from the start height and lands on it again; d1[1] is only a height.
    Drift<3>(c, s, d1, static_cast<float>(0.7 * g));
    c[1] = static_cast<float>(s[1] + std::sin(kMotionEvaluatorsPi * g) * d1[1]);
  } else {
    const double g = 2 * (e - 0.5);
    // Takes over at 0.7, where the first hop ended, so x and z do not jump. At e = 0.75, g is 0.5:
    // 85 % of the offset is covered, at half of d1[1] in height.
    Drift<3>(c, s, d1, static_cast<float>(0.7 + 0.3 * g));
    c[1] = static_cast<float>(s[1] + std::sin(kMotionEvaluatorsPi * g) * d1[1] * 0.5);
  }
  return true;
}

bool ArcVec3(float* c, const float* s, double t, double T, const MotionArgument&, const float* d1,
             const float*) {
  const double u = Fraction(t, T);
  Lerp<3>(c, s, d1, static_cast<float>(u));
  // Added on top of the straight line. From y = 0 to y = 4, the midpoint is 2 + 4 * 1.5 = 8; equal
  // heights give no arch at all.
  c[1] += static_cast<float>(std::abs(std::sin(kMotionEvaluatorsPi * u)) * std::abs(d1[1] - s[1]) *
                             1.5);
  return true;
}

bool BounceVec3(float* c, const float* s, double t, double T, const MotionArgument&,
                const float* d1, const float*) {
  const double u = Fraction(t, T);
  Lerp<3>(c, s, d1, static_cast<float>(u));
  // Replaces the y of the line: it equals d1[1] at half the lifetime and is back at the start
  // height at the end, while x and z arrive at data 1.
  c[1] = static_cast<float>(s[1] + (d1[1] - s[1]) * std::abs(std::sin(kMotionEvaluatorsPi * u)));
  return true;
}

bool SwingVec3(float* c, const float* s, double t, double T, const MotionArgument& a,
               const float* d1, const float* d2) {
  const double u = Fraction(t, T);
  double w = 0;
  if (u < 0.15) {
    // The square root starts fast and slows toward the way point: a quarter of this leg's time
    // covers half the way.
    Lerp<3>(c, s, d1, static_cast<float>(std::sqrt(u / 0.15)));
    w = 0.15 * T;
  } else if (u < 0.6) {
    // The power 1.5 starts slowly and speeds up: half of this leg's time covers about 35 % of the
    // way.
    Lerp<3>(c, d1, d2, static_cast<float>(std::pow((u - 0.15) / 0.45, 1.5)));
    w = t;
  } else {
    for (int i = 0; i < 3; ++i) c[i] = d2[i];
    // The wobble's clock runs only in the middle leg. It is held at 0.15 T before and 0.6 T after,
    // the values t has at those borders, so x does not jump there.
    w = 0.6 * T;
  }
  c[0] += static_cast<float>(std::sin((a.phase / 100.0 + w) * 4) * 0.3);
  return true;
}

bool SwingVec2(float* c, const float* s, double t, double T, const MotionArgument&, const float* d1,
               const float* d2) {
  const double u = Fraction(t, T);
  // From 60 % of the lifetime on, the value is the start again, whatever the swing had reached.
  if (u >= 0.6) {
    c[0] = s[0];
    c[1] = s[1];
    return true;
  }
  // The angle rests at d2[0] for the first 15 %, then grows evenly by d2[1] in total: at u = 0.375
  // it is d2[0] + 0.5 * d2[1].
  const double angle = u < 0.15 ? d2[0] : d2[0] + (u - 0.15) / 0.45 * d2[1];
  Lerp<2>(c, s, d1, static_cast<float>(std::abs(std::sin(angle))));
  return true;
}

bool OrbitVec3(float* c, const float* s, double t, double T, const MotionArgument& a,
               const float* d1, const float* d2) {
  float polar[3];
  // The blend runs between the two data blocks, and the start serves only as the centre. Azimuth
  // and elevation 0 with radius 2 give the start plus 2 along x.
  Lerp<3>(polar, d1, d2, Curve(a, Fraction(t, T)));
  const float azimuth = polar[0], elevation = polar[1], radius = polar[2];
  c[0] = s[0] + radius * std::cos(azimuth) * std::cos(elevation);
  c[1] = s[1] + radius * std::sin(elevation);
  c[2] = s[2] + radius * std::sin(azimuth) * std::cos(elevation);
  return true;
}

bool SpiralFallVec3(float* c, const float* s, double t, double T, const MotionArgument& a,
                    const float* d1, const float* d2) {
  float fall[3];
  Lerp<3>(fall, s, d1, Curve(a, Fraction(t, T)));
  // The circling follows plain seconds while the fall follows the curve, so a curve does not
  // change the turning speed.
  const double turn = d2[0] * t;
  const float radius = d2[1], phase = d2[2];
  // At t = 0 the cosine is 1, so the path begins a full radius away from the start, not on it.
  c[0] = fall[0] + radius * std::cos(phase) * static_cast<float>(std::cos(turn));
  c[1] = fall[1] + radius * static_cast<float>(std::sin(turn));
  c[2] = fall[2] + radius * std::sin(phase) * static_cast<float>(std::cos(turn));
  return true;
}

bool TrackPivotSweep(float* c, const float* s, double t, double T, const MotionArgument& a,
                     const float* d1, const float*) {
  const float k = Curve(a, Fraction(t, T));
  // Here the start block holds two angles, not a position, so it needs both floats. Angles 0 to pi
  // with radii 1 to 3 give, at k = 0.5, angle pi / 2 and radius 2: the point (2, 0) up to
  // rounding.
  const float angle = s[0] + k * (s[1] - s[0]);
  const float radius = d1[0] + k * (d1[1] - d1[0]);
  c[0] = radius * std::sin(angle);
  c[1] = -radius * std::cos(angle);
  return true;
}
