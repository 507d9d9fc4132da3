// Numbers of a field's side document ("btlMap_" and the field's name), read safely: the document
// comes from the game's data and its numbers may be anything a double holds.
#pragma once

#include <cstdint>
#include <optional>

#include "core/value.h"

namespace orvane::field {

// The number truncated toward zero; 0 for a value that is not finite or beyond the 64-bit range.
int64_t truncate_to_int64(double number);

// A cell coordinate: a finite number within ±2^30, truncated toward zero; nothing otherwise.
std::optional<int32_t> side_cell_number(const j2b::value_t& value);

}  // namespace orvane::field
