// Capturing the view that effects are stepped and drawn with (fog, camera basis, viewport terms)
// into the renderer's one effect view record, before a pass steps or draws effects.
#pragma once

// True once captured.
bool CaptureEffectView();
