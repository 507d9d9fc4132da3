// Shift-JIS characters as the message layout sees them: the bytes of one character in a bounded
// text, and the two tables of Japanese line breaking, characters that may not begin a line
// (closing punctuation, small kana, the long vowel mark) and characters that open a phrase.
#pragma once

#include <cstddef>
#include <string_view>

// The bytes of the character at the start of the text: 2 for a lead byte followed by a non-zero
// byte, else 1; 0 for an empty text.
size_t CharacterBytes(std::string_view text);
// The first character of the text.
std::string_view FirstCharacter(std::string_view text);

// Whether the character may not begin a line.
bool IsClosingCharacter(std::string_view character);
// Whether the character opens a phrase (the ideographic space and the opening brackets).
bool IsOpeningCharacter(std::string_view character);
