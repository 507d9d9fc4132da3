// The order of Shift-JIS texts character by character: a double-byte character counts as the
// 16-bit value of its two bytes, so it sorts after every single-byte character.
#pragma once

#include <cstddef>
#include <string_view>

namespace orvane {

// Negative, 0 or positive as `a` sorts before, with or after `b`; a text that ends first sorts
// first. A lead byte at the very end counts as a single byte.
int multibyte_compare(std::string_view a, std::string_view b);

// The text of a fixed field: up to its first zero byte, never past the field.
template <size_t N>
std::string_view field_text(const char (&field)[N]) {
  size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  return std::string_view(field, length);
}

}  // namespace orvane
