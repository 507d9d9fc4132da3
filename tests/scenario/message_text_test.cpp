// Closing a page: the strings of a page laid out and revealed in turn, the deadline of a page's
// seconds and of auto mode (with and without a voice), instant pages, the speaker name for one
// page, the warning of a character that cannot be shown, the thumbnail request, the page text and
// the page end; the font, frame and text settings; the shown length of marked-up text.
#include "scenario/message_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/text/cp932.h"
#include "scenario/capture_state.h"
#include "scenario/engine_switches.h"
#include "scenario/message_page_length.h"
#include "scenario/message_page_style.h"
#include "scenario/message_page_testing.h"
#include "scenario/replay_state.h"
#include "script/script_vars.h"
#include "services/game_modes.h"
#include "tests/scenario/message_layout_fixture.h"

namespace message_layout_test {
namespace {

// Closes pages through the C++ functions and reads the outcome from the global message, window and
// capture states. Page queues its strings with PushMessageText, then ShowPage lays them out, gives
// each glyph that is not instant a reveal time and sets the deadline that ends the page.
// RevealDueGlyphs later releases glyphs against revealClock, and EndPage closes the page. Because
// all of this state is global, the fixture resets it around each test, and tests with several
// cases reset TheMessageState again inside their loops. The flag here stands in for a playing
// voice.
bool voicePlays = false;

class MessagePage : public MessageLayoutFixture {
 protected:
  void SetUp() override {
    MessageLayoutFixture::SetUp();
    // googletest still runs TearDown after a skipped or failed SetUp, so an early return here
    // leaves savedGameModes_ empty and TearDown has to cope with that.
    if (IsSkipped() || HasFatalFailure()) return;
    savedGameModes_ = GameModesServices();
    GameModesServices().GameModeBusyCount = [] { return 0; };
    voicePlays = false;
    // The query reads the file-level flag at each call, so a test can switch the voice on or off
    // between pages without installing it again.
    SetVoicePlayingQueryForTesting([] { return voicePlays; });
    TheCaptureState = CaptureState{};
    TheEngineSwitches = EngineSwitches{};
    TheReplayState = ReplayState{};
    ClearScriptVars();
  }
  void TearDown() override {
    SetVoicePlayingQueryForTesting(nullptr);
    // After an early return from SetUp the saved table is still empty, and copying it back would
    // wipe the live services.
    if (savedGameModes_.GameModeBusyCount != nullptr) GameModesServices() = savedGameModes_;
    ClearScriptVars();
    MessageLayoutFixture::TearDown();
  }

  // `_text` for each string, then `_page`.
  static void Page(const std::vector<std::string>& strings, double seconds = 0.0) {
    for (const std::string& text : strings) PushMessageText(text.c_str());
    ShowPage(1, seconds, false);
  }

  // Lists the queue in order; a glyph that has already been released reads -1.0 instead of its
  // time.
  static std::vector<double> RevealTimes() {
    std::vector<double> times;
    for (const GlyphRecord& glyph : TheMessageState.glyphQueue) times.push_back(glyph.revealAt);
    return times;
  }

 private:
  game_modes_services savedGameModes_{};
};

TEST_F(MessagePage, AnEmptyTextLaysNoLineAndWaitsOnlyThePageStart) {
  TheMessageWindow.autoMode = true;
  Page({""});
  const MessageState& m = TheMessageState;
  EXPECT_TRUE(m.glyphQueue.empty());
  // Zero lines still means an open page; a closed one has -1.
  EXPECT_EQ(m.lineCount, 0);
  EXPECT_EQ(m.autoWaitMs, 1000u);
  EXPECT_EQ(m.autoDeadlineMs, 1000u);
  EXPECT_TRUE(m.pageWaiting);
  EXPECT_TRUE(m.textShown);
  EXPECT_EQ(m.pageCounter, 1);
  EXPECT_EQ(TheMessageWindow.clickWaitFlags & kClickWaitShown, 0u) << "no line, no cursor";
  EXPECT_TRUE(m.textQueue.empty());
}

TEST_F(MessagePage, TheStringsOfAPageAreRevealedOneAfterTheOther) {
  Page({std::string(kKan) + std::string(kJi), std::string(kA) + std::string(kI)});
  const double d = 0.015;  // TextSpeed 8
  const std::vector<double> times = RevealTimes();
  ASSERT_EQ(times.size(), 4u);
  // The second string carries on where the first stopped: the four glyphs come at 0, 15, 30 and 45
  // ms, with no extra pause between the strings.
  for (size_t i = 0; i < times.size(); ++i) EXPECT_DOUBLE_EQ(times[i], d * i) << i;
  // What remains is the time of the last glyph, three delays and not four, because the first glyph
  // appears at 0.
  EXPECT_DOUBLE_EQ(GetRevealRemaining(), 3 * d);
  EXPECT_EQ(TheMessageState.lineCount, 2);
  EXPECT_NE(TheMessageWindow.clickWaitFlags & kClickWaitShown, 0u);

  // A clock of 22.5 ms lies between the second and third glyph, so those at 0 and 15 ms are
  // released and those at 30 and 45 ms keep their times.
  TheMessageState.revealClock = 1.5 * d;
  RevealDueGlyphs();
  EXPECT_EQ(RevealTimes(), (std::vector<double>{-1.0, -1.0, 2 * d, 3 * d}));
  EXPECT_FALSE(IsRevealDone());
  RevealAllNow();
  RevealDueGlyphs();
  EXPECT_TRUE(IsRevealDone());
}

TEST_F(MessagePage, APagesSecondsCountFromItsLastGlyph) {
  Page({Repeat(kKan, 5)}, 2.5);
  const MessageState& m = TheMessageState;
  EXPECT_DOUBLE_EQ(m.pageWaitSeconds, 2.5);
  // Five glyphs 15 ms apart put the last at about 60 ms, so the page ends near 2560 ms. The reveal
  // time is cut to whole milliseconds before the page's 2500 are added.
  EXPECT_EQ(m.autoDeadlineMs, static_cast<uint32_t>(GetRevealRemaining() * 1000.0) + 2500u);
  EXPECT_EQ(GetRevealRemaining() > 0.0, true);
}

TEST_F(MessagePage, InstantPagesQueueNothing) {
  struct Case {
    const char* what;
    int32_t textSpeed;
    double drawTime;
  };
  // Three routes to a delay of zero. In the first two the draw time of -1 leaves the choice to the
  // text speed; in the third an explicit 0 overrides speed 8, which would otherwise give 15 ms a
  // glyph.
  const Case cases[] = {{"text speed 12", 12, -1.0},
                        {"a speed outside the table", -1, -1.0},
                        {"a draw time of 0", 8, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reset has to come before SetTextDrawTime, since the draw time is stored in this same
    // state and would be lost.
    TheMessageState = MessageState{};
    Settings.TextSpeed = c.textSpeed;
    SetTextDrawTime(c.drawTime);
    EXPECT_DOUBLE_EQ(GetCharDelay(), 0.0);
    Page({Repeat(kKan, 3), Repeat(kJi, 3)}, 1.0);
    EXPECT_TRUE(TheMessageState.glyphQueue.empty());
    EXPECT_TRUE(IsRevealDone());
    EXPECT_EQ(TheMessageState.lineCount, 2);
    // With no reveal to wait for, the deadline is exactly the page's own second.
    EXPECT_EQ(TheMessageState.autoDeadlineMs, 1000u);
  }
}

TEST_F(MessagePage, TheAutoDeadlineFollowsTheVoiceAndTheNoVoiceSetting) {
  struct Case {
    const char* what;
    bool autoMode;
    int32_t noVoiceToSkip;
    bool voice;
    uint32_t deadlineMs;
  };
  // "漢字": the indent and two characters, 6 bytes of 60 ms per two: 180 ms raised to the
  // interval, so the auto wait is 2000 ms, longer than the reveal (15 ms) and the interval.
  const Case cases[] = {
      {"auto mode, no voice: the auto wait", true, 0, false, 2000},
      {"auto mode, a voice plays: the interval after it", true, 0, true, 1000},
      {"skipping pages without voice: about 1 ms", true, 1, false, 1},
      {"skipping pages without voice, a voice plays", true, 1, true, 1000},
      {"no auto mode: no deadline", false, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TheMessageState = MessageState{};
    TheMessageWindow.autoMode = c.autoMode;
    Settings.MsgAutoNoVoiceToSkip = c.noVoiceToSkip;
    voicePlays = c.voice;
    // The page has no seconds of its own, so the deadline comes from auto mode alone.
    Page({std::string(kKan) + std::string(kJi)});
    // The 1 ms for skipped pages differs from 0 on purpose of meaning: 0 stands for no deadline,
    // as the last case shows.
    EXPECT_EQ(TheMessageState.autoDeadlineMs, c.deadlineMs);
    EXPECT_FALSE(IsRevealDone()) << "the deadline does not wait for the reveal";
  }
}

TEST_F(MessagePage, ASpeakerNameLastsOnePage) {
  // "#0" in a text is replaced by the value of Result, here 3. An index without a word, such as
  // "#9", gives an empty name and a log line that is checked at the end of the test.
  SetScriptVar("Result", 3);
  struct Case {
    const char* name;
    std::string speaker;
  };
  const Case cases[] = {
      {"#0", "3"},
      {"*", ""},
      {nullptr, ""},
      {"#9", ""},
  };
  for (const Case& c : cases) {
    SetSpeakerName(c.name);
    EXPECT_EQ(std::string(TheMessageState.speakerName.data()), c.speaker) << c.name;
  }
  // Forty two-byte characters make 80 bytes. The name keeps 31 of them, 62 bytes, and no half
  // character is left at the cut.
  const std::string longName = Repeat(kKan, 40);
  SetSpeakerName(longName.c_str());
  EXPECT_EQ(std::string(TheMessageState.speakerName.data()), Repeat(kKan, 31));
  // Setting a name opens no page, so the line count still has its closed value.
  EXPECT_EQ(TheMessageState.lineCount, -1);

  Page({std::string(kA)});
  EXPECT_EQ(std::string(TheMessageState.speakerName.data()), "");
  EXPECT_NE(log_.find("GetGlobalWord: error. no(9)"), std::string::npos);
}

TEST_F(MessagePage, ACharacterThatCannotBeShownIsLoggedWithTheScriptsText) {
  const std::string text = std::string(kA) + "\xb1" + std::string(kSo);  // half-width katakana
  // One character that cannot be shown makes the whole call return false, and the warning quotes
  // the full string rather than that character alone.
  EXPECT_FALSE(LayoutMessageString(text));
  // The log shows its lines as UTF-8.
  EXPECT_NE(log_.find("\r\nscript:_text: warning. " + Cp932ToUtf8(text) + "\r\n"),
            std::string::npos)
      << log_;
  // Without this the warning from the first string would still be in the log and fail the last
  // check.
  log_.clear();
  EXPECT_TRUE(LayoutMessageString(std::string(kSo) + std::string(kHyo)));
  EXPECT_EQ(log_.find("warning"), std::string::npos);
}

TEST_F(MessagePage, WithSwitch11OnOnlyTheFirstPageIsCaptured) {
  TheEngineSwitches[kPositionFrozen] = 1;
  Page({"a"});
  // The first page under the switch asks for its capture and withdraws the permission in the same
  // step, which is what keeps the second page from asking.
  EXPECT_TRUE(TheCaptureState.captureRequested);
  EXPECT_FALSE(TheCaptureState.captureAllowed);
  // Cleared by hand, since otherwise the request of page "a" would still be set and hide what page
  // "b" does.
  TheCaptureState.captureRequested = false;
  Page({"b"});
  EXPECT_FALSE(TheCaptureState.captureRequested);

  TheEngineSwitches[kPositionFrozen] = 0;
  Page({"c"});
  EXPECT_TRUE(TheCaptureState.captureRequested);
  // A page closed with the switch off grants the permission again.
  EXPECT_TRUE(TheCaptureState.captureAllowed);
}

TEST_F(MessagePage, PageTextGathersUntilACaptureOrAReplay) {
  SetScriptVar("Code", 7);
  Page({"a#1", "b"});
  // The strings are joined without a separator, and "#1" is already replaced by the value of Code.
  EXPECT_EQ(TheMessageState.pageText, "a7b");
  // The reset flag makes the next page start the text over, so "a7b" is gone; an active replay has
  // the same effect below.
  TheCaptureState.pageTextReset = true;
  Page({"c"});
  EXPECT_EQ(TheMessageState.pageText, "c");
  TheReplayState.replayActive = 1;
  Page({"d"});
  EXPECT_EQ(TheMessageState.pageText, "d");
}

TEST_F(MessagePage, ThePageEndClosesThePage) {
  Page({"a"}, 1.0);
  EndPage();
  const MessageState& m = TheMessageState;
  EXPECT_EQ(m.lineCount, -1);
  EXPECT_FALSE(m.pageWaiting);
  EXPECT_EQ(m.autoDeadlineMs, 0u);
  EXPECT_FALSE(m.textShown);
}

TEST_F(MessagePage, AFontScaleOfAnySizeGivesAHeightTheScreenHolds) {
  // The height is 22 times the scale, held between -576 and 576 with its sign kept: 1000 would
  // give 22000 and is cut to 576. The limit must be applied before the conversion to an integer,
  // because converting a value like 1e300 to int32_t is undefined. NaN ends as 0.
  const struct {
    double scale;
    int32_t height;
  } cases[] = {{-1, -22}, {1000, 576}, {-1e12, -576}, {1e300, 576}, {NAN, 0}, {-INFINITY, -576}};
  for (const auto& c : cases) {
    SetMessageFont(c.scale, false, false, false, false, "", 0, 0, 0);
    EXPECT_EQ(TheMessageState.fontSpec.lfHeight, c.height) << c.scale;
    // Even a height of 0 or a negative one has to yield a usable font.
    EXPECT_NE(GetMessageFont(), nullptr) << c.scale;
  }
  TheMessageState = MessageState{};
}

TEST_F(MessagePage, FontFrameAndTextSettings) {
  EXPECT_EQ(GetTextFontSizeBase(), 22);
  EXPECT_EQ(GetTextHeightBase(), 30);
  EXPECT_EQ(GetTextFontSize(), 22);
  EXPECT_EQ(GetTextHeight(), 30);

  // lfFaceName holds 32 bytes with its terminator. Twenty characters need 40, and fifteen take 30;
  // the one byte left over would hold only half a character.
  const std::string face = Repeat(kKan, 20);
  SetMessageFont(1.5, true, true, false, true, face.c_str(), 0x101, 2, 3);
  const LOGFONTA& font = TheMessageState.fontSpec;
  EXPECT_EQ(font.lfHeight, 33);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(font.lfItalic, 1);
  EXPECT_EQ(font.lfUnderline, 0);
  EXPECT_EQ(font.lfStrikeOut, 1);
  EXPECT_EQ(std::string(font.lfFaceName), Repeat(kKan, 15)) << "cut to whole characters";
  // The red value 0x101 keeps just its low byte, 01, and the alpha is set to opaque.
  EXPECT_EQ(TheMessageState.textColor, 0xFF010203u);
  EXPECT_EQ(GetTextFontSize(), 33);
  EXPECT_EQ(GetTextHeight(), 41);
  // An empty face name selects the face of font template 0.
  SetMessageFont(1.0, false, false, false, false, "", 0, 0, 0);
  EXPECT_EQ(std::string(TheMessageState.fontSpec.lfFaceName),
            std::string(MessageFontTemplate(0).lfFaceName));

  // A value other than the reset one, so that the -1 below proves SetMessageFrame threw the old
  // layout away.
  TheMessageWindow.layout.backX = 10;
  SetMessageFrame("window", nullptr);
  EXPECT_EQ(MessageFrameSprite(), "window");
  EXPECT_EQ(MessageFrameBackground(), "");
  EXPECT_EQ(TheMessageWindow.layout.textY, 0) << "laid out again on next use";
  EXPECT_EQ(TheMessageWindow.layout.backX, -1);
  SetMessageFrame("*", "MsgBack.png");
  EXPECT_EQ(MessageFrameSprite(), "*");
  EXPECT_EQ(MessageFrameBackground(), "MsgBack.png");

  SetTextDrawTime(0.25);
  EXPECT_DOUBLE_EQ(GetCharDelay(), 0.25);
  // The two values sit on either side of the limit: -10000 is still a coordinate, -10001 counts as
  // unset.
  SetTextDrawPoint(-10000, -10001);
  EXPECT_EQ(TheMessageState.textDrawPoint, (std::array<int32_t, 2>{-10000, kTextDrawPointUnset}));
  SetTextColumns(12);
  EXPECT_EQ(GetTextColumns(), 12);
  ResetMessageText();
  EXPECT_DOUBLE_EQ(TheMessageState.charDelayOverride, -1.0);
  EXPECT_EQ(TheMessageState.textDrawPoint,
            (std::array<int32_t, 2>{kTextDrawPointUnset, kTextDrawPointUnset}));
  EXPECT_EQ(GetTextColumns(), 30);
}

TEST_F(MessagePage, TheShownLengthLeavesMarkupOut) {
  SetScriptVar("Result", 12);
  const std::string kanji = std::string(kKan) + std::string(kJi);
  struct Case {
    std::string text;
    int32_t length;
  };
  // Lengths are bytes, two for each full-width character. In the first case the group counts only
  // its text before the slash, 4 bytes, plus 4 for the two characters after it. "#0" counts as its
  // value "12", so with one character it gives 4, and a "]" with no opening bracket counts as 1.
  const Case cases[] = {
      {"{" + kanji + "/" + std::string(kKanji) + "}" + std::string(kA) + std::string(kI), 8},
      {"{" + kanji + "}" + std::string(kA), 2},  // a group without "/" goes whole
      {std::string(kA) + "{" + kanji + "/" + std::string(kKanji), 2},  // unclosed: the rest goes
      {"[FF0000]" + std::string(kKan) + "[]" + std::string(kJi), 4},
      {std::string(kA) + "[FF" + std::string(kI), 2},
      {std::string(kChoon) + std::string(kSo) + std::string(kHyo) + "]", 7},  // trail bytes stay
      {"#0" + std::string(kA), 4},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetMessageLength(c.text), c.length) << c.text;
}

}  // namespace
}  // namespace message_layout_test
