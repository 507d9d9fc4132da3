// The guild room's camera helpers over an environment record: clamping a camera record to the
// record's ranges, and letting its current camera follow a target record smoothly.
#pragma once

#include "scene/text/field_environment.h"

// Point, pitch and distance clamped to the ranges (the minimum wins in an empty range). A yaw range
// narrower than 2 pi first moves the yaw by whole turns toward it, then clamps it; a wider one leaves
// the yaw alone.
void ClampCameraToLimits(const SFieldEnv& environment, SFieldCamera& camera);

// Moves the environment's current camera toward the target: at once with a period of 0; otherwise
// each component by the share 1 / (factor / (elapsed / period) + 1) of its way, or at once where its
// follow factor is 1 or less. Nothing moves when elapsed is not above 0.
void FollowCamera(SFieldEnv& environment, const SFieldCamera& target, float period, float elapsed);
