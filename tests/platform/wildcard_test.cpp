// The wildcard match: "*" and "?" by character, a double-byte character counting as one.
#include "platform/fs/wildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WildcardMatch, Cases) {
  static const std::string manyA(300, 'a');
  struct Case {
    std::string pattern;
    std::string name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "readme.", true},
      {"*.dat", "item.dat", true},
      {"*.dat", "item.dat2", false},
      {"i?em.*", "item.dat", true},
      {"?", "", false},
      {"", "", true},
      {"", "a", false},
      {"*", "", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"*a*a*a*a*a*b", manyA, false},  // must not take exponential time
      // "?" takes a whole double-byte character; a trail byte "\" is never a character of its own.
      {"?.txt", "\x95\x5C.txt", true},
      {"??.txt", "\x95\x5C.txt", false},
      {"*\\*", "\x95\x5C", false},
      {"*\x5C", "\x95\x5C", false},
      {"\x95\x5C*", "\x95\x5C\x95\x41", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.matches)
        << c.pattern << " / " << c.name;
  }
}

}  // namespace
