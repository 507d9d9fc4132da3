// The wildcard match: "*" and "?" by character, a double-byte character counting as one, or by
// byte with ASCII letters folded.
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

TEST(WildcardMatch, ByByteFoldingAscii) {
  struct Case {
    std::string pattern;
    std::string name;
    bool matches;
  };
  const Case cases[] = {
      {"ITEM.*", "item.dat", true},     {"i?em.DAT", "ITEM.dat", true},
      {"?.txt", "\x95\x5C.txt", false},  // a byte at a time: a double-byte character is two
      {"??.txt", "\x95\x5C.txt", true}, {"*\x5C", "\x95\x5C", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name, platform::WildcardUnit::kByteFoldingAscii),
              c.matches)
        << c.pattern << " / " << c.name;
  }
}

}  // namespace
