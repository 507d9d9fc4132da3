// The camera key track.
#include "efEffect/camera_track.h"

// Plays the one shared camera track by blending linearly between neighbouring keys.
// StepCameraTrack turns elapsed time into u and has Evaluate write the key for u into the track's
// current key, which stays there after the track stops.
CameraKey CameraKey::Add(const CameraKey& a, const CameraKey& b) {
  CameraKey out;
  for (size_t i = 0; i < out.values.size(); ++i) out.values[i] = a.values[i] + b.values[i];
  return out;
}

CameraKey CameraKey::Sub(const CameraKey& a, const CameraKey& b) {
  CameraKey out;
  for (size_t i = 0; i < out.values.size(); ++i) out.values[i] = b.values[i] - a.values[i];
  return out;
}

CameraKey CameraKey::Scale(const CameraKey& a, float k) {
  CameraKey out;
  for (size_t i = 0; i < out.values.size(); ++i) out.values[i] = a.values[i] * k;
  return out;
}

namespace {

// from + (to - from) x k.
CameraKey Between(const CameraKey& from, const CameraKey& to, double k) {
  // Sub takes its first argument from its second, so the order matters: 10 to 20 at k = 0.25 gives
  // 12.5.
  return CameraKey::Add(from, CameraKey::Scale(CameraKey::Sub(from, to), float(k)));
}

}  // namespace

CameraKey* CameraTrack::Evaluate(CameraKey* out, const CameraTrack& track, double u) {
  const std::vector<CameraKey>& keys = track.keys;
  const size_t n = keys.size();
  if (n == 0) return out;
  if (u >= 1 || track.interpolate == 0) {
    *out = keys.back();
    return out;
  }
  if (u <= 0 || n == 1) {
    *out = keys.front();
    return out;
  }
  // With two keys u is the blend itself and the times are not read.
  if (n == 2) {
    *out = Between(keys[0], keys[1], u);
    return out;
  }
  const std::vector<double>& times = track.times;
  for (size_t i = 0; i + 1 < n && i + 1 < times.size(); ++i) {
    // The half-open test means two equal times never match, so the division below can't be by
    // zero.
    if (times[i] <= u && u < times[i + 1]) {
      *out = Between(keys[i], keys[i + 1], (u - times[i]) / (times[i + 1] - times[i]));
      return out;
    }
  }
  *out = keys.back();
  return out;
}

// Duration, curve and current key keep their values.
void CameraTrack::Clear(CameraTrack& track) {
  track.keys.clear();
  track.second.clear();
  track.times.clear();
  track.interpolate = 0;
  track.playing = 0;
  track.elapsed = 0;
}

CameraTrack& EffectCameraTrack() {
  static CameraTrack track;
  return track;
}

void StepCameraTrack(double step) {
  CameraTrack& track = EffectCameraTrack();
  if (track.playing == 0) return;
  track.elapsed += step;
  // A duration of zero or less ends the track on its first step.
  double u = track.duration > 0 ? track.elapsed / track.duration : 1.0;
  if (track.curve != nullptr) u = track.curve(u);
  CameraTrack::Evaluate(&track.current, track, u);
  // u is tested after the curve, so the curve must reach 1 for the track to stop.
  if (u >= 1) track.playing = 0;
}

void ClearCameraTrack() { CameraTrack::Clear(EffectCameraTrack()); }
