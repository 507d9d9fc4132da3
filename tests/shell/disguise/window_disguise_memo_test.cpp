// The memo's encodings and line breaks: what each byte-order mark shows, and the text written back.
#include "shell/disguise/window_disguise_memo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Decode(const std::vector<unsigned char>& bytes) {
  return DecodeMemo(bytes.data(), bytes.size());
}

TEST(MemoText, EachByteOrderMarkIsReadAndShownAsCp932) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"UTF-16 LE",
       {0xFF, 0xFE, 0x42, 0x30, 'a', 0},
       "\x82\xA0"
       "a"},
      {"UTF-16 BE",
       {0xFE, 0xFF, 0x30, 0x42, 0, 'a'},
       "\x82\xA0"
       "a"},
      {"UTF-8",
       {0xEF, 0xBB, 0xBF, 0xE3, 0x81, 0x82, 'a'},
       "\x82\xA0"
       "a"},
      {"CP932 as it is", {0x82, 0xA0, '\r', '\n', 'b'}, "\x82\xA0\r\nb"},
      // FF FE 00 00 marks a four-byte form: not UTF-16, so the bytes show up to the zero.
      {"four-byte mark", {0xFF, 0xFE, 0, 0, 'a', 0, 0, 0}, "\xFF\xFE"},
      {"odd last byte dropped", {0xFF, 0xFE, 'a', 0, 'b'}, "a"},
      {"lone surrogate", {0xFF, 0xFE, 0x00, 0xD8, 'a', 0}, "?a"},
      {"stops at a zero", {'a', 0, 'b'}, "a"},
      {"empty", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.bytes), c.shown);
  }
}

TEST(MemoText, EveryLineBreakBecomesCrLf) {
  EXPECT_EQ(WithCrLf("a\nb\rc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
  EXPECT_EQ(WithCrLf("\r"), "\r\n");
  EXPECT_EQ(WithCrLf("\x82\xA0"), "\x82\xA0");
}

}  // namespace
