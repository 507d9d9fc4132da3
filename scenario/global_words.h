// Global words: "#n" in message text stands for a value of the script variables "Result" and
// "Code" (as numbers or as the name of the item they hold).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The most bytes an expanded text keeps (the 4096-byte buffer with its terminating zero).
inline constexpr size_t kExpandedTextLimit = 4095;

// The text of global word `number`; empty, with a log line, for a number outside 0..7.
std::string GetGlobalWord(int32_t number);

// The text with each "#" and the decimal digits after it replaced by that global word (no digit
// counts as 0), cut on a character boundary at `kExpandedTextLimit` bytes.
std::string ExpandGlobalWords(std::string_view text);
