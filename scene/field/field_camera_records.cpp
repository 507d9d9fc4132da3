// Clamping and following camera records.
#include "scene/field/field_camera_records.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

// The minimum wins in an empty range.
float Clamp(float value, float low, float high) { return std::max(std::min(value, high), low); }

float ClampYaw(float yaw, float low, float high) {
  if (high - low >= kTurn) return yaw;
  while (yaw < low && yaw + kTurn < high) yaw += kTurn;
  while (yaw > high && yaw - kTurn > low) yaw -= kTurn;
  return Clamp(yaw, low, high);
}

}  // namespace

void ClampCameraToLimits(const SFieldEnv& environment, SFieldCamera& camera) {
  const SFieldCamera& low = environment.cameraMin;
  const SFieldCamera& high = environment.cameraMax;
  for (size_t i = 0; i < SFieldCamera::kComponents; ++i) {
    if (&camera[i] == &camera.yaw) continue;
    camera[i] = Clamp(camera[i], low[i], high[i]);
  }
  camera.yaw = ClampYaw(camera.yaw, low.yaw, high.yaw);
}

void FollowCamera(SFieldEnv& environment, const SFieldCamera& target, float period, float elapsed) {
  SFieldCamera& current = environment.camera;
  if (period == 0.0f) {
    current = target;
    return;
  }
  const float k = elapsed / period;
  for (size_t i = 0; i < SFieldCamera::kComponents; ++i) {
    const float factor = environment.cameraSpeed[i];
    if (factor <= 1.0f) {
      current[i] = target[i];
    } else if (elapsed > 0.0f) {
      current[i] += (target[i] - current[i]) / (factor / k + 1.0f);
    }
  }
}
