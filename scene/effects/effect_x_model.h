// `EffectXModel`: the one .x model an effect loads itself ("effect\obj033"), with its bounds and a
// material alpha set over the whole model.
#pragma once

#include "media/planes/tween.h"
#include "platform/d3dx/d3dx_math.h"

class CFieldMap;

class EffectXModel {
 public:
  EffectXModel() = default;
  ~EffectXModel() { Release(); }
  EffectXModel(const EffectXModel&) = delete;
  EffectXModel& operator=(const EffectXModel&) = delete;

  // Loads the model with its material extension and measures its bounds; false, with no model,
  // when it does not load.
  bool Load();
  // Material alpha 0..1 of every mesh of the model; nothing when it already has it.
  void SetAlpha(float alpha);
  void Release();

  CFieldMap* model = nullptr;
  D3DXVECTOR3 boundsMin{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
  D3DXVECTOR3 boundsMax{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
  float alpha[2] = {1, 1};
  TweenCurveFn curve = nullptr;

 private:
  void ApplyAlpha(float a);
};
