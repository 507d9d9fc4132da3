// The effect engine's camera key track: a list of 13-float camera keys at normalised times, played
// over a duration through an optional curve. The engine's step advances and evaluates it and stops
// it at its end; clearing every effect empties it. Nothing in play fills it yet, so it moves no
// camera on its own; the evaluated key is kept for whoever reads it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "media/planes/tween.h"

struct CameraKey {
  std::array<float, 13> values{};

  // Component-wise a + b, b - a and a x k.
  static CameraKey Add(const CameraKey& a, const CameraKey& b);
  static CameraKey Sub(const CameraKey& a, const CameraKey& b);
  static CameraKey Scale(const CameraKey& a, float k);

  bool operator==(const CameraKey&) const = default;
};

struct CameraTrack {
  std::vector<CameraKey> keys;
  std::vector<CameraKey> second;  // cleared with the others
  uint32_t interpolate = 0;       // 0: jump to the last key
  std::vector<double> times;      // one per key, ascending from 0 to 1

  // The playing state the engine's step advances.
  double elapsed = 0;
  double duration = 0;
  TweenCurveFn curve = nullptr;  // on elapsed / duration; none: as it is
  uint8_t playing = 0;
  CameraKey current;  // the last evaluated key

  // The key for normalised time u written into `out` (left as it is without keys); returns out.
  static CameraKey* Evaluate(CameraKey* out, const CameraTrack& track, double u);
  // Empties the keys, the second list and the times, clears the interpolate flag and stops it.
  static void Clear(CameraTrack& track);
};

// The engine's one track.
CameraTrack& EffectCameraTrack();
// While the track plays: elapsed += step, u = curve(elapsed / duration), the key at u into its
// current key; it stops once u reaches 1.
void StepCameraTrack(double step);
// Clears the engine's track.
void ClearCameraTrack();
