// The ranges that camera angles and distances from data (stage records, timeline rows) are held to
// where they are read: an infinite yaw makes the view NaN and leaves the field undrawn for the
// rest of the battle, and a huge one loses every digit of its fraction.
#pragma once

#include <numbers>

#include "core/held_number.h"

namespace orvane::field {

// Two turns either way hold every angle a camera record is written with.
inline constexpr usual::number_range_t kCameraYaw{-4 * std::numbers::pi, 4 * std::numbers::pi, 0.0};
// Straight down to straight up; the view itself keeps a little short of both.
inline constexpr usual::number_range_t kCameraPitch{-std::numbers::pi, std::numbers::pi, 0.0};
inline constexpr usual::number_range_t kCameraDistance{0.0, 1e4, 0.0};

}  // namespace orvane::field
