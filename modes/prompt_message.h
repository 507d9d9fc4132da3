// The message of a yes/no prompt as rows: one row per non-empty line, each in the default message
// colour or in the colour its leading "[rrggbb]" names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::usual {

inline constexpr uint32_t kPromptMessageColour = 0xff099aa2;

struct prompt_message_row_t {
  std::string text;
  uint32_t colour = kPromptMessageColour;

  bool operator==(const prompt_message_row_t&) const = default;
};

// Lines end at each line feed; lines and brackets are read by whole Shift-JIS characters, so a
// trail byte that looks like a line feed or a bracket never ends one. A line that starts with "["
// and holds a "]" takes the colour of the one to eight hexadecimal digits between them (opaque),
// or the default colour when they are anything else, and shows the text after the "]".
std::vector<prompt_message_row_t> split_prompt_message(std::string_view message);

}  // namespace orvane::usual
