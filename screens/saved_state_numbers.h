// Numbers of a screen's saved state document (part of a save) read as the whole numbers the screen
// uses: a member that is not a number within the type is as good as missing, so the screen keeps
// its default, with one log line naming the member.
#pragma once

#include <cstdint>
#include <optional>

#include "core/value.h"

namespace orvane::usual {

std::optional<int32_t> saved_int(const j2b::value_t& state, const char* member);
std::optional<uint32_t> saved_uint(const j2b::value_t& state, const char* member);
// A finite number, as a float.
std::optional<float> saved_float(const j2b::value_t& state, const char* member);

}  // namespace orvane::usual
