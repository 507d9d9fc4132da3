/*
 * Cuts a message into lines, then splits each line into a colour and the text to show. Both steps
 * use the same scan, which moves by whole characters, so a search must start on a character's
 * first byte. A line whose colour cannot be read still becomes a row.
 */
#include "modes/prompt_message.h"

#include <optional>

#include "platform/text/cp932.h"

namespace orvane::usual {
namespace {

bool is_trail_byte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7e) || (byte >= 0x80 && byte <= 0xfc);
}

// The length of the character at `at`; a lead byte without a trail byte after it stands alone.
size_t character_length(std::string_view text, size_t at) {
  const bool pair = IsDBCSLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() &&
                    is_trail_byte(static_cast<unsigned char>(text[at + 1]));
  // The bytes 0x83 0x5d count as one character, so that 0x5d is not taken for "]".
  return pair ? 2 : 1;
}

// The byte offset of the first single-byte `wanted` at or after `from`, or npos.
size_t find_single_byte(std::string_view text, char wanted, size_t from) {
  for (size_t at = from; at < text.size(); at += character_length(text, at))
    if (text[at] == wanted) return at;
  return std::string_view::npos;
}

std::optional<uint32_t> hex_colour(std::string_view digits) {
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (const char c : digits) {
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value << 4 | digit;
  }
  // The top byte is forced to ff whatever was given: "ff8000" becomes 0xffff8000 and "f" becomes
  // 0xff00000f.
  return value | 0xff000000u;
}

prompt_message_row_t make_row(std::string_view line) {
  if (line.empty() || line.front() != '[') return {std::string(line), kPromptMessageColour};
  const size_t close = find_single_byte(line, ']', 1);
  // Without a closing bracket the "[" stays in the shown text.
  if (close == std::string_view::npos) return {std::string(line), kPromptMessageColour};
  const std::optional<uint32_t> colour = hex_colour(line.substr(1, close - 1));
  return {std::string(line.substr(close + 1)), colour.value_or(kPromptMessageColour)};
}

}  // namespace

std::vector<prompt_message_row_t> split_prompt_message(std::string_view message) {
  std::vector<prompt_message_row_t> rows;
  size_t start = 0;
  while (start < message.size()) {
    size_t end = find_single_byte(message, '\n', start);
    if (end == std::string_view::npos) end = message.size();
    // "a\n\nb" gives rows "a" and "b": the second search starts and ends at 2, so nothing is added
    // there.
    if (end > start) rows.push_back(make_row(message.substr(start, end - start)));
    start = end + 1;
  }
  return rows;
}

}  // namespace orvane::usual
