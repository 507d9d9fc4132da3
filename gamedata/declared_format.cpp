// The declared-argument formatter: each conversion is checked, rebuilt from its checked parts and
// given to the C formatter with exactly the one argument of its type.
#include "gamedata/declared_format.h"

#include <cstdio>
#include <string_view>

namespace orvane {
namespace {

// Walks a pattern once from left to right, copying ordinary characters and replacing each
// directive. The main loop gathers flags, width and precision, append_conversion matches the
// conversion letter to the argument's type, and append_formatted prints the result. A mismatch at
// any step discards the output built so far, so callers get the whole text or nothing.
constexpr std::string_view kFlags = "-+ 0#";
constexpr std::string_view kIntegerConversions = "diuxXo";
constexpr std::string_view kNumberConversions = "fFeEgG";
constexpr size_t kMostDigits = 3;

// Takes up to three digits from `pattern` at `at`; false when a fourth follows.
bool take_digits(std::string_view pattern, size_t& at, std::string& directive) {
  // No digits at all also succeeds, since width and precision are optional.
  size_t digits = 0;
  while (at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9') {
    if (++digits > kMostDigits) return false;
    directive += pattern[at++];
  }
  return true;
}

template <typename... Value>
void append_formatted(std::string& out, const std::string& directive, Value... value) {
  // The first call only measures; the second writes into space of exactly that size.
  const int length = std::snprintf(nullptr, 0, directive.c_str(), value...);
  if (length <= 0) return;
  const size_t start = out.size();
  // The extra byte holds the terminator snprintf writes, and the last resize cuts it off: 7
  // through "%+03lld" measures 3, grows the text by 4 and leaves "+07".
  out.resize(start + static_cast<size_t>(length) + 1);
  std::snprintf(out.data() + start, static_cast<size_t>(length) + 1, directive.c_str(), value...);
  out.resize(start + static_cast<size_t>(length));
}

// Appends one argument by the checked conversion `directive` (flags, width and precision, no type).
bool append_conversion(std::string& out, std::string directive, char conversion,
                       const format_arg_t& arg) {
  if (kIntegerConversions.find(conversion) != std::string_view::npos) {
    const int64_t* value = std::get_if<int64_t>(&arg);
    if (value == nullptr) return false;
    // The length modifier must match the long long passed below. Unsigned conversions show a
    // negative value's 64-bit pattern, so -1 with x prints sixteen f's.
    directive += "ll";
    directive += conversion;
    if (conversion == 'd' || conversion == 'i') {
      append_formatted(out, directive, static_cast<long long>(*value));
    } else {
      append_formatted(out, directive, static_cast<unsigned long long>(*value));
    }
    return true;
  }
  if (kNumberConversions.find(conversion) != std::string_view::npos) {
    const double* value = std::get_if<double>(&arg);
    if (value == nullptr) return false;
    append_formatted(out, directive + conversion, *value);
    return true;
  }
  const std::string_view* text = std::get_if<std::string_view>(&arg);
  // Letters outside the two lists end here, so "%n", "%*d" and "%ld" are refused.
  if (conversion != 's' || text == nullptr) return false;
  // A string_view need not end in a zero byte, which "%s" relies on.
  const std::string terminated(*text);
  append_formatted(out, directive + 's', terminated.c_str());
  return true;
}

}  // namespace

std::optional<std::string> format_declared(std::string_view pattern,
                                           std::span<const format_arg_t> args) {
  std::string out;
  size_t used = 0;
  for (size_t at = 0; at < pattern.size();) {
    const char c = pattern[at++];
    if (c != '%') {
      out += c;
      continue;
    }
    if (at < pattern.size() && pattern[at] == '%') {
      out += '%';
      ++at;
      continue;
    }
    std::string directive = "%";
    while (at < pattern.size() && kFlags.find(pattern[at]) != std::string_view::npos) {
      directive += pattern[at++];
    }
    if (!take_digits(pattern, at, directive)) return std::nullopt;
    if (at < pattern.size() && pattern[at] == '.') {
      directive += pattern[at++];
      if (!take_digits(pattern, at, directive)) return std::nullopt;
    }
    // Must precede the next line, which reads both the pattern and the arguments at these
    // positions.
    if (at == pattern.size() || used == args.size()) return std::nullopt;
    // For "%+.1f%%" and 2.5 the directive is "%+.1", the conversion f, and the finished text
    // "+2.5%".
    if (!append_conversion(out, directive, pattern[at++], args[used++])) return std::nullopt;
  }
  if (used != args.size()) return std::nullopt;
  return out;
}

}  // namespace orvane
