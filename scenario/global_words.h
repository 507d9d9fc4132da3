// Global words: "#n" in message text stands for a value of the script variables "Result" and
// "Code" (as numbers or as the name of the item they hold). With the character steps that message
// text shares: text is cut only between whole Shift-JIS characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The most bytes an expanded text keeps (the 4096-byte buffer with its terminating zero).
inline constexpr size_t kExpandedTextLimit = 4095;

// The bytes of the character at `at`: 2 for a lead byte with a byte after it, else 1.
size_t CharacterBytesAt(std::string_view text, size_t at);
// The longest start of `text` of whole characters within `limit` bytes.
std::string_view CutOnCharacterBoundary(std::string_view text, size_t limit);

// The number of a global word: the single-byte decimal digits from `at` (none is 0; past
// 2^31 - 1 it stays there), `at` moved past them.
int32_t ReadGlobalWordNumber(std::string_view text, size_t& at);

// The text of global word `number`; empty, with a log line, for a number outside 0..7.
std::string GetGlobalWord(int32_t number);

// The text with each "#" and the decimal digits after it replaced by that global word (no digit
// counts as 0), cut on a character boundary at `kExpandedTextLimit` bytes.
std::string ExpandGlobalWords(std::string_view text);
