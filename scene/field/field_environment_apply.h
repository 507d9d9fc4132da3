// A field's environment record turned into device state before the field is drawn: the view from
// its camera record, the projection, light 0, the ambient colour, specular lighting and fog.
#pragma once

#include "platform/d3dx/d3dx_math.h"
#include "scene/text/field_environment.h"

// The eye of a camera record: (0, 0, -distance) turned about x by the pitch, then about y by the
// yaw, then moved by the look-at point.
D3DXVECTOR3 CameraEyePosition(const SFieldCamera& camera);

// Whether the projection makes a matrix: a field of view in (0, pi), near above 0 and far above near.
bool FieldProjectionUsable(const SFieldEnv& environment);

// The view, the projection, light, ambient, specular switch and fog, in that order.
void ApplyFieldEnvironment(const SFieldEnv& environment);
// Eye from the current camera record; look-at point = its point + the look-at offset, jittered by
// the jitter amplitude when it is not 0.
void ApplyFieldView(const SFieldEnv& environment);
// The environment's projection; one that makes no matrix gives way to the default projection.
void ApplyFieldProjection(const SFieldEnv& environment);
// Lighting by the light switch; when on, light 0 is the light with its diffuse and ambient colours
// scaled by the brightness, and enabled.
void ApplyFieldLight(const SFieldEnv& environment);
// The ambient colour, each channel scaled by the brightness and saturating at 255.
void ApplyFieldAmbient(const SFieldEnv& environment);
void ApplyFieldSpecular(const SFieldEnv& environment);
// Linear range fog; table fog where the device refuses vertex fog. With a reference distance the
// range moves with the camera's distance from it, never below 0.
void ApplyFieldFog(const SFieldEnv& environment);
