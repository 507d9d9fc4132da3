// The menu layer's texts: printed as the format says, and a text too long for its 1024 characters
// cut after its last whole character, never inside a double-byte one.
#include "saveload/menu_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(MenuTextTest, PrintsAndCutsOnACharacterBoundary) {
  char buffer[kMenuTextSize];
  EXPECT_STREQ(format_menu_text(buffer, "%02d: %s", 7, "label"), "07: label");

  struct Case {
    std::string text;
    size_t length;
  };
  const std::string kanji = "\x8A\xBF";  // one double-byte character
  const Case cases[] = {
      {std::string(1023, 'a'), 1023},                // fits exactly
      {std::string(2000, 'a'), 1023},                // cut
      {std::string(1022, 'a') + kanji, 1022},        // the character would end past the limit
      {std::string(1021, 'a') + kanji + "b", 1023},  // the character fits, the rest goes
      {std::string(1, 'a') + std::string(1200, '\x81'), 1023},  // lead bytes pair up as characters
  };
  for (const Case& c : cases) {
    format_menu_text(buffer, "%s", c.text.c_str());
    EXPECT_EQ(std::strlen(buffer), c.length) << c.text.size();
    EXPECT_EQ(std::string(buffer), c.text.substr(0, c.length));
  }
}

}  // namespace
