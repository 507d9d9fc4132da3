// Splitting a login reply in place: code, message and pairs, and never a byte past the reply.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "services/online.h"

namespace {

// The reply in a buffer of exactly its bytes and the terminating zero, as a server read leaves it,
// so that a read past the end is caught.
struct Reply {
  explicit Reply(const std::string& text) : bytes(text.begin(), text.end()) {
    bytes.push_back('\0');
  }
  int32_t Parse(LoginReply& out) {
    return OnlineServices().ParseLoginReply(bytes.data(), bytes.size() - 1, out);
  }
  std::vector<char> bytes;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs PairsOf(const LoginReply& reply) {
  Pairs pairs;
  for (int i = 0; i < reply.count; ++i)
    pairs.emplace_back(reply.pairs[i].key, reply.pairs[i].value);
  return pairs;
}

TEST(LoginReply, SplitsCodeMessageAndPairs) {
  struct Case {
    std::string reply;
    int32_t code;
    std::string message;
    Pairs pairs;
  };
  const Case cases[] = {
      {"100 Welcome\r\ntoken=abc\r\nnickname=bob\r\n",
       100,
       "Welcome",
       {{"token", "abc"}, {"nickname", "bob"}}},
      {"", -1, "", {}},
      {"   ", -1, "", {}},
      {"  200", 200, "", {}},
      {"100\ntoken=t\n", 100, "", {{"token", "t"}}},     // no space after the code: no message
      {"100 \ntoken=abc", 100, "", {{"token", "abc"}}},  // the first line ends: an empty message
      {"100 \r\ntoken=abc\r\n", 100, "", {{"token", "abc"}}},
      {"100 ok\nnote\ntoken=abc\n",
       100,
       "ok",
       {{"token", "abc"}}},  // a line without "=" is no pair
      {"100 ok\na=1\n\nplain\r\nb=2", 100, "ok", {{"a", "1"}, {"b", "2"}}},
      {"100 ok\nempty=\nnext=1\n", 100, "ok", {{"empty", ""}, {"next", "1"}}},
      {"100 ok\nlast=tail", 100, "ok", {{"last", "tail"}}},  // the last value ends with the reply
      {"100 ok\ntrailing text", 100, "ok", {}},
      {"100 ok\nkey=", 100, "ok", {{"key", ""}}},
      {"abc hi", 0, "hi", {}},
      {"-5 bad", -5, "bad", {}},
      {"99999999999 big", INT_MAX, "big", {}},
      {"100 two words here\n", 100, "two words here", {}},
  };
  for (const Case& c : cases) {
    Reply reply(c.reply);
    LoginReply out;
    EXPECT_EQ(reply.Parse(out), c.code) << c.reply;
    EXPECT_EQ(out.code, c.code) << c.reply;
    EXPECT_STREQ(out.message, c.message.c_str()) << c.reply;
    EXPECT_EQ(PairsOf(out), c.pairs) << c.reply;
  }
}

TEST(LoginReply, KeepsAtMost128Pairs) {
  std::string text = "100 ok\n";
  for (int i = 0; i < 200; ++i) text += "k" + std::to_string(i) + "=v\n";
  Reply reply(text);
  LoginReply out;
  reply.Parse(out);
  ASSERT_EQ(out.count, kMaxLoginReplyPairs);
  EXPECT_STREQ(out.pairs[127].key, "k127");
}

TEST(LoginReply, StopsAtTheGivenLength) {
  Reply reply("100 ok\nk=v\n");
  LoginReply out;
  EXPECT_EQ(OnlineServices().ParseLoginReply(reply.bytes.data(), 6, out), 100);
  EXPECT_STREQ(out.message, "ok");
  EXPECT_EQ(out.count, 0);
  EXPECT_EQ(OnlineServices().ParseLoginReply(nullptr, 10, out), -1);
}

}  // namespace
