// The bounded print: a text that does not fit is cut on a character boundary instead of ending
// the program, since a slot's label comes from a save file.
#include "saveload/menu_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/log.h"
#include "platform/text/cp932.h"

std::string_view whole_characters_within(std::string_view text, size_t limit) {
  limit = std::min(limit, text.size());
  size_t end = 0;
  while (end < limit && text[end] != '\0') {
    const size_t width = IsDBCSLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + width > limit) break;
    end += width;
  }
  return text.substr(0, end);
}

char* format_menu_text(char (&buffer)[kMenuTextSize], const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, kMenuTextSize, format, args);
  va_end(args);
  if (length < 0) {
    buffer[0] = '\0';
    LogPrintf("format_menu_text: the format cannot be printed. %s", format);
    return buffer;
  }
  if (static_cast<size_t>(length) < kMenuTextSize) return buffer;
  buffer[whole_characters_within(buffer, kMenuTextSize - 1).size()] = '\0';
  LogPrintf("format_menu_text: the text was cut to %d characters.",
            static_cast<int>(kMenuTextSize - 1));
  return buffer;
}
