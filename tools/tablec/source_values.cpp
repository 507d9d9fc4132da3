// Values of table sources: integers and numbers checked against their types, Shift-JIS texts
// checked against their fields, item ids and counts.
#include "tools/tablec/source_values.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/text/cp932.h"

namespace tablec {
namespace {

using orvane::field_type;

// Parses sign and magnitude apart, with the magnitude unsigned, so one routine covers the lowest
// int64_t as well as the highest uint64_t.
bool parse_integer(std::string_view text, long long low, unsigned long long high, long long& value,
                   std::string& error) {
  bool negative = !text.empty() && text.front() == '-';
  std::string_view digits = negative ? text.substr(1) : text;
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
    base = 16;
  }
  unsigned long long magnitude = 0;
  const auto [end, code] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  // The digits have to be used up to the last one, so "12a" is refused. So are "--1" and "+1",
  // because from_chars takes no sign for an unsigned type.
  if (digits.empty() || code != std::errc() || end != digits.data() + digits.size()) {
    error = "not an integer: \"" + std::string(text) + "\"";
    return false;
  }
  // Adding 1 before negating avoids the overflow of negating the lowest long long. For int8_t, low
  // is -128 and the limit is 127 + 1 = 128, so -128 fits and -129 does not. For an unsigned type,
  // low is 0 and the sum wraps to 0, so "-0" is the only negative form that passes.
  const bool fits =
      negative ? magnitude <= static_cast<unsigned long long>(-(low + 1)) + 1 : magnitude <= high;
  if (!fits) {
    error = "out of range: " + std::string(text);
    return false;
  }
  // A magnitude above the signed maximum becomes negative here, and the cast in write_integer
  // turns it back: the highest uint64_t travels as -1.
  value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
  return true;
}

template <typename T>
bool write_integer(std::string_view text, unsigned char* at, std::string& error) {
  long long value = 0;
  if (!parse_integer(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value,
                     error)) {
    return false;
  }
  const T typed = static_cast<T>(value);
  // Copied bytewise because `at` may not be aligned for T.
  std::memcpy(at, &typed, sizeof typed);
  return true;
}

template <typename T>
bool write_number(std::string_view text, unsigned char* at, std::string& error) {
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string terminated(text);
  char* end = nullptr;
  const double value = std::strtod(terminated.c_str(), &end);
  if (terminated.empty() || end != terminated.c_str() + terminated.size()) {
    error = "not a number: \"" + terminated + "\"";
    return false;
  }
  // Only finite values are range-checked, so a written "nan" or "inf" passes through to the field.
  // 1e39 is refused for a float but fits a double.
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<T>::max()) {
    error = "out of range: " + terminated;
    return false;
  }
  const T typed = static_cast<T>(value);
  std::memcpy(at, &typed, sizeof typed);
  return true;
}

// "number/style/plus", or the number alone.
bool write_item(std::string_view text, unsigned char* at, std::string& error) {
  // For "43/1/2" the slashes are at 2 and 4: 43 goes to bytes 0 and 1, 1 to byte 2 and 2 to byte
  // 3. A single slash is refused.
  const size_t first = text.find('/');
  const size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
  if (first != std::string_view::npos && second == std::string_view::npos) {
    error = "not an item id: \"" + std::string(text) + "\"";
    return false;
  }
  if (!write_integer<int16_t>(text.substr(0, first), at, error)) return false;
  // With the number alone, bytes 2 and 3 keep what the caller put there.
  if (first == std::string_view::npos) return true;
  return write_integer<int8_t>(text.substr(first + 1, second - first - 1), at + 2, error) &&
         write_integer<int8_t>(text.substr(second + 1), at + 3, error);
}

bool write_text(std::string_view text, unsigned char* at, size_t size, std::string& error) {
  const std::string bytes = Utf8ToCp932(text);
  // The length is counted in Shift-JIS bytes and one byte is kept for the terminator, so a 32-byte
  // field takes at most 31. Only the text itself is copied; the bytes after it stay as the caller
  // prepared them.
  if (bytes.size() >= size) {
    error = "text of " + std::to_string(bytes.size()) + " bytes does not fit " +
            std::to_string(size) + " with its terminator";
    return false;
  }
  std::memcpy(at, bytes.data(), bytes.size());
  return true;
}

}  // namespace

// A text counts as single bytes because its length is given separately. An item is a 16-bit number
// and two single bytes, and item_count adds a 32-bit count to that.
size_t element_size(field_type type) {
  switch (type) {
    case field_type::i8:
    case field_type::u8:
    case field_type::text: return 1;
    case field_type::i16:
    case field_type::u16: return 2;
    case field_type::i32:
    case field_type::u32:
    case field_type::f32:
    case field_type::item: return 4;
    case field_type::i64:
    case field_type::u64:
    case field_type::f64:
    case field_type::item_count: return 8;
  }
  return 1;
}

bool write_value(field_type type, std::string_view value, unsigned char* at, size_t text_size,
                 std::string& error) {
  switch (type) {
    case field_type::i8: return write_integer<int8_t>(value, at, error);
    case field_type::u8: return write_integer<uint8_t>(value, at, error);
    case field_type::i16: return write_integer<int16_t>(value, at, error);
    case field_type::u16: return write_integer<uint16_t>(value, at, error);
    case field_type::i32: return write_integer<int32_t>(value, at, error);
    case field_type::u32: return write_integer<uint32_t>(value, at, error);
    case field_type::i64: return write_integer<int64_t>(value, at, error);
    case field_type::u64: return write_integer<uint64_t>(value, at, error);
    case field_type::f32: return write_number<float>(value, at, error);
    case field_type::f64: return write_number<double>(value, at, error);
    case field_type::text: return write_text(value, at, text_size, error);
    case field_type::item: return write_item(value, at, error);
    case field_type::item_count: {
      // "42/0/0:5" splits at the colon into the item, in bytes 0 to 3, and the count 5 from byte
      // 4. Without a colon, substr takes the whole text as the item and the count is written as 0.
      const size_t colon = value.find(':');
      return write_item(value.substr(0, colon), at, error) &&
             write_integer<int32_t>(colon == std::string_view::npos ? "0" : value.substr(colon + 1),
                                    at + 4, error);
    }
  }
  return false;
}

}  // namespace tablec
