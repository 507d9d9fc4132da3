// The wildcard match: "*" and "?" by character, a double-byte character counting as one, or by
// byte with ASCII letters folded.
#include "platform/fs/wildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One table for both units: what a file search (by character) and the pack (by byte, ASCII
// letters folded) make of each pattern.
TEST(WildcardMatch, ByCharacterAndByByte) {
  static const std::string manyA(300, 'a');
  struct Case {
    std::string pattern;
    std::string name;
    bool byCharacter;
    bool byByte;
  };
  const Case cases[] = {
      {"*.*", "readme.", true, true},
      {"*.dat", "item.dat", true, true},
      {"*.dat", "item.dat2", false, false},
      {"i?em.*", "item.dat", true, true},
      {"?", "", false, false},
      {"", "", true, true},
      {"", "a", false, false},
      {"*", "", true, true},
      {"a*b*c", "aXbYbZc", true, true},
      {"a*b*c", "aXbYbZ", false, false},
      {"*a*a*a*a*a*b", manyA, false, false},  // must not take exponential time
      // By byte, letters are folded; by character, callers lower both sides first.
      {"ITEM.*", "item.dat", false, true},
      {"i?em.DAT", "ITEM.dat", false, true},
      // By character "?" takes a whole double-byte character and a trail byte "\" is never a
      // character of its own; by byte a double-byte character is two.
      {"?.txt", "\x95\x5C.txt", true, false},
      {"??.txt", "\x95\x5C.txt", false, true},
      {"*\\*", "\x95\x5C", false, true},
      {"*\x5C", "\x95\x5C", false, true},
      {"\x95\x5C*", "\x95\x5C\x95\x41", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.byCharacter)
        << "by character: " << c.pattern << " / " << c.name;
    EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name, platform::WildcardUnit::kByteFoldingAscii),
              c.byByte)
        << "by byte: " << c.pattern << " / " << c.name;
  }
}

}  // namespace
