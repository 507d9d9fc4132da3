// Numbers of the player-data document read into the types of the fields they fill: truncated toward
// zero after a value outside the type is clamped to it; NaN and the infinities are no number at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/value.h"

namespace orvane::usual {

// Truncated toward zero, a value outside the type giving the nearest end of it and NaN giving 0.
int32_t saturated_int32(double number);
int64_t saturated_int64(double number);

// The number of the value when it is a finite number.
std::optional<double> document_number(const j2b::value_t& value);

std::optional<int32_t> document_int(const j2b::value_t& value);
std::optional<int64_t> document_int64(const j2b::value_t& value);
// Truncated to a 64-bit integer of which the low 32 bits are kept, so that both the signed and the
// unsigned reading of a word are accepted (item ids and title ids are written unsigned).
std::optional<uint32_t> document_uint(const j2b::value_t& value);
std::optional<float> document_float(const j2b::value_t& value);

// The same for a member of an object (none when the value is no object or lacks the member).
const j2b::value_t* document_member(const j2b::value_t& object, const std::string& key);
std::optional<int32_t> member_int(const j2b::value_t& object, const std::string& key);
std::optional<int64_t> member_int64(const j2b::value_t& object, const std::string& key);
std::optional<uint32_t> member_uint(const j2b::value_t& object, const std::string& key);
std::optional<float> member_float(const j2b::value_t& object, const std::string& key);

}  // namespace orvane::usual
