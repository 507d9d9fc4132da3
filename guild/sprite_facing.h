// Which drawing of a turning sprite character shows: its facing against the camera snapped with a
// little hysteresis, the variant number for the row's direction count, and whether it is mirrored.
#pragma once

#include <cstdint>
#include <string>

namespace pellix {

struct SpriteFacing {
  float snapped;  // radians, the next call's previous angle
  int32_t variant;
  bool mirrored;
};

// For a name pattern ending in "%d": `relative` (radians in [0, 2 pi), the object's yaw against
// the camera's) snapped against `previous`, and the variant and mirroring of `directions`.
SpriteFacing FacePatternSprite(float relative, float previous, int32_t directions);
// For a plain name: the angle kept as it is, mirrored on the left half turn.
SpriteFacing FacePlainSprite(float relative);

// Whether a requested name is a pattern: at least two characters, the second-to-last "%".
bool IsFacingPattern(const std::string& name);
// The pattern with its trailing "%d" replaced by the variant; nothing else of it is a format.
std::string FormatFacingName(const std::string& pattern, int32_t variant);

}  // namespace pellix
