// Global words: each number's text, the unknown number's log line, and expansion in text (digits,
// a bare "#", double-byte characters kept whole, the cut at the buffer's size).
#include "scenario/global_words.h"

#include <gtest/gtest.h>

#include <string>

#include "core/log.h"
#include "platform/text/cp932.h"
#include "platform/win32/debug_output.h"
#include "script/script_vars.h"
#include "services/game_database.h"

namespace {

class GlobalWordsTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = GameDatabaseServices();
    GameDatabaseServices().item_name = [](const orvane::item_t& item) {
      return "item" + std::to_string(item.id);
    };
    LogEnabled = 1;
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
    ClearScriptVars();
  }
  void TearDown() override {
    SetDebugOutputSink({});
    ClearScriptVars();
    GameDatabaseServices() = saved_;
  }
  game_database_services saved_{};
  std::string log_;
};

TEST_F(GlobalWordsTest, EachNumberFormatsResultOrCode) {
  SetScriptVar("Result", -2);
  SetScriptVar("Code", 12);
  EXPECT_EQ(GetGlobalWord(0), "-2");
  EXPECT_EQ(GetGlobalWord(1), "12");
  EXPECT_EQ(GetGlobalWord(2), "4294967294");
  EXPECT_EQ(GetGlobalWord(3), "12");
  EXPECT_EQ(GetGlobalWord(6), "item4294967294");
  EXPECT_EQ(GetGlobalWord(7), "item12");
  SetScriptVarF("Result", 3.14159265);
  SetScriptVarF("Code", 1e20);
  EXPECT_EQ(GetGlobalWord(4), "3.14159");
  EXPECT_EQ(GetGlobalWord(5), "1e+20");
  EXPECT_TRUE(log_.empty());
}

TEST_F(GlobalWordsTest, UnknownNumberIsEmptyAndLogged) {
  EXPECT_EQ(GetGlobalWord(8), "");
  EXPECT_EQ(ExpandGlobalWords("a#9b"), "ab");
  EXPECT_EQ(GetGlobalWord(-1), "");
  EXPECT_EQ(log_,
            "GetGlobalWord: error. no(8)\r\nGetGlobalWord: error. no(9)\r\n"
            "GetGlobalWord: error. no(-1)\r\n");
}

TEST_F(GlobalWordsTest, ExpandsEveryHashInText) {
  SetScriptVar("Result", 5);
  SetScriptVar("Code", 7);
  struct Case {
    std::string text;
    std::string expanded;
  };
  const Case cases[] = {
      {"#0 and #1", "5 and 7"},
      {"#", "5"},            // no digit counts as word 0
      {"x#y", "x5y"},        // the same inside text
      {"#01", "7"},          // every digit belongs to the number
      {"#99999999999", ""},  // a huge number is one unknown word
      {Utf8ToCp932("ソ#1表"), Utf8ToCp932("ソ7表")},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandGlobalWords(c.text), c.expanded) << c.text;
}

TEST_F(GlobalWordsTest, ExpansionIsCutOnACharacterBoundary) {
  SetScriptVar("Result", 123);
  const std::string kanji = Utf8ToCp932("漢");
  const std::string text(kExpandedTextLimit - 2, 'a');
  struct Case {
    std::string text;
    std::string tail;  // what the expansion keeps after `text`
  };
  const Case cases[] = {
      {text + "b" + kanji, "b"},  // one byte left: the kanji goes whole
      {text + kanji, kanji},
      {text + "#0", "12"},  // a word is cut like any text
      {text + "bcd#0", "bc"},
  };
  for (const Case& c : cases) {
    const std::string expanded = ExpandGlobalWords(c.text);
    ASSERT_GE(expanded.size(), text.size());
    EXPECT_EQ(expanded.substr(text.size()), c.tail);
    EXPECT_LE(expanded.size(), kExpandedTextLimit);
  }
}

}  // namespace
