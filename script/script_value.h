// `script_value_t`: one answer of a coded query, a number (signed, unsigned or double) or a text,
// with the conversions every script function result needs; and the ring of temporary texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct script_value_t {
  enum kind_t : int32_t { kInt = 0, kUint = 1, kDouble = 2 };

  bool numeric = true;
  int32_t kind = kInt;
  uint64_t value = 0;  // integers in the low 32 bits, a double's bits for kDouble
  std::shared_ptr<const std::string> text;

  static script_value_t from_int(int32_t v);
  static script_value_t from_uint(uint32_t v);
  static script_value_t from_double(double v);
  static script_value_t from_text(std::string v);

  int32_t to_int() const;
  uint32_t to_uint() const;
  double to_double() const;
  float to_float() const;
  std::string to_text() const;
};

// Text conversions shared with other readers of script-facing numbers.
int32_t ScriptTextToInt(const char* text);
uint32_t ScriptTextToUint(const char* text);
double ScriptTextToDouble(const char* text);
// A double as text with 20 significant digits, infinities and NaNs in their "1.#INF" forms.
std::string ScriptDoubleToText(double value);

// Copies the text into the next of 32 ring slots and returns the slot's characters, valid until 32
// further copies; a null or empty text gives a static empty text.
const char* ScriptTempText(const char* text);
