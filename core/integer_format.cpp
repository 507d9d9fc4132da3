/*
 * Walks a pattern once from left to right, copying plain characters and replacing the one integer
 * conversion it accepts. Each conversion is measured and checked first, so snprintf is handed just
 * that slice, rewritten for a 64-bit value. A rejected conversion ends the whole call with
 * nullopt, and the text built so far is dropped.
 */
#include "core/integer_format.h"

#include <cinttypes>
#include <cstdio>

namespace {

constexpr std::string_view kFlags = "-+ 0";
constexpr size_t kMostDigits = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Moves `at` past up to kMostDigits digits; false when there are more.
bool SkipDigits(std::string_view pattern, size_t& at) {
  const size_t start = at;
  while (at < pattern.size() && IsDigit(pattern[at])) ++at;
  return at - start <= kMostDigits;
}

// The length of the integer conversion at pattern[at] == '%', or 0 when it is not one.
size_t IntegerConversionLength(std::string_view pattern, size_t at) {
  size_t end = at + 1;
  while (end < pattern.size() && kFlags.find(pattern[end]) != std::string_view::npos) ++end;
  if (!SkipDigits(pattern, end)) return 0;
  if (end < pattern.size() && pattern[end] == '.') {
    ++end;
    if (!SkipDigits(pattern, end)) return 0;
  }
  if (end >= pattern.size() || (pattern[end] != 'd' && pattern[end] != 'i')) return 0;
  return end + 1 - at;
}

// The conversion, checked above, with the length modifier of int64_t.
std::string FormatConversion(std::string_view conversion, int64_t value) {
  std::string format(conversion.substr(0, conversion.size() - 1));
  // PRId64 brings its own conversion letter, so the d or i is cut off first: "%02d" becomes "%02"
  // followed by "ld" where int64_t is a long.
  format += PRId64;
  const int length = std::snprintf(nullptr, 0, format.c_str(), value);
  // Zero is a valid length: "%.0d" prints nothing for the value 0.
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format.c_str(), value);
  return text;
}

}  // namespace

std::optional<std::string> FormatOneInteger(std::string_view pattern, int64_t value) {
  std::string out;
  bool substituted = false;
  for (size_t at = 0; at < pattern.size(); ++at) {
    if (pattern[at] != '%') {
      out += pattern[at];
      continue;
    }
    if (at + 1 < pattern.size() && pattern[at + 1] == '%') {
      out += '%';
      ++at;
      continue;
    }
    const size_t length = IntegerConversionLength(pattern, at);
    if (length == 0 || substituted) return std::nullopt;
    out += FormatConversion(pattern.substr(at, length), value);
    substituted = true;
    // The loop's own increment adds the last step: "%02d" at 5 has length 4, so the scan goes on
    // at 9.
    at += length - 1;
  }
  return out;
}
