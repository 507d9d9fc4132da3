// Number and text conversions of `script_value_t`: doubles clamp into the integer ranges (NaN is
// 0), texts without '.', 'e' or 'E' go through the integer conversion, and the special forms of
// infinities and NaNs read back as the numbers they were written from.
#include "script/script_value.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <sstream>

namespace {

// The limits are tested before the cast, because casting a double outside the range is undefined.
// In between the fraction is dropped: -2.9 gives -2.
int32_t ClampToInt(double d) {
  if (std::isnan(d)) return 0;
  if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(d);
}

uint32_t ClampToUint(double d) {
  if (std::isnan(d)) return 0;
  if (d <= 0.0) return 0;
  if (d >= 4294967295.0) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(d);
}

double BitsToDouble(uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

bool ScriptValueEqualsIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    // Also ends the loop where one text is shorter, since its terminator differs from the other's
    // character.
    if (x != y) return false;
    if (x == 0) return true;
  }
}

bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether a text reads as an integer: after leading single-byte blanks and one sign it carries
// none of '.', 'e', 'E'. Blanks and sign are skipped for this test only; the conversion reads the
// whole text.
bool IsIntegerText(const char* text) {
  // "12" and "abc" count as integers (the latter converts to 0), "1e3" does not. Hexadecimal
  // splits on its digits: "0x1E" holds an 'E' and reads as 30 through strtod, "0x10" reads as 0 in
  // base 10.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0 && *p < 0x80 && IsSpace(*p)) ++p;
  if (*p == '+' || *p == '-') ++p;
  return std::strpbrk(reinterpret_cast<const char*>(p), ".eE") == nullptr;
}

// The decimal text-to-integer conversion; texts beyond 32 bits clamp to the signed range (the
// platform's long is wider than the one the numbers were written for).
int32_t DecimalToInt(const char* text) {
  // strtoll itself stops at the 64-bit limits, so even longer digit strings end up clamped here.
  const long long v = std::strtoll(text, nullptr, 10);
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

}  // namespace

// Stored without sign extension: -1 becomes 0xFFFFFFFF in the low 32 bits, and the readers restore
// the sign by `kind`.
script_value_t script_value_t::from_int(int32_t v) {
  script_value_t r;
  r.kind = kInt;
  r.value = static_cast<uint32_t>(v);
  return r;
}

script_value_t script_value_t::from_uint(uint32_t v) {
  script_value_t r;
  r.kind = kUint;
  r.value = v;
  return r;
}

// `value` holds the raw bits of the double, not a converted number.
script_value_t script_value_t::from_double(double v) {
  script_value_t r;
  r.kind = kDouble;
  std::memcpy(&r.value, &v, sizeof v);
  return r;
}

// Copies of the value share one immutable string. `kind` has no meaning while `numeric` is false.
script_value_t script_value_t::from_text(std::string v) {
  script_value_t r;
  r.numeric = false;
  r.text = std::make_shared<const std::string>(std::move(v));
  return r;
}

// An unsigned value keeps its bits instead of clamping: 4294967295 reads as -1. Only doubles and
// texts clamp.
int32_t script_value_t::to_int() const {
  if (!numeric) return ScriptTextToInt(text ? text->c_str() : "");
  if (kind == kDouble) return ClampToInt(BitsToDouble(value));
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

uint32_t script_value_t::to_uint() const {
  if (!numeric) return ScriptTextToUint(text ? text->c_str() : "");
  if (kind == kDouble) return ClampToUint(BitsToDouble(value));
  return static_cast<uint32_t>(value);
}

// The kind decides the sign: the bits 0xFFFFFFFF give -1.0 as kInt and 4294967295.0 as kUint.
double script_value_t::to_double() const {
  if (!numeric) return ScriptTextToDouble(text ? text->c_str() : "");
  if (kind == kInt) return static_cast<int32_t>(static_cast<uint32_t>(value));
  if (kind == kUint) return static_cast<uint32_t>(value);
  return BitsToDouble(value);
}

float script_value_t::to_float() const { return static_cast<float>(to_double()); }

std::string script_value_t::to_text() const {
  if (!numeric) return text ? *text : std::string();
  // The longest text, "-2147483648", takes 12 bytes with its terminator.
  char buffer[16];
  if (kind == kInt) {
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int32_t>(static_cast<uint32_t>(value)));
    return buffer;
  }
  if (kind == kUint) {
    std::snprintf(buffer, sizeof buffer, "%u", static_cast<uint32_t>(value));
    return buffer;
  }
  return ScriptDoubleToText(BitsToDouble(value));
}

// The special forms contain a '.', so they take the double path: "1.#INF" gives 2147483647 and
// "1.#QNAN" gives 0.
int32_t ScriptTextToInt(const char* text) {
  if (text == nullptr) return 0;
  if (IsIntegerText(text)) return DecimalToInt(text);
  return ClampToInt(ScriptTextToDouble(text));
}

// Integer texts pass through the signed range first: "-1" wraps to 4294967295 and "4000000000"
// stops at 2147483647. With a fraction the double rules apply: "-1.0" gives 0 and "4000000000.0"
// keeps its value.
uint32_t ScriptTextToUint(const char* text) {
  if (text == nullptr) return 0;
  if (IsIntegerText(text)) return static_cast<uint32_t>(DecimalToInt(text));
  return ClampToUint(ScriptTextToDouble(text));
}

double ScriptTextToDouble(const char* text) {
  if (text == nullptr || *text == 0) return 0.0;
  // The special forms must match the whole text. With a leading blank, " 1.#INF" falls to strtod,
  // which stops at '#' and gives 1.
  if (text[0] == '-') {
    if (ScriptValueEqualsIgnoringCase(text, "-1.#INF"))
      return -std::numeric_limits<double>::infinity();
    // The sign bit is set in this NaN, which is how ScriptDoubleToText tells it from "1.#QNAN"
    // when writing it back.
    if (ScriptValueEqualsIgnoringCase(text, "-1.#IND")) return BitsToDouble(0xFFF8000000000000ull);
  }
  if (text[0] == '1') {
    if (ScriptValueEqualsIgnoringCase(text, "1.#INF"))
      return std::numeric_limits<double>::infinity();
    if (ScriptValueEqualsIgnoringCase(text, "1.#QNAN")) return BitsToDouble(0x7FF8000000000000ull);
  }
  return std::strtod(text, nullptr);
}

std::string ScriptDoubleToText(double value) {
  if (std::isinf(value)) return value < 0 ? "-1.#INF" : "1.#INF";
  if (std::isnan(value)) return std::signbit(value) ? "-1.#IND" : "1.#QNAN";
  std::ostringstream out;
  // More than the 17 digits a double needs to read back exactly, so 0.1 becomes
  // "0.10000000000000000555"; whole numbers such as 3.0 come out as "3".
  out.precision(20);
  out << value;
  return out ? out.str() : std::string();
}

// Keeps a copy in one of 32 rotating slots. The returned text lasts until 32 more non-empty texts
// have been stored, from whichever thread, so a caller that needs it longer must copy it.
const char* ScriptTempText(const char* text) {
  if (text == nullptr || *text == 0) return "";
  static std::mutex lock;
  static std::unique_ptr<std::array<std::string, 32>> ring;
  static size_t index = 0;
  std::lock_guard<std::mutex> guard(lock);
  if (!ring) ring = std::make_unique<std::array<std::string, 32>>();
  // After slot 31 the index stands at 32 and wraps to the oldest slot.
  if (index > 31) index = 0;
  std::string& slot = (*ring)[index++];
  slot.assign(text);
  return slot.c_str();
}
