// "btlText": records and their count, fallbacks, the file tried again while missing, patterns
// with declared arguments, and the continue flag.
#include "gamedata/btl_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/script_vars.h"
#include "tests/gamedata/table_files.h"

namespace gamedata_test {
namespace {

using orvane::btl_texts_t;

std::string Records(const std::vector<std::string>& texts) {
  std::string bytes;
  for (std::string text : texts) {
    text.resize(btl_texts_t::kRecordSize, '\0');
    bytes += text;
  }
  return bytes;
}

btl_texts_t Texts(const std::string& bytes) {
  return btl_texts_t(reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<uint32_t>(bytes.size()));
}

class BtlTextTest : public TableFileHarness {};

TEST_F(BtlTextTest, OneTextPerWholeRecordUpToItsZero) {
  const btl_texts_t texts = Texts(Records({"first"}) + std::string(36, 'x'));
  EXPECT_EQ(log_, "warning: btlText: count error. (1 / 255)\r\n");
  EXPECT_EQ(texts.get(0).text, "first");
  EXPECT_FALSE(texts.get(1).found);

  const btl_texts_t full = Texts(Records(std::vector<std::string>(255, "\x82\xa0")) +
                                 std::string(64, 'y'));  // a 256th record: count 256
  EXPECT_EQ(full.get(254).text, "\x82\xa0");
  const btl_texts_t unterminated = Texts(std::string(64, 'z'));
  EXPECT_EQ(unterminated.get(0).text, std::string(64, 'z')) << "the record bounds the text";
}

TEST_F(BtlTextTest, MissingFileIsTriedAgainAtEachQuery) {
  EXPECT_FALSE(orvane::get_btl_text(0).found);
  EXPECT_EQ(orvane::btl_text(0, "fallback"), "fallback");
  EXPECT_EQ(orvane::btl_text_or(1, "or"), "or");

  std::vector<std::string> texts(255);
  texts[0] = "zero";
  texts[3] = "%d of %s";
  texts[4] = "%s";
  texts[5] = "100%% %n";
  WriteTable("btlText", Records(texts));
  EXPECT_EQ(orvane::btl_text(0, "fallback"), "zero");
  EXPECT_EQ(orvane::btl_text(1, "fallback"), "") << "an empty text is found";
  EXPECT_EQ(orvane::get_btl_text(255).found, false);
  EXPECT_EQ(orvane::get_btl_text(255).text, "");
  EXPECT_EQ(orvane::btl_text(255, "fallback"), "fallback");

  EXPECT_EQ(orvane::format_btl_text(3, {int64_t{2}, std::string_view("3")}).text, "2 of 3");
  log_.clear();
  for (int i = 0; i < 2; ++i) {
    const orvane::text_value_t mismatch = orvane::format_btl_text(4, {int64_t{2}});
    EXPECT_FALSE(mismatch.found);
    EXPECT_EQ(mismatch.text, "");
  }
  EXPECT_FALSE(orvane::format_btl_text(5, {int64_t{1}}).found);
  EXPECT_EQ(log_,
            "warning: btlText: format error. (4)\r\n"
            "warning: btlText: format error. (5)\r\n")
      << "each text is reported once";
  EXPECT_FALSE(orvane::format_btl_text(300, {}).found);
}

TEST_F(BtlTextTest, ContinueFlagGainsBitTwo) {
  SetScriptVar("ContinueFlag", 3);
  orvane::mark_continue_flag();
  EXPECT_EQ(GetScriptVar("ContinueFlag"), 7);
  ClearScriptVars();
  orvane::mark_continue_flag();
  EXPECT_EQ(GetScriptVar("ContinueFlag"), 4);
}

}  // namespace
}  // namespace gamedata_test
