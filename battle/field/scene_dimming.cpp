// Dimming the field's lights with a compensating spotlight.
#include "battle/field/scene_dimming.h"

#include <algorithm>
#include <cmath>

#include "media/device/d3d_application.h"

namespace orvane::field {

namespace {

constexpr float kDegree = 3.14159265358979323846f / 180.0f;

// Alpha keeps its value; the colour is changed in place, so a caller that needs the original must
// copy it first.
void scale_rgb(D3DCOLORVALUE& colour, float factor) {
  colour.r *= factor;
  colour.g *= factor;
  colour.b *= factor;
}

// Returns the scaled channel already shifted back into place, so that several can be joined with
// OR. The clamp keeps a result from spilling into the neighbouring channel. A channel of 200 at
// level 0.5 gives 100.
uint32_t scaled_channel(uint32_t colour, int shift, float level) {
  const float value = std::round(static_cast<float>((colour >> shift) & 0xFF) * level);
  return static_cast<uint32_t>(std::clamp(value, 0.0f, 255.0f)) << shift;
}

}  // namespace

// Beyond 58 units the angles of the formula turn negative, which no spotlight takes.
std::pair<float, float> dimming_spot_angles(float d) {
  // At a distance of 10 the angles are 20 and 25 degrees, at 40 they are 7.5 and 10.
  const float inner = 20.0f - 12.5f * (d - 10.0f) / 30.0f;
  const float outer = 25.0f - 15.0f * (d - 10.0f) / 30.0f;
  // The outer angle is clamped first because it is the upper bound for the inner one, and
  // std::clamp needs a bound that is not below 0.
  const float kept_outer = std::clamp(outer, 0.0f, 180.0f);
  return {std::clamp(inner, 0.0f, kept_outer), kept_outer};
}

scene_dimming_t::scene_dimming_t(float level, const std::set<uint32_t>& kept_apart,
                                 const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
    : device_(D3DDevice()), level_(level) {
  // Leaving here keeps `active_` false, so the destructor does not touch the device.
  if (level >= 1.0f || device_ == nullptr) return;
  active_ = true;
  // The lights go first: this pass finds the free index the spotlight needs and the light whose
  // colours it borrows. With no free index the scene is dimmed without a spotlight.
  dim_lights(kept_apart);
  if (free_) add_spotlight(eye, target);
  dim_ambient();
}

scene_dimming_t::~scene_dimming_t() {
  if (!active_) return;
  // Writes back the copies taken before scaling. The device is held by a plain pointer and must
  // still exist here.
  for (const auto& [index, light] : kept_) device_->SetLight(index, &light);
  if (ambient_) device_->SetRenderState(D3DRS_AMBIENT, *ambient_);
  if (spotlight_) device_->LightEnable(*spotlight_, FALSE);
}

void scene_dimming_t::dim_lights(const std::set<uint32_t>& kept_apart) {
  D3DCAPS9 caps{};
  if (FAILED(device_->GetDeviceCaps(&caps))) return;
  for (uint32_t index = 0; index < caps.MaxActiveLights; ++index) {
    BOOL enabled = FALSE;
    // An index whose query fails is skipped, so it is not taken as free either.
    if (FAILED(device_->GetLightEnable(index, &enabled))) continue;
    if (!enabled) {
      if (!free_) free_ = index;
      continue;
    }
    if (kept_apart.contains(index)) continue;
    D3DLIGHT9 light{};
    if (FAILED(device_->GetLight(index, &light))) continue;
    // The copy is stored before the scaling below, for the destructor to restore.
    kept_.emplace_back(index, light);
    // Keeps the unscaled light with the smallest type value; among equal types the lowest index
    // wins.
    if (!lowest_type_ || light.Type < lowest_type_->Type) lowest_type_ = light;
    scale_rgb(light.Diffuse, level_);
    scale_rgb(light.Specular, level_);
    scale_rgb(light.Ambient, level_);
    device_->SetLight(index, &light);
  }
}

void scene_dimming_t::add_spotlight(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
  const D3DXVECTOR3 direction = target - eye;
  const float d = D3DXVec3Length(&direction);
  const auto [inner, outer] = dimming_spot_angles(d);
  D3DLIGHT9 spot{};
  spot.Type = D3DLIGHT_SPOT;
  spot.Position = {eye.x, eye.y, eye.z};
  spot.Direction = {direction.x, direction.y, direction.z};
  spot.Range = 4.0f * d;
  spot.Falloff = 1.0f;
  spot.Attenuation0 = 1.0f;
  spot.Theta = inner * kDegree;
  spot.Phi = outer * kDegree;
  const D3DCOLORVALUE white{1, 1, 1, 1};
  spot.Diffuse = lowest_type_ ? lowest_type_->Diffuse : white;
  spot.Specular = lowest_type_ ? lowest_type_->Specular : white;
  spot.Ambient = lowest_type_ ? lowest_type_->Ambient : white;
  // The spotlight carries the share the other lights lost: at level 0.7 its colours are scaled by
  // 0.3.
  for (D3DCOLORVALUE* colour : {&spot.Diffuse, &spot.Specular, &spot.Ambient})
    scale_rgb(*colour, 1.0f - level_);
  if (FAILED(device_->SetLight(*free_, &spot))) return;
  device_->LightEnable(*free_, TRUE);
  // Recorded only once the light has been set, so the destructor has nothing to switch off after a
  // failure.
  spotlight_ = free_;
}

void scene_dimming_t::dim_ambient() {
  uint32_t ambient = 0;
  if (FAILED(device_->GetRenderState(D3DRS_AMBIENT, &ambient))) return;
  ambient_ = ambient;
  // The top byte passes through unchanged; only the three colour channels are dimmed.
  const uint32_t dimmed = (ambient & 0xFF000000) | scaled_channel(ambient, 16, level_) |
                          scaled_channel(ambient, 8, level_) | scaled_channel(ambient, 0, level_);
  device_->SetRenderState(D3DRS_AMBIENT, dimmed);
}

}  // namespace orvane::field
