// What the media layer, the script host and the scenario call of the scene renderer: loading,
// drawing and advancing a model on the mesh layer, the scene manager's particles and camera, and the
// effect tasks.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_math.h"
#include "platform/win32/error_text.h"

class CModel;

class D3DTexture;

// The device's fog states as effects read them.
struct EffectFog {
  int32_t on = 0;
  int32_t modeState = 0;  // the render state the mode was read from
  int32_t mode = D3DFOG_NONE;
  float startOrDensity = 0;  // LINEAR: start; EXP and EXP2: density
  float end = 0;             // LINEAR only
  D3DCOLOR colour = 0;
};

// The renderer's one record of the view effects are drawn with: captured before effects advance or
// draw, and its capture flag cleared once they are done.
struct EffectView {
  uint8_t captured = 0;
  EffectFog fog;
  float yaw = 0, pitch = 0, roll = 0;  // radians; roll stays 0
  D3DXVECTOR3 forward{0, 0, 0};        // unit vector from the eye to the look-at point
  D3DXVECTOR3 right{0, 0, 0};          // up x forward
  float distance = 0;                  // eye to look-at point
  D3DXMATRIX viewProjection;
  float pixelScale = 0;  // pixels of one world unit at view depth 1
  float halfWidth = 0, halfHeight = 0;
  float offsetX = 0, offsetY = 0;     // viewport x / half width + 1, y / half height + 1
  D3DTexture* heldTexture = nullptr;  // one count held; released when every effect is cleared
};

// An effect task as its holders keep it: the table index and the serial the table stamped when it
// registered the task; a task whose serial differs is gone, whatever now stands at the index.
struct effect_handle_t {
  int32_t index = 0;
  uint32_t serial = 0;
  bool operator==(const effect_handle_t&) const = default;
};

struct scene_renderer_services {
  // Releases the model's previous object, then shares, duplicates (when `privateCopy` is set or
  // the object is animated) or loads the .x file, and attaches its bounds; E_FAIL when nothing
  // could be loaded.
  HRESULT (*LoadModel)(CModel* model, const char* path, void* context, bool privateCopy);
  void (*DrawModelMeshes)(CModel* model);
  void (*AdvanceModel)(CModel* model, double step);
  // Creates the scene manager on demand and starts it either way; true also fills the sky first.
  void (*ExecSceneManager)(bool prewarm);
  // Deletes the scene manager and forgets it; whether there was one.
  bool (*ReleaseSceneManager)();
  // Particle kind, speed, size, spawn rate and texture name (empty or "*...": the kind's own).
  void (*SetSceneInfo)(double kind, double speed, double size, double rate, const char* texture);
  // Only sets the spawn box: x and z half extents x, y half extent y, floor offset z.
  void (*SetSceneArea)(double x, double y, double z);
  // Yaw, pitch and roll in degrees, and the seconds the turn to them takes.
  void (*SetSceneCamera)(double yaw, double pitch, double roll, double duration);
  // The scene camera's field of view in radians.
  void (*SetSceneFov)(float radians);

  // Captures the view state into the renderer's effect view and sets its capture flag.
  void (*CaptureEffectView)();
  // Clears the capture flag once the captured view has served its effects.
  void (*ClearEffectViewCapture)();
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
