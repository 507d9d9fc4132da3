// The title menu's curve table over the shared named curves.
#include "scenario/title_curves.h"

#include <array>
#include <cmath>

namespace {

constexpr double kPi = 3.1415927410125732;  // the single-precision value of pi

float AtEnd(double) { return 1.0f; }
float HalfSine(double t) { return static_cast<float>(std::sin(t * kPi)); }

constexpr std::array<TweenCurveFn, kTitleCurveCount> kTitleCurves = {
    AtEnd,    t_lerp,   t_sin,    t_cos,  t_sqrt,  t_sqrt2,  t_sqrt3, t_sqrt4,
    t_pow,    t_pow2,   t_pow3,   t_pow4, t_rlerp, HalfSine, t_rcos,  t_rsqrt,
    t_rsqrt2, t_rsqrt3, t_rsqrt4, t_rpow, t_rpow2, t_rpow3,  t_rpow4,
};

}  // namespace

TweenCurveFn TitleCurve(int32_t index) { return kTitleCurves[static_cast<size_t>(index)]; }
