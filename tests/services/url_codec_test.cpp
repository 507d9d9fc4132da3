// Query texts: which bytes are escaped, how escapes come back, and that the two agree.
#include <gtest/gtest.h>

#include <string>

#include "services/online.h"

namespace {

TEST(UrlCodec, EncodesReservedControlAndDoubleByteCharacters) {
  struct Case {
    std::string text;
    std::string encoded;
  };
  const Case cases[] = {
      {"a b&c", "a%20b%26c"},
      {";/?:@&=+,$#%<>\"", "%3B%2F%3F%3A%40%26%3D%2B%2C%24%23%25%3C%3E%22"},
      {"~!*'()-_.\x7F", "~!*'()-_.\x7F"},  // printable outside the set, and DEL, stay
      {"\t\r\n", "%09%0D%0A"},
      {"\x82\xA0", "%82%A0"},  // a double-byte character: two escapes
      {"\x95\x5C"
       "A",
       "%95%5CA"},  // its trail byte is escaped even where it reads as "\"
      {"\x83"
       "A",
       "%83%41"},              // ... or as a letter
      {"\xB1\xDF", "%B1%DF"},  // half-width katakana: one escape each
      {"x\x82", "x%82"},       // a lead byte with nothing after it
  };
  for (const Case& c : cases) EXPECT_EQ(OnlineServices().UrlEncode(c.text), c.encoded) << c.encoded;
}

TEST(UrlCodec, DecodesOnlyCompleteEscapes) {
  struct Case {
    std::string text;
    std::string decoded;
  };
  const Case cases[] = {
      {"%41+%42", "A+B"},  // the plus sign stays
      {"%4a%4A", "JJ"},   {"%82%a0", "\x82\xA0"},
      {"100%", "100%"},  // a percent sign near the end is copied, never read past
      {"%4", "%4"},       {"%zz%4g", "%zz%4g"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(OnlineServices().UrlDecode(c.text), c.decoded) << c.text;
}

TEST(UrlCodec, DecodingUndoesEncodingForEveryByte) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  const std::string encoded = OnlineServices().UrlEncode(all);
  EXPECT_EQ(encoded.find_first_of(" &=?#\"\x80\xFF"), std::string::npos);
  EXPECT_EQ(OnlineServices().UrlDecode(encoded), all);
}

}  // namespace
