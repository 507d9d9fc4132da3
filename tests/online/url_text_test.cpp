// Query texts, the Base64 forms and reply parsing.
#include "online/url_text.h"

#include <gtest/gtest.h>

#include "online/server_reply.h"

namespace {

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(UrlTextTest, Base64ForQueries) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"abc", "YWJj"}, {"a", "YQ=="}, {"ab", "YWI="}, {"", ""}, {"\xfb\xff", "%2b%2f8="},
  };
  for (const Case& c : cases) EXPECT_EQ(online::Base64Encode(Bytes(c.in)), c.out) << c.in;
  // 57 bytes make one full line of 76 characters; one more byte starts a second line.
  EXPECT_EQ(online::Base64Encode(Bytes(std::string(57, 'a'))).find("\r\n"), std::string::npos);
  const std::string two = online::Base64Encode(Bytes(std::string(58, 'a')));
  EXPECT_EQ(two.find("\r\n"), 76u);
  EXPECT_EQ(two.substr(78), "YQ==");
  // An escape counts as one character and is never split by a line break.
  const std::string escaped = online::Base64Encode(Bytes(std::string(60, '\xff')));
  EXPECT_EQ(escaped.substr(0, 9), "%2f%2f%2f");
  const size_t lineBreak = escaped.find("\r\n");
  EXPECT_EQ(escaped.substr(lineBreak - 3, 3), "%2f");
}

TEST(UrlTextTest, FormQueryEncodesNamesAndValues) {
  EXPECT_EQ(online::BuildFormQuery({}), "");
  const std::pair<std::string_view, std::string_view> entries[] = {{"ss", "a b.png"},
                                                                   {"room", "x&y=z"}};
  EXPECT_EQ(online::BuildFormQuery(entries), "ss=a%20b.png&room=x%26y%3Dz");
}

TEST(ServerReplyTest, CodeMessageAndPairs) {
  const online::ServerReply reply =
      online::ParseServerReply("  100 \r\nAll fine\r\nempty=\r\nnext=a=b\nnext=second\nlast=v");
  EXPECT_EQ(reply, (online::ServerReply{{"result", "100"},
                                        {"message", "All fine"},
                                        {"empty", ""},
                                        {"next", "a=b"},
                                        {"last", "v"}}));
  const online::RoomReply rooms = online::ParseRoomReply("100 OK\nk=1\nk=2\n");
  EXPECT_EQ(rooms.count("k"), 2u);
  EXPECT_EQ(*online::FirstValue(rooms, "k"), "1");
  EXPECT_EQ(online::FirstValue(rooms, "none"), nullptr);
}

TEST(ServerReplyTest, RepliesWithoutACodeOrMessage) {
  const online::ServerReply parseError{{"result", "0"}, {"msg", "parse error."}};
  for (const char* text : {"", "   ", "\n100 OK"})
    EXPECT_EQ(online::ParseServerReply(text), parseError) << text;
  EXPECT_EQ(online::ParseServerReply("100\nk=v\n"),
            (online::ServerReply{{"result", "100"}, {"k", "v"}}));
  EXPECT_EQ(online::ParseServerReply("100 OK\ntrailing text"),
            (online::ServerReply{{"result", "100"}, {"message", "OK"}}));
}

TEST(ServerReplyTest, DecimalsReadAsTheCLibraryDoes) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{"42", 42},
               {"-7x", -7},
               {"abc", 0},
               {"", 0},
               {"99999999999", INT32_MAX},
               {"-99999999999", INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(online::DecimalOf(c.text), c.value) << c.text;
}

}  // namespace
