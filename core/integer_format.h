// Patterns from data files that place one number in a text ("%d", "%02d", "Page %d / 9"): they are
// never handed to printf as they stand, since a stray "%s" or "%n" would read what was never passed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Substitutes `value` into at most one integer conversion ("%" with flags "-+ 0", a width and a
// precision of up to three digits each, then "d" or "i") and turns "%%" into "%"; every other
// character is copied. Empty when the pattern holds any other conversion or a second number.
std::optional<std::string> FormatOneInteger(std::string_view pattern, int64_t value);
