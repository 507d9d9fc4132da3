// What the media layer and the script host call of the scene renderer: loading, drawing and
// advancing a model on the mesh layer, and the scene manager's particles and camera.
#pragma once

#include "platform/win32/error_text.h"

class CModel;

struct scene_renderer_services {
  // Releases the model's previous object, then shares, duplicates (when `privateCopy` is set or
  // the object is animated) or loads the .x file, and attaches its bounds; E_FAIL when nothing
  // could be loaded.
  HRESULT (*LoadModel)(CModel* model, const char* path, void* context, bool privateCopy);
  void (*DrawModelMeshes)(CModel* model);
  void (*AdvanceModel)(CModel* model, double step);
  // Creates the scene manager on demand and starts (true) or stops it.
  void (*ExecSceneManager)(bool run);
  void (*SetSceneInfo)(double a, double b, double c, double d, const char* texture);
  void (*SetSceneArea)(double x, double y, double z);
  // Direction in degrees and distance.
  void (*SetSceneCamera)(double a, double b, double c, double d);
};

// The one table; interim bodies until the scene renderer installs its own.
scene_renderer_services& SceneRendererServices();
