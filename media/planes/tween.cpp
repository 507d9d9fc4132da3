// The named easing curves. Each is computed in double precision and converted to float at the
// end; the multipliers are the single-precision values of pi/2 .. 4 pi, used as doubles.
#include "media/planes/tween.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "media/device/d3d_application.h"

namespace {

constexpr double kHalfPi = 1.5707963705062866;
constexpr double kPi = 3.1415927410125732;
constexpr double kTwoPi = 6.2831854820251465;
constexpr double kThreePi = 9.42477798461914;
constexpr double kFourPi = 12.566370964050293;

// `t_rlerp`: 0 at both ends, 1 in the middle, held as a float like the curve's own value.
double RiseAndFall(double t) {
  const double nearest = t < 1.0 - t ? t : 1.0 - t;
  return static_cast<float>(2.0 * nearest);
}

}  // namespace

float t_none(double t) { return static_cast<float>(t); }
float t_lerp(double t) { return static_cast<float>(t); }
float t_sin(double t) { return static_cast<float>(std::sin(t * kHalfPi)); }
float t_cos(double t) { return static_cast<float>((std::cos((1.0 - t) * kPi) + 1.0) * 0.5); }
float t_sqrt(double t) { return static_cast<float>(std::sqrt(t)); }
float t_sqrt2(double t) { return static_cast<float>(std::sqrt(std::sqrt(t))); }
float t_sqrt3(double t) { return static_cast<float>(std::sqrt(std::sqrt(std::sqrt(t)))); }
float t_sqrt4(double t) {
  return static_cast<float>(std::sqrt(std::sqrt(std::sqrt(std::sqrt(t)))));
}
// The first power of the family: t itself, the value the scripts' own curve of this name has.
float t_pow(double t) { return static_cast<float>(t); }
float t_pow2(double t) { return static_cast<float>(t * t); }
float t_pow3(double t) { return static_cast<float>(t * (t * t)); }
float t_pow4(double t) { return static_cast<float>((t * t) * (t * t)); }

float t_rlerp(double t) { return static_cast<float>(RiseAndFall(t)); }
float t_rsin(double t) { return static_cast<float>(std::sin(t * kPi)); }
float t_rcos(double t) { return static_cast<float>((std::cos((2.0 * t - 1.0) * kPi) + 1.0) * 0.5); }
float t_rsqrt(double t) { return static_cast<float>(std::sqrt(RiseAndFall(t))); }
float t_rsqrt2(double t) { return static_cast<float>(std::sqrt(std::sqrt(RiseAndFall(t)))); }
float t_rsqrt3(double t) {
  return static_cast<float>(std::sqrt(std::sqrt(std::sqrt(RiseAndFall(t)))));
}
float t_rsqrt4(double t) {
  return static_cast<float>(std::sqrt(std::sqrt(std::sqrt(std::sqrt(RiseAndFall(t))))));
}
// As `t_pow`: the first power of the rising-and-falling family, u itself.
float t_rpow(double t) { return static_cast<float>(RiseAndFall(t)); }
float t_rpow2(double t) {
  const double u = RiseAndFall(t);
  return static_cast<float>(u * u);
}
float t_rpow3(double t) {
  const double u = RiseAndFall(t);
  return static_cast<float>(u * (u * u));
}
float t_rpow4(double t) {
  const double u = RiseAndFall(t);
  return static_cast<float>((u * u) * (u * u));
}

float t_pi(double t) { return static_cast<float>(std::fabs(std::sin(t * kPi))); }
float t_pi2(double t) { return static_cast<float>(std::fabs(std::sin(t * kTwoPi))); }
float t_pi3(double t) { return static_cast<float>(std::fabs(std::sin(t * kThreePi))); }
float t_pi4(double t) { return static_cast<float>(std::fabs(std::sin(t * kFourPi))); }

const TweenCurve TweenCurves[TweenCurveCount] = {
    {"t_none", t_none},     {"t_lerp", t_lerp},     {"t_sin", t_sin},       {"t_cos", t_cos},
    {"t_sqrt", t_sqrt},     {"t_sqrt2", t_sqrt2},   {"t_sqrt3", t_sqrt3},   {"t_sqrt4", t_sqrt4},
    {"t_pow", t_pow},       {"t_pow2", t_pow2},     {"t_pow3", t_pow3},     {"t_pow4", t_pow4},
    {"t_rlerp", t_rlerp},   {"t_rsin", t_rsin},     {"t_rcos", t_rcos},     {"t_rsqrt", t_rsqrt},
    {"t_rsqrt2", t_rsqrt2}, {"t_rsqrt3", t_rsqrt3}, {"t_rsqrt4", t_rsqrt4}, {"t_rpow", t_rpow},
    {"t_rpow2", t_rpow2},   {"t_rpow3", t_rpow3},   {"t_rpow4", t_rpow4},   {"t_pi", t_pi},
    {"t_pi2", t_pi2},       {"t_pi3", t_pi3},       {"t_pi4", t_pi4},
};

TweenCurveFn find_tween_curve(const char* name) {
  if (name == nullptr) return nullptr;
  for (const TweenCurve& row : TweenCurves)
    if (std::strcmp(row.name, name) == 0) return row.curve;
  return nullptr;
}

// Vector functions of the 3D code.

namespace {

constexpr float kParallel = 0.000001f;

// A dot product of single-precision values, summed in double and stored as a float.
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return static_cast<float>(static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                            static_cast<double>(a.z) * b.z);
}

D3DXVECTOR3 Along(const D3DXVECTOR3& start, const D3DXVECTOR3& step, float amount) {
  return D3DXVECTOR3(static_cast<float>(start.x + static_cast<double>(amount) * step.x),
                     static_cast<float>(start.y + static_cast<double>(amount) * step.y),
                     static_cast<float>(start.z + static_cast<double>(amount) * step.z));
}

}  // namespace

D3DXVECTOR3* GetRotationAxisAngle(D3DXVECTOR3* axis, const D3DXVECTOR3* a, float* angle,
                                  const D3DXVECTOR3* b) {
  D3DXVec3Cross(axis, a, b);
  const float length = D3DXVec3Length(axis);
  if (length < kParallel) {
    *axis = D3DXVECTOR3(a->z, 0, -a->x);
    if (D3DXVec3Length(axis) < kParallel) *axis = D3DXVECTOR3(-a->y, a->x, 0);
    *angle = 0;
  } else {
    *angle = static_cast<float>(std::asin(static_cast<double>(length)));
  }
  if (D3DXVec3Dot(a, b) < 0) *angle = static_cast<float>(kPi - *angle);
  return axis;
}

D3DXMATRIX* MatrixRotationFromTo(D3DXMATRIX* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b,
                                 const D3DXVECTOR3* up, const D3DXVECTOR3* wantedUp) {
  D3DXVECTOR3 axis;
  float angle = 0;
  // The angle is an output of the axis search, so the search runs before the angle is read.
  D3DXMATRIX first;
  GetRotationAxisAngle(&axis, a, &angle, b);
  D3DXMatrixRotationAxis(&first, &axis, angle);
  D3DXVECTOR3 turnedUp;
  D3DXVec3TransformNormal(&turnedUp, up, &first);
  D3DXMATRIX second;
  GetRotationAxisAngle(&axis, &turnedUp, &angle, wantedUp);
  D3DXMatrixRotationAxis(&second, &axis, angle);
  return D3DXMatrixMultiply(out, &first, &second);
}

D3DXVECTOR3* PerpendicularVector(const D3DXVECTOR3* v, D3DXVECTOR3* out, const D3DXVECTOR3* n) {
  D3DXVECTOR3 w = *v - *n * D3DXVec3Dot(v, n);
  if (D3DXVec3Length(&w) < kParallel) {
    w = D3DXVECTOR3(0, 1, 0) - *n * n->y;
    if (D3DXVec3Length(&w) < kParallel) w = D3DXVECTOR3(0, 0, 1) - *n * n->z;
  }
  *out = w * (1.0f / D3DXVec3Length(&w));
  return out;
}

bool ScreenToWorldRay(const RECT* rect, float x, float y, D3DXVECTOR3* origin,
                      D3DXVECTOR3* direction) {
  const D3DApplication* app = TheD3DApplication;
  if (app == nullptr) return false;
  const D3DPRESENT_PARAMETERS& buffer = app->presentParameters;
  const RECT area = rect != nullptr ? *rect
                                    : RECT{0, 0, static_cast<LONG>(buffer.BackBufferWidth),
                                           static_cast<LONG>(buffer.BackBufferHeight)};
  const int32_t width = area.right - area.left;
  const int32_t height = area.bottom - area.top;
  // An empty area or a flat camera has no ray: refused rather than dividing by zero.
  if (width == 0 || height == 0) return false;
  const float vx = (2.0f * x / width - 1.0f) / app->projection._11;
  const float vy = -(2.0f * y / height - 1.0f) / app->projection._22;
  const D3DXMATRIX worldView = app->world * app->view;
  D3DXMATRIX m;
  if (D3DXMatrixInverse(&m, nullptr, &worldView) == nullptr) return false;
  *direction = D3DXVECTOR3(vx * m._11 + vy * m._21 + m._31, vx * m._12 + vy * m._22 + m._32,
                           vx * m._13 + vy * m._23 + m._33);
  *origin = D3DXVECTOR3(m._41, m._42, m._43);
  return true;
}

bool ClosestPointsOfLines(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* q0,
                          const D3DXVECTOR3* q1, D3DXVECTOR3* onA, D3DXVECTOR3* onB, float* s,
                          float* t) {
  const D3DXVECTOR3 d1 = *p1 - *p0;
  const D3DXVECTOR3 d2 = *q1 - *q0;
  const D3DXVECTOR3 r = *q0 - *p0;
  const float a = Dot(d1, d1);
  const float e = Dot(d2, d2);
  const float f = Dot(d1, d2);
  const float g = static_cast<float>(static_cast<double>(a) * e - static_cast<double>(f) * f);
  const float o = Dot(r, d1);
  const float l = Dot(r, d2);
  const bool crossing = std::fabs(g) > std::numeric_limits<float>::min();
  if (crossing) {
    *t = static_cast<float>((static_cast<double>(f) * o - static_cast<double>(a) * l) / g);
    *s = static_cast<float>((static_cast<double>(e) * o - static_cast<double>(f) * l) / g);
  } else {
    // Parallel: Q0's foot on A and P0's foot on B (from Q0, P0 lies back along -r). A line given
    // by one point twice has no direction to move along and keeps its start.
    *t = e > 0 ? static_cast<float>(-static_cast<double>(l) / e) : 0.0f;
    *s = a > 0 ? static_cast<float>(static_cast<double>(o) / a) : 0.0f;
  }
  *onB = Along(*q0, d2, *t);
  *onA = Along(*p0, d1, *s);
  return crossing;
}
