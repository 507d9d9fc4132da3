// Capturing the view that effects are stepped and drawn with (fog, camera basis, view-projection,
// viewport terms) into the renderer's one effect view record, before a pass steps or draws effects.
#pragma once

#include "services/scene_renderer.h"

// The renderer's one effect view record, which billboards project with.
extern EffectView g_effectView;

// The fog block, the viewport terms and the camera; sets the capture flag. True.
bool CaptureEffectView(EffectView& view = g_effectView);
// Yaw, pitch, forward and right vectors, distance, pixel scale and view-projection from the device
// record's camera cache.
void CaptureEffectCamera(EffectView& view);
// Clears the capture flag once the captured view has served its effects.
void ClearEffectViewCapture();
// Pixels of one world unit at view depth 1, as last captured.
float ProjectionPixelScale();
