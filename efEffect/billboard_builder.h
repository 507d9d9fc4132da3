// The one way skill effects make billboards: a start record, a layer and a life, the texture,
// depth test and delay, and the tracks (grow, move, throw, drift, fade, spin, pulse, recolour),
// written as a short chain of calls and made as a screen-facing quad, a world quad, an after-image
// quad or a sprite-sheet quad. The quad goes to its layer's manager first and is textured and given
// its tracks only once a manager holds it; when none can take it, nothing is made.
#pragma once

#include <cstdint>

#include "media/planes/tween.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/billboard.h"
#include "scene/effects/billboard_after_image.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/billboard_sprite.h"

class BillboardBuilder {
 public:
  BillboardBuilder(int32_t layer, double life);

  // The start record.
  BillboardBuilder& at(const D3DXVECTOR3& point);
  BillboardBuilder& size(float halfWidth, float halfHeight);
  BillboardBuilder& size(float half) { return size(half, half); }
  BillboardBuilder& pivot(float x, float y);
  BillboardBuilder& angle(float radians);
  BillboardBuilder& colour(uint32_t argb);
  BillboardBuilder& uv(float u0, float v0, float u1, float v1);

  // Texture from the effect folder, depth test (on unless switched off), start delay in seconds,
  // group and draw masks.
  BillboardBuilder& texture(const char* name);
  BillboardBuilder& depth_test(bool on);
  BillboardBuilder& delay(double seconds);
  BillboardBuilder& masks(uint32_t group, uint32_t draw);

  // Tracks. Curves map the fraction of the life unless the track says seconds.
  BillboardBuilder& grow_to(float halfWidth, float halfHeight, TweenCurveFn curve);
  BillboardBuilder& move_to(const D3DXVECTOR3& point, TweenCurveFn curve);
  // start + rate x curve(seconds).
  BillboardBuilder& drift(const D3DXVECTOR3& rate, TweenCurveFn curve);
  // start + velocity s + acceleration s^2 / 2 with s = curve(seconds).
  BillboardBuilder& ballistic(const D3DXVECTOR3& velocity, const D3DXVECTOR3& acceleration,
                              TweenCurveFn curve);
  // Two hops over the life: 70 % of the offset at the full height offset.y, the rest at half.
  BillboardBuilder& hop(const D3DXVECTOR3& offset, TweenCurveFn curve);
  BillboardBuilder& pivot_to(float x, float y, TweenCurveFn curve);
  BillboardBuilder& turn_to(float radians, TweenCurveFn curve);
  // angle + rate x curve(seconds).
  BillboardBuilder& spin(float rate, TweenCurveFn curve);
  // Red, green, blue and alpha in 0..1.
  BillboardBuilder& recolour_to(float r, float g, float b, float a, TweenCurveFn curve);
  // Alpha rises by the curve until fade-in, holds, and falls linearly to 0 after fade-out.
  BillboardBuilder& fade(float fadeIn, float fadeOut, TweenCurveFn curve = t_lerp);
  // Alpha from its start toward `alpha` (0..1) through the curve.
  BillboardBuilder& alpha_to(float alpha, TweenCurveFn curve);
  // uvRect + rate x curve(seconds): the texture runs across the quad.
  BillboardBuilder& scroll_uv(float du0, float dv0, float du1, float dv1, TweenCurveFn curve);

  // The made quad, null when no manager could take it.
  CBillboard* spawn() const;
  // A world quad; with no flag it lies in its own plane about the axis.
  CPrimitive* spawn_primitive(const D3DXVECTOR3& axis = {0, 1, 0}, bool alignToAxis = false,
                              bool faceCamera = false) const;
  CBBAfter* spawn_after(double interval, double afterImageLife) const;
  CBBSprite* spawn_sprite(const SpriteSheet& sheet) const;

  const BillboardSpawn& record() const { return spawn_; }

 private:
  // Hands the quad to its manager, then textures it and sets its tracks; null when not taken.
  template <typename Quad>
  Quad* Finish(Quad* quad) const;

  int32_t layer_;
  double life_;
  BillboardSpawn spawn_;
  const char* texture_ = nullptr;
  uint8_t zTest_ = 1;
  double delay_ = 0;
  uint32_t groupMask_ = 0;  // 0: as the engine chose
  uint32_t drawMask_ = 1;
  MotionEvaluator positionTrack_ = kNoMotion;
  MotionEvaluator sizeTrack_ = kNoMotion;
  MotionEvaluator pivotTrack_ = kNoMotion;
  MotionEvaluator angleTrack_ = kNoMotion;
  MotionEvaluator colorTrack_ = kNoMotion;
  MotionEvaluator alphaTrack_ = kNoMotion;
  MotionEvaluator uvTrack_ = kNoMotion;
};
