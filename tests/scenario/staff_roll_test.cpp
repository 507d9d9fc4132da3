// The staff roll: its records, its layout in music time, its clock against a fake music clock,
// hurrying and skipping by "StaffSkip", the end fade and a roll that cannot be loaded.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/settings_store.h"
#include "platform/fs/paths.h"
#include "scenario/staff_roll.h"
#include "scenario/staff_roll_layout.h"
#include "scenario/staff_roll_process.h"
#include "scenario/staff_roll_records.h"
#include "tests/scenario/staff_roll_fixture.h"

namespace {

using staff_roll_test::FileBytes;
using staff_roll_test::MusicNow;
using staff_roll_test::Read;
using staff_roll_test::StaffRollTest;

// A screen of 1024 x 576 at scale 1 with lines 50 high, 100 wide, and pictures 64 x 32 that load
// unless their name starts with "missing".
StaffRollScreen TestScreen() {
  StaffRollScreen screen;
  screen.lineHeights = {50, 50, 50, 50, 50};
  screen.textWidth = [](int32_t, const std::string&) -> std::optional<int32_t> { return 100; };
  screen.loadPicture = [](const std::string& name) {
    StaffPictureImage image;
    image.loaded = name.rfind("missing", 0) != 0;
    image.width = 64;
    image.height = 32;
    return image;
  };
  return screen;
}

// A record takes 265 bytes, so two make 530, and 264 is one byte short of the first. Empty input
// is refused as well instead of being read as a roll without records.
TEST(StaffRollRecordsTest, TheSizeMustBeAWholeNumberOfRecords) {
  EXPECT_FALSE(ReadStaffRecords(nullptr, 0));
  const std::string short_(264, 'x');
  EXPECT_FALSE(ReadStaffRecords(reinterpret_cast<const uint8_t*>(short_.data()), 264));
  const std::vector<StaffRecord> two =
      Read(FileBytes({{10, 7, 'C', "first"}, {101, -3, 'L', "second"}}));
  ASSERT_EQ(two.size(), 2u) << "530 bytes";
  EXPECT_EQ(two[0].command, 10u);
  EXPECT_EQ(two[0].value, 7);
  EXPECT_EQ(two[0].alignment, 'C');
  EXPECT_EQ(two[0].text, "first");
  EXPECT_EQ(two[1].value, -3);
  EXPECT_EQ(two[1].text, "second");
}

TEST(StaffRollRecordsTest, AFieldWithoutItsZeroEndsAtItsLastByte) {
  std::string bytes = FileBytes({{10, 0, 'C', ""}, {10, 0, 'C', "next"}});
  // The first record's text starts at byte 9, after command, value and alignment. Filling all
  // kStaffTextSize bytes leaves no zero in the field, so a reader that relied on one would run on
  // into the second record, whose text is checked too.
  std::memset(bytes.data() + 9, 'a', kStaffTextSize);
  const std::vector<StaffRecord> records = Read(bytes);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].text, std::string(kStaffTextSize, 'a'));
  EXPECT_EQ(records[1].text, "next");
}

// The height of 50 + 50 + 100 + 200 = 400 is spread over 30000 ms, or 75 ms a unit; the end
// record's own value counts. The second line lies 50 units down and enters at 1500 + 3750 = 5250.
// An item leaves 1152 units after it enters, so the first line's end, 1500 + 86400 = 87900, lies
// far beyond the roll's end at 31500.
TEST(StaffRollLayoutTest, StartAndDurationPlaceTheLinesInMusicTime) {
  StaffRollScreen screen = TestScreen();
  screen.musicStart = 500;
  // Two lines (100) and a space of 300: 400 in all.
  const StaffRollLayout layout = LayOutStaffRoll({{0, 2000, 0, ""},
                                                  {1, 30000, 0, ""},
                                                  {10, 0, 'C', "a"},
                                                  {14, 0, 'L', "b"},
                                                  {100, 100, 0, ""},
                                                  {101, 200, 0, ""}},
                                                 screen);
  ASSERT_EQ(layout.texts.size(), 2u);
  EXPECT_DOUBLE_EQ(layout.texts[0].start, 1500) << "2 s of music, less the 0.5 s before the roll";
  EXPECT_DOUBLE_EQ(layout.texts[0].end, 1500 + 30000.0 * 1152 / 400);
  EXPECT_DOUBLE_EQ(layout.texts[1].start, 1500 + 30000.0 * 50 / 400);
  EXPECT_EQ(layout.texts[0].x, 462) << "centred";
  EXPECT_EQ(layout.texts[1].x, 10) << "the margin";
  EXPECT_DOUBLE_EQ(layout.endTime, 31500) << "30 s after the start";
}

// Without record 101 the height is what the items add: two lines make 100, or 300 ms a unit. The
// second line enters at 50 units and leaves 1152 later, so the roll ends at 1202 * 300 = 360600.
// With no items the end falls back to the start time.
TEST(StaffRollLayoutTest, WithoutAnEndRecordTheRollEndsWhenItsLastItemHasLeft) {
  const struct {
    const char* name;
    std::vector<StaffRecord> records;
    double endTime;
  } cases[] = {
      {"two lines",
       {{1, 30000, 0, ""}, {10, 0, 'C', "a"}, {10, 0, 'C', "b"}},
       30000.0 * (50 + 1152) / 100},
      {"nothing at all", {{0, 700, 0, ""}}, 700},
  };
  for (const auto& c : cases) {
    const StaffRollLayout layout = LayOutStaffRoll(c.records, TestScreen());
    EXPECT_DOUBLE_EQ(layout.endTime, c.endTime) << c.name;
  }
}

// The music is already at 5000 when the roll's clock starts, past the start record's 2000. The end
// stays tied to the music: 2000 + 30000 - 5000 = 27000.
TEST(StaffRollLayoutTest, AStartBeforeTheRollShortensTheDuration) {
  StaffRollScreen screen = TestScreen();
  screen.musicStart = 5000;
  const StaffRollLayout layout =
      LayOutStaffRoll({{0, 2000, 0, ""}, {1, 30000, 0, ""}, {101, 100, 0, ""}}, screen);
  EXPECT_DOUBLE_EQ(layout.endTime, 27000);
}

// Item times divide the duration by the total height, so a height of 0 needs a case of its own:
// the item's start and end and the roll's end all fall on 700, and the 5000 ms go unused.
TEST(StaffRollLayoutTest, ARollOfNoHeightOrDurationKeepsItsItemsAtTheStart) {
  StaffRollScreen screen = TestScreen();
  screen.lineHeights = {0, 0, 0, 0, 0};
  const StaffRollLayout flat = LayOutStaffRoll(
      {{0, 700, 0, ""}, {1, 5000, 0, ""}, {10, 0, 'R', "a"}, {101, 0, 0, ""}}, screen);
  ASSERT_EQ(flat.texts.size(), 1u);
  EXPECT_DOUBLE_EQ(flat.texts[0].start, 700);
  EXPECT_DOUBLE_EQ(flat.texts[0].end, 700);
  EXPECT_DOUBLE_EQ(flat.endTime, 700);
  EXPECT_EQ(flat.texts[0].x, 1024 - 10 - 100);

  const StaffRollLayout still =
      LayOutStaffRoll({{0, 700, 0, ""}, {10, 0, 'C', "a"}, {101, 10, 0, ""}}, TestScreen());
  ASSERT_EQ(still.texts.size(), 1u);
  EXPECT_DOUBLE_EQ(still.texts[0].end, 700) << "no duration";
}

// The misaligned line's 50, the kept line's 50 and the end record's 10 make 110, the pictures
// adding nothing, so the kept line enters at about 454.5. The second end record brings the height
// to 120, which is logged against the first one's 110 and leaves the end at 1000.
TEST(StaffRollLayoutTest, BadRecordsAreLoggedAndLeftOut) {
  std::string log;
  SetDebugOutputSink([&log](std::string_view text) { log += text; });
  LogEnabled = 1;
  const StaffRollLayout layout = LayOutStaffRoll({{1, 1000, 0, ""},
                                                  {10, 0, 'X', "bad alignment"},
                                                  {10, 0, 'C', "kept"},
                                                  {7, 0, 0, ""},
                                                  {20, 0, 0, "missing"},
                                                  {21, 0, 0, "..\\outside"},
                                                  {22, 0, 0, "scroll"},
                                                  {101, 10, 0, ""},
                                                  {101, 10, 0, ""}},
                                                 TestScreen());
  // The sink refers to the local log, so it is taken out before the first ASSERT, which could
  // return early and leave the sink writing to a string that is gone.
  SetDebugOutputSink({});
  ASSERT_EQ(layout.texts.size(), 1u);
  EXPECT_EQ(layout.texts[0].text, "kept");
  EXPECT_DOUBLE_EQ(layout.texts[0].start, 1000.0 * 50 / 110) << "the bad line's height counts";
  ASSERT_EQ(layout.pictures.size(), 1u);
  EXPECT_EQ(layout.pictures[0].x, 1024 - 10 - 64);
  EXPECT_DOUBLE_EQ(layout.endTime, 1000);
  for (const char* line :
       {"font pos err(X)", "EndingData Error!", "staffroll visual load error(missing)",
        "refused picture name", "font time error(120 - 110)"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // The loader of TestScreen would accept this name, so it is the check of the name that keeps the
  // picture out, and that refusal must not be logged as a failed load too.
  EXPECT_EQ(log.find("staffroll visual load error(..\\outside)"), std::string::npos);
}

// Two spaces of 500 over 10000 ms give 10 ms a unit, so record 26 falls at 5000. The fade-out is
// counted back from there and begins at 5000 - 2000 = 3000.
TEST(StaffRollLayoutTest, AFixedPictureFadesInAndOutOverTheGivenTimes) {
  const StaffRollLayout layout = LayOutStaffRoll({{1, 10000, 0, ""},
                                                  {23, 1000, 0, "Sign"},
                                                  {25, 0, 0, "corner"},
                                                  {100, 500, 0, ""},
                                                  {26, 2000, 0, "sign"},
                                                  {101, 500, 0, ""}},
                                                 TestScreen());
  ASSERT_EQ(layout.pictures.size(), 2u);
  const StaffPicture& sign = layout.pictures[0];
  EXPECT_EQ(sign.x, (1024 - 64) / 2);
  EXPECT_DOUBLE_EQ(sign.start, 0);
  EXPECT_DOUBLE_EQ(sign.end, 5000) << "hidden halfway, the name compared without case";
  EXPECT_DOUBLE_EQ(sign.fadeIn, 1000);
  EXPECT_DOUBLE_EQ(sign.fadeOut, 2000);
  // Alpha is cut, not rounded: 500 of the 1000 ms gives 127.5 and so 127, and 4000, halfway
  // through the fade-out, gives the same. 2999 is the last whole millisecond at full strength.
  struct Case {
    double clock;
    uint32_t alpha;
  } cases[] = {{0, 0}, {500, 127}, {1000, 255}, {2999, 255}, {4000, 127}, {5000, 0}};
  for (const Case& c : cases) EXPECT_EQ(StaffPictureAlpha(sign, c.clock), c.alpha) << c.clock;

  const StaffPicture& corner = layout.pictures[1];
  EXPECT_EQ(corner.x, 1024 - 64);
  EXPECT_DOUBLE_EQ(corner.end, layout.endTime) << "nothing hides it";
  EXPECT_EQ(StaffPictureAlpha(corner, 7000), 255u);
}

TEST_F(StaffRollTest, TheFirstLineEntersWhenTheMusicHasPlayedTwoSeconds) {
  WriteTimedRoll();
  // The roll takes its music start from the clock as it begins, so the clock is set first. Roll
  // times then run 500 behind the music: the line due at 2000 enters at roll time 1500.
  MusicNow() = 500;
  ASSERT_NE(BeginStaffRoll("roll", true), nullptr);
  CStaffRoll& roll = *Roll()->rolls.front();
  EXPECT_DOUBLE_EQ(roll.musicStart(), 500);
  MusicNow() = 1999;
  DrawFrame();
  EXPECT_TRUE(roll.activeTexts().empty());
  MusicNow() = 2000;
  DrawFrame();
  EXPECT_EQ(roll.activeTexts().size(), 1u);
  EXPECT_DOUBLE_EQ(roll.endTime(), 30000 + 2000 - 500) << "30 s after the start, in roll time";
  // The end is inclusive: roll time 31500 is music time 32000, and one millisecond earlier the
  // roll still runs. It is the draw that notices the end.
  MusicNow() = 31999;
  DrawFrame();
  EXPECT_FALSE(Roll()->finished);
  MusicNow() = 32000;
  DrawFrame();
  EXPECT_TRUE(Roll()->finished);
}

TEST_F(StaffRollTest, WithoutMusicTheRollKeepsRealTimeAndWithMusicFollowsIt) {
  WriteRoll("roll", {{1, 1000, 0, ""}, {12, 0, 'C', "line"}, {101, 0, 0, ""}});
  ASSERT_NE(BeginStaffRoll("roll", false), nullptr);
  CStaffRoll& roll = *Roll()->rolls.front();
  Frame(0.5);
  EXPECT_DOUBLE_EQ(roll.advance, 500) << "no music: a step's seconds";
  Frame(0.5);
  DrawFrame();
  EXPECT_TRUE(Roll()->finished) << "a roll of 1 s without music ends after 1 s";
  Roll()->Release();

  // With a music position set, the same half second adds 0.5 to advance instead of 500, because
  // the music's own clock is what moves the roll.
  MusicNow() = 40;
  ASSERT_NE(BeginStaffRoll("roll", false), nullptr);
  Frame(0.5);
  EXPECT_DOUBLE_EQ(Roll()->rolls.front()->advance, 0.5) << "music: a step's seconds as ms";
}

// BeginStaffRoll settles skipAllowed from the earlier StaffSkip and stores 1 for the next roll.
// The value is already there right after the start, so the next roll is unlocked even if this one
// is never watched to its end.
TEST_F(StaffRollTest, TheFirstRollCannotBeSkippedAndAllowsTheNextOnes) {
  WriteTimedRoll();
  MusicNow() = 1;  // the music's clock leads
  ASSERT_NE(BeginStaffRoll("roll", true), nullptr);
  uint32_t skip = 0;
  ASSERT_TRUE(RegReadValue("main", "StaffSkip", &skip, sizeof skip));
  EXPECT_EQ(skip, 1u);
  EXPECT_FALSE(Roll()->skipAllowed);
  Key(SDL_SCANCODE_LCTRL, true);
  Key(SDL_SCANCODE_ESCAPE, true);
  Frame(1.0);
  DrawFrame();
  Frame(1.0);
  EXPECT_DOUBLE_EQ(Roll()->rolls.front()->advance, 2.0) << "Ctrl does not hurry it";
  EXPECT_EQ(Roll()->endTimer, DBL_MAX) << "Esc does not end it";
  Key(SDL_SCANCODE_LCTRL, false);
  Key(SDL_SCANCODE_ESCAPE, false);
  Frame();  // the release is seen before Ctrl is held again: each change between polls is kept
  Roll()->Release();

  ASSERT_NE(BeginStaffRoll("roll", true), nullptr);
  EXPECT_TRUE(Roll()->skipAllowed);
  Key(SDL_SCANCODE_LCTRL, true);
  Frame(0.5);
  EXPECT_DOUBLE_EQ(Roll()->rolls.front()->advance, 5000) << "ten times the music's pace";
  Key(SDL_SCANCODE_LCTRL, false);
  Key(SDL_SCANCODE_ESCAPE, true);
  // The step that starts the fade sets the timer to 0 without adding its own 0.1 s. Another 3.9 s
  // leave the roll alive, and 0.2 s more take it past four.
  Frame(0.1);
  EXPECT_DOUBLE_EQ(Roll()->endTimer, 0) << "the end fade starts";
  Key(SDL_SCANCODE_ESCAPE, false);
  Frame(3.9);
  ASSERT_NE(Roll(), nullptr);
  Frame(0.2);
  EXPECT_EQ(Roll(), nullptr) << "released after four seconds";
}

// A step that starts the roll and then jumps or execs: the frame's own "Script" process goes with
// the frame, and the new frame's process comes in below the roll, which keeps the screen.
TEST_F(StaffRollTest, AJumpOrAnExecAfterStartingTheRollLeavesItOnTop) {
  WriteGlobal();
  WriteTimedRoll();
  WriteWaitingScript("after");
  for (const char* transfer : {"return 'jump', nil, 'after'", "return 'exec', 'after', 'top'"}) {
    SCOPED_TRACE(transfer);
    WriteScript("ending", std::string("function _ending_exist_(label) return true end\n"
                                      "function _ending_jump_(label) end\n"
                                      "function _ending_loop_(label)\n"
                                      "  if label == 'top' then _BeginStaffroll('roll', true); ") +
                              transfer + " end\n  return nil\nend\n");
    ASSERT_TRUE(ExecScript("ending", "top"));
    Frame();
    ASSERT_EQ(GetProcessCount(), 2u);
    EXPECT_TRUE(IsTopProcess("Staffroll"));
    EXPECT_EQ(GetProcessFromTop(1)->name(), "Script");
    // Both are taken down in each round, or the processes of the jump round would still be there
    // when the exec round expects exactly two.
    ReleaseAllProcesses();
    DestroyScriptManager();
  }
}

TEST_F(StaffRollTest, TheRightButtonEndsASkippableRoll) {
  ASSERT_TRUE(RegWriteDword("main", "StaffSkip", 1));
  WriteTimedRoll();
  ASSERT_NE(BeginStaffRoll("roll", false), nullptr);
  MouseButton(SDL_BUTTON_RIGHT, true);
  Frame();
  MouseButton(SDL_BUTTON_RIGHT, false);
  EXPECT_DOUBLE_EQ(Roll()->endTimer, 0);
}

// The first step after the finish only starts the timer, so its 1.0 s does not count: 2.0 + 1.9 =
// 3.9 keeps the roll, and 0.2 more makes 4.1 and releases it.
TEST_F(StaffRollTest, AFinishedRollFadesForFourSecondsThenLeaves) {
  WriteRoll("roll", {{12, 0, 'C', "line"}, {101, 0, 0, ""}});
  ASSERT_NE(BeginStaffRoll("roll", true), nullptr);
  DrawFrame();
  EXPECT_TRUE(Roll()->finished) << "no duration: it ends at once";
  Frame(1.0);
  EXPECT_DOUBLE_EQ(Roll()->endTimer, 0);
  Frame(2.0);
  Frame(1.9);
  ASSERT_NE(Roll(), nullptr);
  Frame(0.2);
  EXPECT_EQ(Roll(), nullptr);
  EXPECT_EQ(GetProcessCount(), 0u);
}

TEST_F(StaffRollTest, ARollThatCannotBeLoadedLeavesNoProcess) {
  WriteRoll("short", {});
  // The stream is a temporary and closes at the end of the statement, so the 264 bytes are written
  // out before BeginStaffRoll reads the file.
  std::ofstream(written_.back(), std::ios::binary) << std::string(264, 'x');
  // "short" has to come last: output_ is cleared in each round, and the check after the loop reads
  // the log of the final one, which names the file's 264 bytes against a record's 265.
  for (const char* name : {"absent", "short"}) {
    output_.clear();
    EXPECT_EQ(BeginStaffRoll(name, true), nullptr) << name;
    EXPECT_EQ(GetProcessCount(), 0u) << name;
    EXPECT_NE(output_.find("SSRData load error(size:"), std::string::npos) << output_;
    EXPECT_NE(output_.find("staffroll begin error(new CStaffRoll)"), std::string::npos) << output_;
  }
  EXPECT_NE(output_.find("SSRData load error(size:264 265)"), std::string::npos) << output_;
}

}  // namespace
