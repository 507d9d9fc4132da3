// Texts of the menu layer's questions, formatted into at most 1023 characters.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr size_t kMenuTextSize = 1024;

// The longest start of the text (up to a zero) of whole CP932 characters within `limit` bytes: a
// lead byte whose trail byte would not fit, or is past the end, is left out.
std::string_view whole_characters_within(std::string_view text, size_t limit);

// Prints the format into the buffer of kMenuTextSize characters (CP932). A longer text is cut
// after its last whole character that fits, with a log line; the result is always ended with a
// zero. Returns the buffer.
char* format_menu_text(char (&buffer)[kMenuTextSize], const char* format, ...)
    __attribute__((format(printf, 2, 3)));
