// Tests of the shared scene text reader: the token sequence (delimiters, quotes, comments, double-byte
// text), the push-back, token values, and error lines with their line numbers and bounds.
#include "scene/text/text_loader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/sjis_text.h"
#include "platform/win32/debug_output.h"

namespace {

// Collects every token; "X" is reported as an error, "@back" is given back once, and with
// `errorAtEnd` the end of the text is reported too.
class TokenReader : public CTextLoader {
 public:
  // The name given here comes back at the head of each error line, as in "CTokenReader: error:
  // ...".
  TokenReader() : CTextLoader("CTokenReader") {}

  void PrintMessage(const char* message) override { lines.emplace_back(message); }
  using CTextLoader::IntegerValue;
  using CTextLoader::NumberValue;

  // The path is fixed because the expected error lines quote it. The size goes along with the
  // data, so a NUL inside the text doesn't end it.
  bool Read(std::string_view text) { return LoadImage("dir\\file.txt", text.data(), text.size()); }

  std::vector<std::string> tokens;
  std::vector<std::string> lines;
  bool errorAtEnd = false;

 protected:
  bool Parse(const char* token) override {
    bool gaveBack = false;
    for (; token != nullptr; token = ReadToken()) {
      // Recorded before the checks, so a token that is given back appears twice in the list.
      tokens.emplace_back(token);
      // Returning the report's result makes Read fail and leaves the rest of the text unread.
      if (std::strcmp(token, "X") == 0) return ReportError("bad %s!", token);
      // Giving the token back each time would make ReadToken return it forever; the flag lets the
      // second copy pass.
      if (std::strcmp(token, "@back") == 0 && !gaveBack) {
        gaveBack = true;
        PushBack();
      }
    }
    // The loop has run out of tokens here, so the report is made without a current one, and its
    // null argument is printed as "null".
    return errorAtEnd ? ReportError("end %s", nullptr) : true;
  }
};

using Tokens = std::vector<std::string>;

Tokens TokensOf(std::string_view text) {
  TokenReader reader;
  EXPECT_TRUE(reader.Read(text)) << text;
  return reader.tokens;
}

TEST(TextLoaderTest, CutsTheTextIntoTokens) {
  const std::string wide = SjisText("表示");  // its second byte is a backslash
  // Some rules the cases pin down: "//" opens a comment only where a token would start, so "3//"
  // is a plain token; empty quotes give an empty token, while doubled commas give none; a lone
  // carriage return ends a comment. The last text needs its explicit length of 5, or it would stop
  // at the NUL after "a".
  struct Case {
    std::string text;
    Tokens tokens;
  } cases[] = {
      {"@layer 3 // a comment, to the end\n@cull none", {"@layer", "3", "@cull", "none"}},
      {"@layer 3// not a comment\n", {"@layer", "3//", "not", "a", "comment"}},
      {"a,,b\t \t c\r\n\r\n", {"a", "b", "c"}},
      {"\"a b, c\" d", {"a b, c", "d"}},
      {"\"\" x \"y\"z", {"", "x", "y", "z"}},
      {"\"an open quote, to the end", {"an open quote, to the end"}},
      {"// only\r\n  // comments\n//", {}},
      {"a\r//one\rb\n//two\r\nc // last", {"a", "b", "c"}},
      {"a // one line\n// two\n\nb", {"a", "b"}},
      {wide + ",x\\y", {wide, "x\\y"}},
      {std::string("a\0b c", 5), {"a", "b", "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(TokensOf(c.text), c.tokens) << c.text;
}

TEST(TextLoaderTest, APushedBackTokenComesOnceMore) {
  EXPECT_EQ(TokensOf("a @back b"), (Tokens{"a", "@back", "@back", "b"}));
}

TEST(TextLoaderTest, TokenClasses) {
  TokenReader reader;
  EXPECT_TRUE(reader.IsComment("//x"));
  EXPECT_FALSE(reader.IsComment("/"));
  EXPECT_FALSE(reader.IsComment(""));
  EXPECT_TRUE(reader.IsKeyword("@x"));
  EXPECT_FALSE(reader.IsKeyword("x@"));
  // A leading digit or sign is enough for both classes, whatever follows; a leading dot makes a
  // number but not an integer.
  for (const char* integer : {"0", "9z", "+", "-x"}) {
    EXPECT_TRUE(reader.IsInteger(integer)) << integer;
    EXPECT_TRUE(reader.IsNumber(integer)) << integer;
  }
  EXPECT_FALSE(reader.IsInteger(".5"));
  EXPECT_TRUE(reader.IsNumber(".5"));
  EXPECT_FALSE(reader.IsNumber("e5"));
  EXPECT_STREQ(reader.GetDelimiters(), ", \t\r\n");
}

TEST(TextLoaderTest, ValuesComeFromTheLeadingDecimalPrefix) {
  const struct {
    const char* token;
    int32_t value;
  } integers[] = {{"12abc", 12},
                  {"+5", 5},
                  {"-", 0},
                  {"-0x10", 0},
                  {"2147483647", INT_MAX},
                  {"2147483648", INT_MAX},
                  {"-2147483648", INT_MIN},
                  {"-99999999999999999999", INT_MIN}};
  // Reading stops at the first character that doesn't fit, so "-0x10" is 0, and values beyond 32
  // bits are held at the nearest limit.
  for (const auto& c : integers) EXPECT_EQ(TokenReader::IntegerValue(c.token), c.value) << c.token;

  const struct {
    const char* token;
    float value;
  } numbers[] = {{"1.5e2x", 150.0f}, {".5", 0.5f}, {"-.25", -0.25f},  {"+", 0.0f},
                 {"0x10", 0.0f},     {"1e", 1.0f}, {"2e+1.5", 20.0f}, {"-2.5e3", -2500.0f},
                 {"1e-99", 0.0f},    {"7.", 7.0f}};
  for (const auto& c : numbers) {
    // Starting from -1 shows that a result of 0, as for "+", was really written.
    float value = -1.0f;
    EXPECT_TRUE(TokenReader::NumberValue(c.token, &value)) << c.token;
    // An exponent without digits is ignored, so "1e" is 1, and "2e+1.5" ends at the dot and gives
    // 20. "1e-99" is too small for a float and becomes 0, not a failure.
    EXPECT_EQ(value, c.value) << c.token;
  }
  // Values no float holds are refused and leave the target alone.
  for (const char* token : {"+inf", "-nan", "-INFINITY", "1e39", "-1e999", ".NaN"}) {
    float value = 5.0f;
    EXPECT_FALSE(TokenReader::NumberValue(token, &value)) << token;
    EXPECT_EQ(value, 5.0f) << token;
  }
}

TEST(TextLoaderTest, AnErrorNamesTheReaderFileAndLineOfTheCurrentToken) {
  struct Case {
    const char* text;
    bool errorAtEnd;
    const char* line;
  } cases[] = {
      {"X", false, "CTokenReader: error: file(dir\\file.txt): line(1): bad X!"},
      {"a\r\nb\rc\nd X", false, "CTokenReader: error: file(dir\\file.txt): line(4): bad X!"},
      {"// X\n\nX", false, "CTokenReader: error: file(dir\\file.txt): line(3): bad X!"},
      // Without a current token every line break counts.
      {"a\r\nb\n\n", true, "CTokenReader: error: file(dir\\file.txt): line(4): end null"},
      {"a", true, "CTokenReader: error: file(dir\\file.txt): line(1): end null"},
  };
  for (const Case& c : cases) {
    TokenReader reader;
    reader.errorAtEnd = c.errorAtEnd;
    EXPECT_FALSE(reader.Read(c.text)) << c.text;
    EXPECT_EQ(reader.lines, Tokens{c.line}) << c.text;
    EXPECT_EQ(reader.FilePath(), "dir\\file.txt");
  }

  // The token is data, never a format.
  class FormatReader : public TokenReader {
    // Reports the first token at once, so conversions inside the token have to come out letter for
    // letter.
    bool Parse(const char* token) override { return ReportError("bad %s", token); }
  } format;
  EXPECT_FALSE(format.Read("%s%n%x%p"));
  EXPECT_EQ(format.lines,
            Tokens{"CTokenReader: error: file(dir\\file.txt): line(1): bad %s%n%x%p"});
}

TEST(TextLoaderTest, AHugeTokenGivesALineCutToTheLogWithoutSplittingACharacter) {
  class HugeTokenReader : public TokenReader {
    bool Parse(const char* token) override { return ReportError("bad %s", token); }
  };
  const std::string wide = SjisText("表");
  // The line's 54 bytes before the token and 2018 whole characters fit in 4091 bytes.
  for (const size_t pad : {0u, 1u}) {
    HugeTokenReader reader;
    std::string text(pad, 'p');
    // 10000 bytes of token, far more than a line holds. Without padding the line stops at 54 +
    // 2018 × 2 = 4090 bytes, with one byte free that half a character would fill; with one byte of
    // padding it reaches 4091 exactly.
    for (int i = 0; i < 5000; ++i) text += wide;
    EXPECT_FALSE(reader.Read(text));
    ASSERT_EQ(reader.lines.size(), 1u);
    const std::string& line = reader.lines[0];
    EXPECT_EQ(line.rfind("CTokenReader: error: file(dir\\file.txt): line(1): bad ", 0), 0u);
    EXPECT_EQ(line.size(), 4090u + pad);
    EXPECT_EQ(line.substr(line.size() - 2), wide);
  }
}

TEST(TextLoaderTest, TheDefaultPrintWritesOneLogLine) {
  class LogReader : public CTextLoader {
   public:
    LogReader() : CTextLoader("CLogReader") {}
    // PrintMessage is not overridden here, so the report takes the default way to the debug
    // output.
    bool Parse(const char* token) override { return ReportError("bad %s", token); }
  } reader;
  std::string output;
  SetDebugOutputSink([&](std::string_view text) { output += text; });
  EXPECT_FALSE(reader.LoadImage("f.txt", "%n%s", 4));
  // The sink refers to the local string, so it is removed before that goes out of scope.
  SetDebugOutputSink({});
  EXPECT_EQ(output, "CLogReader: error: file(f.txt): line(1): bad %n%s\r\n");
}

TEST(TextLoaderTest, AMissingOrEmptyFileIsNotParsed) {
  TokenReader reader;
  EXPECT_FALSE(reader.Load("no\\such\\file.txt"));
  EXPECT_FALSE(reader.LoadImage("empty.txt", "", 0));
  // Both failures are silent: false is returned, but no error line is printed and Parse sees no
  // token.
  EXPECT_TRUE(reader.lines.empty());
  EXPECT_TRUE(reader.tokens.empty());
  EXPECT_EQ(reader.FilePath(), "*");
}

}  // namespace
