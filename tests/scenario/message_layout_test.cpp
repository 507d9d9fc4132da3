// Message line layout as the glyphs queued for the reveal show it: the line width with hanging
// closing punctuation, indents, colour spans, ruby groups and their x positions, escapes, words,
// the characters that cannot be shown, double-byte characters whose trail byte looks like markup,
// text past a line's or a page's limits, and the name plate.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "media/planes/d3d_plane.h"
#include "scenario/no_break_tables.h"
#include "scenario/pictures.h"
#include "scenario/ruby_font.h"
#include "script/script_vars.h"
#include "tests/scenario/message_layout_fixture.h"

namespace message_layout_test {
namespace {

class MessageLayout : public MessageLayoutFixture {};

TEST_F(MessageLayout, ThirtyColumnsAClosingMarkHangsAndNeverAThirtySecond) {
  struct Case {
    const char* what;
    std::string text;
    std::string firstRow;  // the first row's text, its indent left out
    std::string secondRow;
  };
  const Case cases[] = {
      {"a 31st ordinary character breaks", Repeat(kKan, 31), Repeat(kKan, 30), std::string(kKan)},
      {"a closing mark hangs as the 31st; the 32nd breaks",
       Repeat(kKan, 30) + std::string(kMaru) + std::string(kJi),
       Repeat(kKan, 30) + std::string(kMaru), std::string(kJi)},
      {"two closing marks with one column left both move",
       Repeat(kKan, 30) + std::string(kClose) + std::string(kMaru), Repeat(kKan, 30),
       std::string(kClose) + std::string(kMaru)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool shown = false;
    const auto rows = RowsOfPage(c.text, &shown);
    EXPECT_TRUE(shown);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Text(rows[0]), c.firstRow);
    EXPECT_EQ(Text(rows[1]), c.secondRow);
    // Both rows start one column in; each glyph one cell after the one before.
    EXPECT_EQ(rows[0][0].x, kTextX + kCell);
    EXPECT_EQ(rows[1][0].x, kTextX + kCell);
    EXPECT_EQ(rows[0].back().x, kTextX + kCell * static_cast<int32_t>(rows[0].size()));
    EXPECT_EQ(rows[0][0].y, kFirstRow);
    EXPECT_EQ(rows[1][0].y, kFirstRow + kLineAdvance);
  }
}

TEST_F(MessageLayout, IndentsHangOpeningCharactersInTheFirstColumn) {
  struct Case {
    const char* what;
    std::string text;
    int32_t firstX, secondX;  // where the first and the second row begin
  };
  const Case cases[] = {
      {"a line opened by a bracket has no indent; its continuation has one",
       std::string(kOpen) + Repeat(kKan, 40), kTextX, kTextX + kCell},
      {"a string that begins with the ideographic space starts in the third column",
       std::string(kSpace) + Repeat(kKan, 40), kTextX + kCell, kTextX + kCell},
      {"a continuation that begins with a bracket hangs",
       Repeat(kKan, 30) + std::string(kOpen) + std::string(kKan), kTextX + kCell, kTextX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool shown = false;
    const auto rows = RowsOfPage(c.text, &shown);
    EXPECT_TRUE(shown);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].x, c.firstX);
    EXPECT_EQ(rows[1][0].x, c.secondX);
  }
  // The bracket line holds the bracket and 30 characters.
  EXPECT_EQ(RowsOfPage(std::string(kOpen) + Repeat(kKan, 40))[0].size(), 31u);
}

TEST_F(MessageLayout, ColourSpansColourTheGlyphsAfterThemAndTakeNoColumn) {
  TheMessageState.textColor = 0x80FFFFFF;
  const std::string text = "[FF0000]" + std::string(kA) + "[]" + std::string(kI) + "[80ff0000]" +
                           std::string(kA) + "[FF00FF00]" + std::string(kI) + "[0]" +
                           std::string(kA) + "[00FF00";
  ASSERT_TRUE(LayOut(text));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  const uint32_t expected[] = {0x80FF0000, 0x80FFFFFF, 0x80FF0000, 0xFF00FF00, 0x80FFFFFF};
  ASSERT_EQ(rows[0].size(), std::size(expected));
  for (size_t i = 0; i < rows[0].size(); ++i) {
    EXPECT_EQ(rows[0][i].color, expected[i]) << i;
    EXPECT_EQ(rows[0][i].x, kTextX + kCell * static_cast<int32_t>(i + 1)) << i;
  }
}

TEST_F(MessageLayout, RubyIsCentredOverItsBaseAndMovesWithItWhole) {
  const std::string group =
      "{" + std::string(kKan) + std::string(kJi) + "/" + std::string(kKanji) + "}";
  ASSERT_TRUE(LayOut(group + "{" + std::string(kJi) + "/" + std::string(kKanji) + "}"));
  std::vector<int32_t> rubyX;
  for (const GlyphRecord& glyph : TheMessageState.glyphQueue) {
    if (glyph.font != RubyFont()) continue;
    rubyX.push_back(glyph.x);
    EXPECT_EQ(glyph.y, kFirstRow + 1 - 8);
  }
  // Over two cells each kana in its share of the base; over one cell the kana at their own
  // spacing, centred.
  const int32_t second = kTextX + 3 * kCell;
  EXPECT_EQ(rubyX,
            (std::vector<int32_t>{kTextX + kCell + 3, kTextX + kCell + 18, kTextX + kCell + 32,
                                  second - 1, second + 7, second + 15}));
  EXPECT_EQ(Text(Rows()[0]), std::string(kKan) + std::string(kJi) + std::string(kJi));

  // Near the end of the line the group moves whole; without ruby only the base is shown.
  for (const int useRuby : {1, 0}) {
    SCOPED_TRACE(useRuby);
    TheMessageState = MessageState{};
    Settings.MsgUseRuby = useRuby;
    ASSERT_TRUE(LayOut(Repeat(kKan, 29) + group));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Text(rows[0]), Repeat(kKan, 29));
    EXPECT_EQ(Text(rows[1]), std::string(kKan) + std::string(kJi));
    const size_t glyphs = TheMessageState.glyphQueue.size();
    EXPECT_EQ(glyphs, useRuby != 0 ? 34u : 31u);
    if (useRuby != 0) {
      EXPECT_EQ(TheMessageState.glyphQueue.back().y, kFirstRow + kLineAdvance - 7);
    }
  }
}

TEST_F(MessageLayout, MalformedGroupsAndSpansAreCut) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"a group without a slash shows nothing", std::string(kA) + "{abc}" + std::string(kI),
       std::string(kA) + std::string(kI)},
      {"an unclosed group drops the rest",
       std::string(kA) + "{" + std::string(kKan) + "/ab" + std::string(kI), std::string(kA)},
      {"an unclosed span hides the rest", std::string(kA) + "[FF" + std::string(kI),
       std::string(kA)},
      {"a closing bracket inside a character is not the span's end",
       "[FF" + std::string("\x81\x5d") + "]" + std::string(kA), std::string(kA)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool shown = false;
    const auto rows = RowsOfPage(c.text, &shown);
    EXPECT_TRUE(shown);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0]), c.shown);
  }
}

TEST_F(MessageLayout, TrailBytesThatLookLikeMarkupStayInTheirCharacters) {
  // "ソ" and "表" end in a backslash, "ー" in an opening bracket: a byte scanner would see the
  // escape "\n", "\r" and a colour span here.
  const std::string text = std::string(kSo) + "n" + std::string(kHyo) + "r" + std::string(kChoon) +
                           "FF]" + std::string(kSo) + "\\n" + std::string(kA);
  ASSERT_TRUE(LayOut(text));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  const std::vector<std::string> expected = {
      std::string(kSo), "n", std::string(kHyo), "r", std::string(kChoon), "F", "F", "]",
      std::string(kSo)};
  std::vector<std::string> texts;
  for (const GlyphRecord& glyph : rows[0]) texts.push_back(glyph.text);
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(Text(rows[1]), std::string(kA));
  // Single-byte characters take half a cell.
  EXPECT_EQ(rows[0][2].x, kTextX + kCell + kCell + kCell / 2);
}

TEST_F(MessageLayout, EscapesEndLines) {
  ASSERT_TRUE(LayOut(std::string(kA) + "\\r\\n" + std::string(kI) + "\r\n" + std::string(kA) +
                     "\n" + std::string(kI) + "\\r" + std::string(kA) + "\\n\\" + std::string(kI)));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 6u);
  // A backslash that starts no escape is shown, written twice for the font.
  EXPECT_EQ(Text(rows[5]), "\\\\" + std::string(kI));
  EXPECT_EQ(rows[5][1].x, kTextX + kCell + kCell / 2);
}

TEST_F(MessageLayout, UnshowableCharactersBecomeSpacesAndFailTheLine) {
  for (const std::string bad : {"\xb1", "\x07", "\x7f"}) {
    bool shown = true;
    const auto rows = RowsOfPage(std::string(kA) + bad + std::string(kI), &shown);
    EXPECT_FALSE(shown);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0]), std::string(kA) + " " + std::string(kI));
  }
}

TEST_F(MessageLayout, GlobalWordsAreInsertedAndATrailingHashReadsNothing) {
  ClearScriptVars();
  SetScriptVar("Result", 42);
  ASSERT_TRUE(LayOut(std::string(kA) + "#0" + std::string(kI) + "#"));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Text(rows[0]), std::string(kA) + "42" + std::string(kI));
  EXPECT_EQ(rows[0][3].x, kTextX + 3 * kCell);
  ClearScriptVars();
}

TEST_F(MessageLayout, LinesPastTheLimitsAreCut) {
  // A line is cut at the line buffer's size and goes on in the next, however many columns a
  // script asked for.
  std::vector<std::vector<GlyphRecord>> rows;
  for (const int32_t columns : {5000, INT32_MAX}) {
    TheMessageState = MessageState{};
    TheMessageState.textColumns = columns;
    ASSERT_TRUE(LayOut(Repeat(kKan, 1500)));
    rows = Rows();
    ASSERT_EQ(rows.size(), 2u) << columns;
    EXPECT_EQ(rows[0].size(), (kMessageLineLimit - 2) / 2) << columns;
    EXPECT_EQ(rows[0].size() + rows[1].size(), 1500u) << columns;
  }

  // A page holds 11 lines; the rest is dropped and said once.
  TheMessageState = MessageState{};
  log_.clear();
  ASSERT_TRUE(LayOut({Repeat(std::string(kA) + "\\n", 12), std::string(kI)}));
  rows = Rows();
  EXPECT_EQ(rows.size(), 11u);
  EXPECT_EQ(TheMessageState.lineCount, 11);
  EXPECT_EQ(log_, "LayoutPageLine: warning. the page is full; the rest is not shown.\r\n");
}

TEST_F(MessageLayout, NarrowColumnsStillTakeACharacterALine) {
  TheMessageState.textColumns = 1;
  ASSERT_TRUE(LayOut(Repeat(kKan, 3) + "{" + std::string(kKan) + std::string(kJi) + "/" +
                     std::string(kKanji) + "}"));
  // One character a line, and the ruby group on a line of its own.
  EXPECT_EQ(TheMessageState.lineCount, 4);
}

TEST_F(MessageLayout, PagesStartOnceAndCountTheirAutoWait) {
  Settings.MsgAutoInterval = 1000;
  Settings.MsgAutoUnit = 60;
  ASSERT_TRUE(LayOut({std::string(kA) + std::string(kI), std::string(kA)}));
  // The second string goes on below the first, its glyphs after the first's.
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_GT(rows[1][0].revealAt, rows[0][1].revealAt);
  // The page interval, then 60 ms for each two bytes of each line with its indent.
  EXPECT_EQ(TheMessageState.autoWaitMs, 1000u + 6 * 60 / 2 + 4 * 60 / 2);
}

TEST_F(MessageLayout, TheNamePlateIsDrawnAtOnceAndTakesNoLine) {
  bool pageStart = true;
  size_t consumed = 0;
  ASSERT_TRUE(
      LayoutPageLine(pageStart, std::string(kA) + "%d%%", {}, consumed, true, font_, false));
  EXPECT_EQ(consumed, 0u);
  EXPECT_EQ(TheMessageState.lineCount, 0);
  EXPECT_TRUE(TheMessageState.glyphQueue.empty());
  // The name is shown as it is, never read as a format; its cursor is on the name row.
  EXPECT_EQ(TheMessageState.textCursor[1], 452 - kTop + static_cast<int32_t>(font_->lineHeight));
  EXPECT_EQ(TheMessageState.autoWaitMs,
            static_cast<uint32_t>(Settings.MsgAutoInterval) + 6 * Settings.MsgAutoUnit / 2);
}

TEST_F(MessageLayout, AFacePictureNarrowsTheLineAndMovesItSixCellsRight) {
  D3DPlane face;
  ThePictureState.facePlane = &face;
  const auto rows = RowsOfPage(Repeat(kKan, 30));
  ThePictureState.facePlane = nullptr;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].size(), 24u);
  EXPECT_EQ(rows[0][0].x, kTextX + 6 * kCell + kCell);
  EXPECT_EQ(rows[1][0].x, kTextX + 6 * kCell + kCell);
}

TEST_F(MessageLayout, ReadPagesTakeTheirColourWhenTheSettingAsks) {
  struct Case {
    int setting;
    bool pageIsNew;
    uint32_t color;
  };
  for (const Case& c :
       {Case{1, false, 0xFF00C0FF}, Case{1, true, 0xFF112233}, Case{0, false, 0xFF112233}}) {
    Settings.MsgAlreadyColor = c.setting;
    ReadPageState.pageIsNew = c.pageIsNew;
    TheMessageState = MessageState{};
    TheMessageState.textColor = 0xFF112233;
    ASSERT_TRUE(LayOut(std::string(kA)));
    EXPECT_EQ(TheMessageState.glyphQueue.at(0).color, c.color);
  }
}

TEST_F(MessageLayout, ADrawPointMovesTheOriginAndTheCursorWithThePlanes) {
  TheMessageState.textDrawPoint = {100, 50};
  ASSERT_TRUE(LayOut(std::string(kA)));
  const auto& glyph = TheMessageState.glyphQueue.at(0);
  EXPECT_EQ(glyph.x, 1 + kCell);  // int(1.99 s), then the indent
  EXPECT_EQ(glyph.y, 1 + 8);      // int(1.99 s) + R
  // The planes are moved so that (1, 9) of the target lands on the draw point; the cursor is
  // given less the word plane's own position (0, 451).
  TheMessageState.textCursor = {1, 9};
  EXPECT_EQ(GetTextCursorScreen(), (std::array<int32_t, 2>{100, 50 - 451}));
  TheMessageState.textDrawPoint = {kTextDrawPointUnset, kTextDrawPointUnset};
  EXPECT_EQ(GetTextCursorScreen(), (std::array<int32_t, 2>{1, 9}));
}

TEST(NoBreakTables, HoldTheirCharacters) {
  int closing = 0, opening = 0;
  for (int lead = 0x81; lead <= 0x84; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const char c[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      closing += IsClosingCharacter(std::string_view(c, 2)) ? 1 : 0;
      opening += IsOpeningCharacter(std::string_view(c, 2)) ? 1 : 0;
    }
  }
  EXPECT_EQ(closing, 54);
  EXPECT_EQ(opening, 12);
  EXPECT_TRUE(IsClosingCharacter(kChoon));
  EXPECT_TRUE(IsClosingCharacter(kMaru));
  EXPECT_TRUE(IsOpeningCharacter(kSpace));
  EXPECT_TRUE(IsOpeningCharacter(kOpen));
  EXPECT_FALSE(IsClosingCharacter(kA));
  EXPECT_FALSE(IsOpeningCharacter("["));
}

TEST(RubyFont, IsOneBitBelowFourteenPixels) {
  EXPECT_EQ(RubyLogFont(8).lfQuality, NONANTIALIASED_QUALITY);
  EXPECT_EQ(RubyLogFont(13).lfQuality, NONANTIALIASED_QUALITY);
  EXPECT_EQ(RubyLogFont(14).lfQuality, ANTIALIASED_QUALITY);
  EXPECT_EQ(RubyLogFont(8).lfHeight, 8);
}

}  // namespace
}  // namespace message_layout_test
