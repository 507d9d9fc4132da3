// Clamping and following camera records.
#include "scene/field/field_camera_records.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

// The minimum wins in an empty range.
float Clamp(float value, float low, float high) { return std::max(std::min(value, high), low); }

// Whole turns that bring the yaw up to the minimum without passing the maximum; counted, not stepped,
// since a float yaw beyond about 1e8 no longer moves by a turn.
double TurnsUp(double yaw, double low, double high) {
  if (!(yaw < low)) return 0;
  const double toLow = std::ceil((low - yaw) / kTurn);
  const double beforeHigh = std::ceil((high - yaw) / kTurn) - 1;
  return std::max(std::min(toLow, beforeHigh), 0.0);
}

float ClampYaw(float yaw, float low, float high) {
  if (high - low >= kTurn) return yaw;
  if (!std::isfinite(yaw)) return Clamp(yaw, low, high);
  const double turns = TurnsUp(yaw, low, high) - TurnsUp(-yaw, -high, -low);
  return Clamp(static_cast<float>(yaw + turns * kTurn), low, high);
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
