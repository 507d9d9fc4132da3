// Document numbers into field types; each range test comes before the conversion it guards, since
// converting an out-of-range double to an integer or a float is undefined.
#include "gamedata/player/document_numbers.h"

#include <cfloat>
#include <cmath>

namespace orvane::usual {
namespace {

// Takes a pointer so that the null of `document_member` passes straight through; a missing value,
// a non-number and a non-finite number all end as nullopt.
template <typename Convert>
auto converted(const j2b::value_t* value, Convert convert)
    -> std::optional<decltype(convert(0.0))> {
  if (value == nullptr) return std::nullopt;
  const std::optional<double> number = document_number(*value);
  if (!number) return std::nullopt;
  return convert(*number);
}

// Wraps rather than clamps within 64 bits: -1 and 4294967295 both give 4294967295, while
// 4294967296 gives 0.
uint32_t to_uint(double number) { return static_cast<uint32_t>(saturated_int64(number)); }

float to_float(double number) {
  // 1e39 becomes FLT_MAX. A NaN would pass both tests, but `document_number` has already dropped
  // it.
  if (number > FLT_MAX) return FLT_MAX;
  if (number < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(number);
}

}  // namespace

int32_t saturated_int32(double number) {
  // NaN fails every comparison, so it would otherwise reach the cast.
  if (std::isnan(number)) return 0;
  // Both limits are exact as doubles; 2147483647.5 stops here instead of reaching the cast.
  if (number >= 2147483647.0) return INT32_MAX;
  if (number <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(number);
}

int64_t saturated_int64(double number) {
  // INT64_MAX has no exact double and would round up to 2^63, hence the test with >= against 2^63
  // itself. -2^63 is exact and fits, so the lower test can be strict.
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (std::isnan(number)) return 0;
  if (number >= kTwoTo63) return INT64_MAX;
  if (number < -kTwoTo63) return INT64_MIN;
  return static_cast<int64_t>(number);
}

std::optional<double> document_number(const j2b::value_t& value) {
  const double* number = value.get_number();
  // A non-finite number counts as absent here, so the document readers never turn NaN into 0.
  if (number == nullptr || !std::isfinite(*number)) return std::nullopt;
  return *number;
}

std::optional<int32_t> document_int(const j2b::value_t& value) {
  return converted(&value, saturated_int32);
}
std::optional<int64_t> document_int64(const j2b::value_t& value) {
  return converted(&value, saturated_int64);
}
std::optional<uint32_t> document_uint(const j2b::value_t& value) {
  return converted(&value, to_uint);
}
std::optional<float> document_float(const j2b::value_t& value) {
  return converted(&value, to_float);
}

// The result points into the object's own members, so it must not outlive them; the member may be
// of any type.
const j2b::value_t* document_member(const j2b::value_t& object, const std::string& key) {
  const j2b::object_t* members = object.get_object();
  if (members == nullptr) return nullptr;
  const auto it = members->find(key);
  return it == members->end() ? nullptr : &it->second;
}

// An absent member and one of the wrong type look the same to the caller, whereas 3e9 is present
// and gives INT32_MAX.
std::optional<int32_t> member_int(const j2b::value_t& object, const std::string& key) {
  return converted(document_member(object, key), saturated_int32);
}
std::optional<int64_t> member_int64(const j2b::value_t& object, const std::string& key) {
  return converted(document_member(object, key), saturated_int64);
}
std::optional<uint32_t> member_uint(const j2b::value_t& object, const std::string& key) {
  return converted(document_member(object, key), to_uint);
}
std::optional<float> member_float(const j2b::value_t& object, const std::string& key) {
  return converted(document_member(object, key), to_float);
}

}  // namespace orvane::usual
