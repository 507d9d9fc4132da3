// The named easing curves that animations map their normalised time through, and the few vector
// functions of the 3D code: rotation between directions, perpendiculars, pick rays, closest points.
#pragma once

#include <cstddef>

#include "platform/d3dx/d3dx_math.h"
#include "platform/win32/types.h"

// A curve maps a normalised time t in [0, 1] to a progress value.
using TweenCurveFn = float (*)(double t);

struct TweenCurve {
  char name[32];  // zero-padded
  TweenCurveFn curve;
};

// The 27 rows "t_none" .. "t_pi4", in the order scripts number them (T_NONE .. T_PI4).
inline constexpr size_t TweenCurveCount = 27;
extern const TweenCurve TweenCurves[TweenCurveCount];

// The curve of the first row whose name equals `name` exactly (case-sensitive); null for an
// unknown name or a null one.
TweenCurveFn find_tween_curve(const char* name);

float t_none(double t);
float t_lerp(double t);
float t_sin(double t);
float t_cos(double t);
float t_sqrt(double t);
float t_sqrt2(double t);
float t_sqrt3(double t);
float t_sqrt4(double t);
float t_pow(double t);
float t_pow2(double t);
float t_pow3(double t);
float t_pow4(double t);
float t_rlerp(double t);
float t_rsin(double t);
float t_rcos(double t);
float t_rsqrt(double t);
float t_rsqrt2(double t);
float t_rsqrt3(double t);
float t_rsqrt4(double t);
float t_rpow(double t);
float t_rpow2(double t);
float t_rpow3(double t);
float t_rpow4(double t);
float t_pi(double t);
float t_pi2(double t);
float t_pi3(double t);
float t_pi4(double t);

// Axis and angle of the rotation that turns direction a into direction b (unit length expected).
// The axis is a x b, not normalised; nearly parallel directions turn by 0 (or, opposite, by a half
// turn) about an axis perpendicular to a.
D3DXVECTOR3* GetRotationAxisAngle(D3DXVECTOR3* axis, const D3DXVECTOR3* a, float* angle,
                                  const D3DXVECTOR3* b);

// The rotation that turns a into b, followed by the one that turns the first's image of `up`
// into `wantedUp`.
D3DXMATRIX* MatrixRotationFromTo(D3DXMATRIX* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b,
                                 const D3DXVECTOR3* up, const D3DXVECTOR3* wantedUp);

// The unit vector of the part of v perpendicular to the unit axis n; when v lies along n, the
// part of the y axis (else of the z axis) perpendicular to n.
D3DXVECTOR3* PerpendicularVector(const D3DXVECTOR3* v, D3DXVECTOR3* out, const D3DXVECTOR3* n);

// The ray through screen point (x, y) of `rect` (the whole back buffer when null), cast through
// the device record's cached world, view and projection: origin and unnormalised direction in the
// space before the world transform. False, leaving both untouched, without a device record, for an
// empty rectangle or when world x view has no inverse.
bool ScreenToWorldRay(const RECT* rect, float x, float y, D3DXVECTOR3* origin,
                      D3DXVECTOR3* direction);

// The closest points of line A (through P0 and P1) and line B (through Q0 and Q1), with their
// parameters along P0->P1 (s) and Q0->Q1 (t). False for parallel lines, whose points are then
// Q0 projected onto A and P0 projected onto B (a line of one point gives that point).
bool ClosestPointsOfLines(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* q0,
                          const D3DXVECTOR3* q1, D3DXVECTOR3* onA, D3DXVECTOR3* onB, float* s,
                          float* t);
