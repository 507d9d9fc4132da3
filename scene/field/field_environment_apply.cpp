// Applying a field's environment record to the device.
#include "scene/field/field_environment_apply.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/random.h"
#include "media/device/d3d_application.h"
#include "media/graphic/graphic_records.h"

namespace {

// Turns a field's environment record into device state, in six steps that ApplyFieldEnvironment
// runs in a fixed order. Each step reads the record afresh, returns early when there is no device,
// and hands nothing to the next, so one can also be called alone after a single setting changes.
// Brightness reaches light 0 and the ambient colour, but not the fog colour. The view step draws
// random numbers while the jitter is on, so two calls with the same record then give different
// views.
uint32_t FloatBits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Unlike ScaledChannel this does not clamp: the light's float channels may pass 1 when the
// brightness is above 1.
D3DCOLORVALUE Scaled(D3DCOLORVALUE colour, float factor) {
  return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a * factor};
}

// One channel of 0..255 times the brightness, written back as a byte.
uint32_t ScaledChannel(uint32_t channel, float brightness) {
  // 128 at brightness 1.5 gives about 0.753 and comes back as 192; at 3 it passes 1 and gives 255.
  // Clamping before the cast keeps the result within 8 bits, so the caller can shift it into place
  // without touching the neighbouring channel.
  const float value = static_cast<float>(channel) / 255.0f * brightness;
  if (value >= 1.0f) return 255;
  if (value <= 0.0f) return 0;
  return static_cast<uint32_t>(value * 255.0f + 0.5f);
}

// -s + r * 2s with r in [0, 1).
float Jitter(float amplitude) { return -amplitude + RandomFloat() * 2.0f * amplitude; }

}  // namespace

D3DXVECTOR3 CameraEyePosition(const SFieldCamera& camera) {
  orvane::graphic::raw_camera_t orbit;
  orbit.yaw = camera.yaw;
  orbit.pitch = camera.pitch;
  orbit.distance = camera.distance;
  return D3DXVECTOR3(camera.x, camera.y, camera.z) + orvane::graphic::camera_orbit_offset(orbit);
}

bool FieldProjectionUsable(const SFieldEnv& environment) {
  const float pi = std::numbers::pi_v<float>;
  // A NaN fails these comparisons. An infinite far plane would pass "greater than near", so it
  // needs the separate finite test, as does the aspect.
  return environment.fov > 0.0f && environment.fov < pi && environment.nearZ > 0.0f &&
         environment.farZ > environment.nearZ && std::isfinite(environment.farZ) &&
         std::isfinite(environment.aspect) && environment.aspect > 0.0f;
}

void ApplyFieldEnvironment(const SFieldEnv& environment) {
  ApplyFieldView(environment);
  ApplyFieldProjection(environment);
  ApplyFieldLight(environment);
  ApplyFieldAmbient(environment);
  ApplyFieldSpecular(environment);
  ApplyFieldFog(environment);
}

void ApplyFieldView(const SFieldEnv& environment) {
  if (D3DDevice() == nullptr) return;
  const SFieldCamera& camera = environment.camera;
  const D3DXVECTOR3 eye = CameraEyePosition(camera);
  // The offset and the jitter move only the look-at point. The eye is worked out from the plain
  // camera point, so a shake turns the view instead of sliding it.
  D3DXVECTOR3 at = D3DXVECTOR3(camera.x, camera.y, camera.z) + environment.cameraOffset;
  const float s = environment.cameraJitter;
  if (s != 0.0f) {
    // Three separate statements fix the order of the random draws, which would be unspecified
    // among constructor arguments. With s = 0.5 a draw of 0.25 gives -0.25.
    const float x = Jitter(s);
    const float y = Jitter(s);
    const float z = Jitter(s);
    at += D3DXVECTOR3(x, y, z);
  }
  D3D_SetView(eye, at, D3DXVECTOR3(0, 1, 0));
}

void ApplyFieldProjection(const SFieldEnv& environment) {
  if (D3DDevice() == nullptr) return;
  static const SFieldEnv defaults;
  // The record is replaced as a whole: one bad value drops all four, so good and default values
  // are never mixed in a matrix.
  const SFieldEnv& p = FieldProjectionUsable(environment) ? environment : defaults;
  D3D_SetProjection(p.fov, p.aspect, p.nearZ, p.farZ);
}

void ApplyFieldLight(const SFieldEnv& environment) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  device->SetRenderState(D3DRS_LIGHTING, environment.lightOn != 0 ? TRUE : FALSE);
  // With lighting off, light 0 keeps its last settings; they are written again by the next call
  // that has it on.
  if (environment.lightOn == 0) return;
  // Scaling works on a copy, so the brightness does not build up over repeated calls. The specular
  // colour stays unscaled.
  D3DLIGHT9 light = environment.light;
  const float b = environment.brightness;
  if (b != 1.0f) {
    light.Diffuse = Scaled(light.Diffuse, b);
    light.Ambient = Scaled(light.Ambient, b);
  }
  device->SetLight(0, &light);
  device->LightEnable(0, TRUE);
}

void ApplyFieldAmbient(const SFieldEnv& environment) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  D3DCOLOR ambient = environment.ambient;
  const float b = environment.brightness;
  if (b != 1.0f) {
    D3DCOLOR scaled = 0;
    // Goes through the four bytes from the lowest up, alpha included. 0x00804020 at brightness 2
    // becomes 0x00FF8040, the 0x80 byte having saturated.
    for (int shift = 0; shift < 32; shift += 8)
      scaled |= ScaledChannel((ambient >> shift) & 0xFF, b) << shift;
    ambient = scaled;
  }
  device->SetRenderState(D3DRS_AMBIENT, ambient);
}

void ApplyFieldSpecular(const SFieldEnv& environment) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  device->SetRenderState(D3DRS_SPECULARENABLE, environment.specularOn != 0 ? TRUE : FALSE);
}

void ApplyFieldFog(const SFieldEnv& environment) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  device->SetRenderState(D3DRS_FOGENABLE, environment.fogOn != 0 ? TRUE : FALSE);
  if (environment.fogOn == 0) return;
  // Each branch turns the other fog mode off, so a mode set by an earlier call cannot stay active
  // beside the chosen one.
  if (FAILED(device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR))) {
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
  } else {
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
  }
  device->SetRenderState(D3DRS_FOGCOLOR, environment.fogColor);
  device->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
  float start = environment.fogStart;
  float end = environment.fogEnd;
  const float reference = environment.fogReference;
  if (reference != 0.0f) {
    // With reference 100 and a range of 50 to 200, a camera distance of 130 gives 80 to 230, and a
    // distance of 20 gives 0 to 120.
    const float shift = environment.camera.distance - reference;
    start = std::max(0.0f, start + shift);
    end = std::max(0.0f, end + shift);
  }
  // Render states are passed as 32-bit integers, and Direct3D reads these two as float bits. 80.0
  // must go in as 0x42A00000; an ordinary conversion would pass the integer 80.
  device->SetRenderState(D3DRS_FOGSTART, FloatBits(start));
  device->SetRenderState(D3DRS_FOGEND, FloatBits(end));
}
