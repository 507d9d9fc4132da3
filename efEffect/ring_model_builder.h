// The one way skill effects make procedural ring and band models: the start record, the shape
// (a ring of two rows or a band of the unit sphere), texture and UV rectangle, row colours and
// first- and last-row alpha, orientation flags and the tracks, made as one effect-model task.
// A model whose geometry cannot be built is deleted and nothing is made.
#pragma once

#include <cstdint>

#include "media/planes/tween.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect_model.h"

class RingModelBuilder {
 public:
  RingModelBuilder(int32_t layer, double life);

  // The start record.
  RingModelBuilder& at(const D3DXVECTOR3& point);
  RingModelBuilder& scale(float x, float y, float z);
  RingModelBuilder& angle(float radians);
  RingModelBuilder& row_colours(uint32_t first, uint32_t last);
  RingModelBuilder& uv(float u0, float v0, float u1, float v1);

  // The shape: a ring with its top row at the inner radius and its bottom row at the outer one, or
  // a band of the unit sphere between two polar angles.
  RingModelBuilder& ring(uint32_t segments, float innerRadius, float outerRadius);
  RingModelBuilder& band(uint32_t segments, uint32_t rows, float firstPolar, float lastPolar);

  RingModelBuilder& texture(const char* name);
  // Vertex colours from the first row's colour to the last's through the curve.
  RingModelBuilder& fade_colour_rows(TweenCurveFn curve);
  // Vertex alpha from `first` at the first row to `last` at the last through the curve.
  RingModelBuilder& fade_alpha_rows(int32_t first, int32_t last, TweenCurveFn curve);
  RingModelBuilder& axis(const D3DXVECTOR3& axis, bool alignToAxis);
  RingModelBuilder& face_camera();
  RingModelBuilder& cull_back_faces();
  RingModelBuilder& depth_test(bool on);

  // Tracks over the fraction of the life.
  RingModelBuilder& scale_to(float x, float y, float z, TweenCurveFn curve);
  RingModelBuilder& move_to(const D3DXVECTOR3& point, TweenCurveFn curve);
  RingModelBuilder& turn_to(float radians, TweenCurveFn curve);
  // angle + rate x curve(seconds).
  RingModelBuilder& spin(float rate, TweenCurveFn curve);
  RingModelBuilder& uv_to(float u0, float v0, float u1, float v1, TweenCurveFn curve);
  // uvRect + rate x curve(seconds).
  RingModelBuilder& scroll_uv(float du0, float dv0, float du1, float dv1, TweenCurveFn curve);
  // The factor on both rows' alpha: up until fade-in, held, down to 0 after fade-out.
  RingModelBuilder& fade(float fadeIn, float fadeOut, TweenCurveFn curve = t_lerp);

  // The made model, null when its geometry could not be built.
  CEffectModel* spawn() const;

 private:
  enum class Shape { kRing, kBand };

  bool Build(C3DModel& model) const;
  bool Paint(C3DModel& model) const;

  int32_t layer_;
  double life_;
  EffectModelSpawn spawn_;
  Shape shape_ = Shape::kRing;
  uint32_t segments_ = 32;
  uint32_t rows_ = 1;
  float first_ = 0.5f, last_ = 1.0f;  // radii of a ring, polar angles of a band
  const char* texture_ = nullptr;
  TweenCurveFn colourCurve_ = nullptr;  // set: colours faded row by row
  TweenCurveFn alphaCurve_ = nullptr;   // set: alpha faded row by row
  int32_t firstAlpha_ = 255, lastAlpha_ = 255;
  D3DXVECTOR3 axis_{0, 1, 0};
  uint8_t alignToAxis_ = 0;
  uint8_t faceCamera_ = 0;
  uint8_t cullBackFaces_ = 0;
  uint8_t zTest_ = 1;
  MotionEvaluator positionTrack_ = kNoMotion;
  MotionEvaluator scaleTrack_ = kNoMotion;
  MotionEvaluator angleTrack_ = kNoMotion;
  MotionEvaluator uvTrack_ = kNoMotion;
  MotionEvaluator alphaFactorTrack_ = kNoMotion;
};
