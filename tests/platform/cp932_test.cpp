// CP932 stepping, the game's lower-casing and the conversions to and from Unicode.
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(Cp932, LeadBytesAndStepping) {
  struct Case {
    unsigned char byte;
    bool lead;
  };
  for (const Case& c : {Case{0x80, false}, Case{0x81, true}, Case{0x9F, true}, Case{0xA0, false},
                        Case{0xDF, false}, Case{0xE0, true}, Case{0xFC, true}, Case{0xFD, false}}) {
    EXPECT_EQ(IsDBCSLeadByte(c.byte), c.lead) << int(c.byte);
  }
  const char* table =
      "\x95\x5C"
      "a";  // the trail byte of this character is a backslash
  EXPECT_EQ(CharNextA(table), table + 2);
  EXPECT_EQ(CharNextA(table + 2), table + 3);
  EXPECT_EQ(CharNextA(table + 3), table + 3);  // never past the end
  const char* cut = "\x95";                    // a lead byte with no trail
  EXPECT_EQ(CharNextA(cut), cut + 1);
}

TEST(Cp932, LowerCaseTable) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"ABC xyz \\[Z]", "abc xyz \\[z]"},
      {"\x82\x60\x82\x79", "\x82\x81\x82\x9A"},  // full-width A and Z
      {"\x83\x9F\x83\xB6", "\x83\xBF\x83\xD6"},  // Greek capitals, first and last
      {"\x84\x4E\x84\x4F", "\x84\x7E\x84\x80"},  // Cyrillic around the hole at 0x847F
      {"\x83\x41\x83\x5A", "\x83\x41\x83\x5A"},  // katakana whose trail bytes are 'A' and 'Z'
      {"\x95\x5C", "\x95\x5C"},
      {"AB\x82", "ab\x82"},  // a lead byte at the end stays
  };
  for (const Case& c : cases) EXPECT_EQ(LowerCp932(c.in), c.out) << c.in;
}

// Every double-byte capital must lower to the character Unicode calls its small form.
TEST(Cp932, LoweredCapitalsAgreeWithUnicode) {
  struct Range {
    unsigned first, last;
  };
  for (const Range& r : {Range{0x8260, 0x8279}, Range{0x839F, 0x83B6}, Range{0x8440, 0x8460}}) {
    for (unsigned code = r.first; code <= r.last; ++code) {
      const std::string capital{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
      const std::u32string upper = Cp932ToUtf32(capital);
      const std::u32string lower = Cp932ToUtf32(LowerCp932(capital));
      ASSERT_EQ(upper.size(), 1u) << std::hex << code;
      ASSERT_EQ(lower.size(), 1u) << std::hex << code;
      const char32_t expected = upper[0] == U'\u0401' ? U'\u0451' : upper[0] + 0x20;
      EXPECT_EQ(lower[0], expected) << std::hex << code;
    }
  }
}

TEST(Cp932, CompareIgnoringCase) {
  EXPECT_EQ(lstrcmpiA("Data\\ITEM.dat", "data\\item.DAT"), 0);
  EXPECT_EQ(lstrcmpiA("\x82\x60", "\x82\x81"), 0);
  EXPECT_LT(lstrcmpiA("a", "B"), 0);
  EXPECT_GT(lstrcmpiA("\x95\x5C", "z"), 0);         // bytes compare unsigned
  EXPECT_NE(lstrcmpiA("\x83\x41", "\x83\x61"), 0);  // trail bytes are not letters
}

TEST(Cp932, ConversionsRoundTrip) {
  const std::string utf8 = "表示 テスト ABC";
  const std::string cp932 = "\x95\x5C\x8E\xA6 \x83\x65\x83\x58\x83\x67 ABC";
  EXPECT_EQ(Utf8ToCp932(utf8), cp932);
  EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
  EXPECT_EQ(Cp932ToUtf32("\x95\x5C"
                         "a"),
            U"表a");
  EXPECT_EQ(Cp932ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Cp932, UndecodableBecomesQuestionMark) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {Case{"a\x85\x40z", "a?z"}, Case{"a\x82", "a?"}, Case{"\x80", "?"}})
    EXPECT_EQ(Cp932ToUtf8(c.in), c.out);
  for (const Case& c : {Case{"a\xF0\x9F\x98\x80z", "a?z"}, Case{"a\xC3", "a?"},
                        Case{"\xFF"
                             "b",
                             "?b"}})
    EXPECT_EQ(Utf8ToCp932(c.in), c.out);
  EXPECT_EQ(Cp932ToUtf32("\x85\x40"), U"?");
}

TEST(Cp932, ConvertsOnManyThreads) {
  std::vector<std::thread> threads;
  std::vector<int> wrong(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 2000; ++i) {
        if (Cp932ToUtf8(Utf8ToCp932("表示テスト")) != "表示テスト") ++wrong[t];
        if (Cp932ToUtf8("a\x82") != "a?") ++wrong[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int w : wrong) EXPECT_EQ(w, 0);
}

}  // namespace
