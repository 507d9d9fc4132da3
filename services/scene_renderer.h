// What the media layer, the script host and the scenario call of the scene renderer: loading,
// drawing and advancing a model on the mesh layer, the scene manager's particles and camera, and the
// effect tasks.
#pragma once

#include <cstdint>

#include "platform/win32/error_text.h"

class CModel;

// The view state effects are drawn with, captured before they advance or draw; whoever captured it
// clears `valid` afterwards.
struct EffectView {
  bool valid = false;
  bool fogEnable = false;
  uint32_t fogColor = 0;
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
  float fogDensity = 0.0f;
  float halfWidth = 0.0f;  // the viewport's half size and its reciprocals
  float halfHeight = 0.0f;
  float inverseHalfWidth = 0.0f;
  float inverseHalfHeight = 0.0f;
  float right[3] = {};  // the camera basis
  float up[3] = {};
  float forward[3] = {};
};

struct scene_renderer_services {
  // Releases the model's previous object, then shares, duplicates (when `privateCopy` is set or
  // the object is animated) or loads the .x file, and attaches its bounds; E_FAIL when nothing
  // could be loaded.
  HRESULT (*LoadModel)(CModel* model, const char* path, void* context, bool privateCopy);
  void (*DrawModelMeshes)(CModel* model);
  void (*AdvanceModel)(CModel* model, double step);
  // Creates the scene manager on demand and starts (true) or stops it.
  void (*ExecSceneManager)(bool run);
  // Deletes the scene manager and forgets it; whether there was one.
  bool (*ReleaseSceneManager)();
  void (*SetSceneInfo)(double a, double b, double c, double d, const char* texture);
  void (*SetSceneArea)(double x, double y, double z);
  // Direction in degrees and distance.
  void (*SetSceneCamera)(double a, double b, double c, double d);
  // The scene camera's field of view in radians.
  void (*SetSceneFov)(float radians);

  // Captures the view state into the record and marks it valid.
  void (*CaptureEffectView)(EffectView& view);
  // Advances the camera key track and every effect whose group mask meets `pauseMask` by `step`
  // seconds; the renderer's own pause mask is back in force afterwards.
  void (*UpdateEffects)(double step, uint32_t pauseMask);
  // Draws one effect layer for the effects whose group mask meets `drawMask`.
  void (*DrawEffects)(int32_t layer, uint32_t drawMask);
  // Deletes every effect and the effects' shared resources.
  void (*ClearAllEffects)();
};

// The one table; interim bodies until the scene renderer installs its own.
scene_renderer_services& SceneRendererServices();
