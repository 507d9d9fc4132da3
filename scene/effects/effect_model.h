// `CEffectModel`: the effect task that owns one procedural model and animates its position, scale,
// turn, UV rectangle, row colours and alpha through motion evaluators, drawing it with its own
// world and texture transforms, culling, depth test and clip plane.
#pragma once

#include <cstdint>

#include "scene/effects/effect.h"
#include "scene/effects/motion_evaluators.h"
#include "scene/effects/procedural_model.h"

class D3DTexture;

// Where a model starts.
struct EffectModelSpawn {
  float position[3] = {};
  float scale[3] = {1, 1, 1};
  float angle = 0;  // radians
  uint32_t firstRowColor = 0xFFFFFFFF;
  uint32_t lastRowColor = 0xFFFFFFFF;
  float uvRect[4] = {0, 0, 1, 1};  // left u, top v, right u, bottom v
};

// The stage-0 texture transform of a UV rectangle: scaled to its size, moved to its corner (the
// third row, as two-component coordinates take it).
D3DXMATRIX UVTransform(const float* uvRect);

class CEffectModel : public CEffect {
 public:
  // Called on every update once the duration is over; its result keeps the task alive.
  using AfterLife = bool (*)(CEffectModel* task);

  // Layer 1 always goes to the end of the effect table, so that it draws after what came before.
  CEffectModel(const EffectModelSpawn& spawn, double duration, int32_t layer);
  ~CEffectModel() override;

  bool Update(double step) override;
  bool Draw() override;
  // Scale, then the turn (about the axis, or about up then up onto the axis, then toward the
  // camera), then the position.
  D3DXMATRIX* ComputeOrientation(D3DXMATRIX* out) const;

  EffectModelSpawn start;
  double duration = 0;
  C3DModel model;
  D3DTexture* texture = nullptr;  // one count held
  float position[3];
  float scale[3];
  float axis[3] = {0, 1, 0};
  float angle;
  uint32_t firstRowColor;
  uint32_t lastRowColor;
  float uvRect[4];
  TweenCurveFn colorCurve = t_none;
  TweenCurveFn alphaCurve = t_none;
  uint8_t faceCamera = 0;
  uint8_t alignToAxis = 0;
  uint8_t cullBackFaces = 0;
  uint8_t zTest = 1;
  uint8_t clipPlaneOn = 0;
  float clipPlane[4] = {};
  uint32_t addressMode = D3DTADDRESS_WRAP;
  AfterLife afterLife = nullptr;
  uint32_t afterLifeParameter = 0;  // read by the callback
  MotionEvaluator positionTrack = kNoMotion;
  MotionEvaluator scaleTrack = kNoMotion;
  MotionEvaluator angleTrack = kNoMotion;
  MotionEvaluator uvTrack = kNoMotion;
  MotionEvaluator firstRowColorTrack = kNoMotion;
  MotionEvaluator lastRowColorTrack = kNoMotion;
  MotionEvaluator alphaFactorTrack = kNoMotion;

 private:
  void UpdateColors();
  void UpdateAlpha();
};
