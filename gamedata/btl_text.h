// The interface texts of "btlText": 255 Shift-JIS texts of up to 63 bytes, read by number; every
// caller brings its own fallback, so the game runs with English texts without the file.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "gamedata/declared_format.h"

namespace orvane {

struct text_value_t {
  std::string text;
  bool found;
};

// The texts of one "btlText" file.
class btl_texts_t {
 public:
  static constexpr uint32_t kRecordSize = 64;
  static constexpr uint32_t kExpectedCount = 255;

  btl_texts_t() = default;
  // One text per whole 64-byte record, up to its first zero byte; logs a count other than 255.
  btl_texts_t(const unsigned char* bytes, uint32_t size);

  text_value_t get(uint32_t index) const;
  bool empty() const { return texts_.empty(); }

 private:
  std::vector<std::string> texts_;
};

// The program's texts; while there are none, each query reads the file again.
text_value_t get_btl_text(uint32_t index);
std::string btl_text(uint32_t index, const char* fallback);
std::string btl_text_or(uint32_t index, const std::string& fallback);

// The text with the arguments substituted into the conversions it must hold, one per argument
// and of the argument's type; a text that does not match answers as missing, logged once.
text_value_t format_btl_text(uint32_t index, std::initializer_list<format_arg_t> args);

// Sets bit 2 of the script variable "ContinueFlag", keeping its other bits.
void mark_continue_flag();

}  // namespace orvane
