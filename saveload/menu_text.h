// Texts of the menu layer's questions, formatted into at most 1023 characters.
#pragma once

#include <cstddef>

inline constexpr size_t kMenuTextSize = 1024;

// Prints the format into the buffer of kMenuTextSize characters (CP932). A longer text is cut
// after its last whole character that fits, with a log line; the result is always ended with a
// zero. Returns the buffer.
char* format_menu_text(char (&buffer)[kMenuTextSize], const char* format, ...)
    __attribute__((format(printf, 2, 3)));
