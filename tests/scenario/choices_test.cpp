// Choices, links, branches and switches and the variable reset and list, driven through their
// script functions and the window's handler messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/settings.h"
#include "media/device/d3d_application.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "platform/win32/virtual_keys.h"
#include "scenario/choice_window.h"
#include "scenario/layer.h"
#include "scenario/links.h"
#include "scenario/pictures.h"
#include "scenario/switches.h"
#include "scenario/variable_viewer.h"
#include "services/battle.h"
#include "services/game_database.h"
#include "services/guild_hall.h"
#include "services/shell.h"
#include "tests/scenario/scenario_harness.h"
#include "tests/script/script_test_support.h"

namespace {

using scenario_test::ScenarioHarness;

// Fixture for the script functions and link code. It replaces the outputs that would move the
// pointer, change the cursor or write the backlog with recorders, so a test reads back what was
// sent. The globals saved in SetUp are put back in TearDown, because tests change them freely.
class Choices : public ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so it has to be checked
    // here before going on.
    if (HasFatalFailure()) return;
    // The placement tests count on this scale: a row is trunc(20 x 1.2) = 24 pixels high.
    UiScale = 20;
    UiFont = UiFontTemplate(UiScale);
    savedSettings_ = Settings;
    savedLetterbox_ = LetterboxRect;
    savedLinks_ = LinkOutput;
    savedQuit_ = QuitFlag;
    // The recorders capture nothing, so they can reach the lists only through the static functions
    // below.
    LinkOutput.placePointer = [](POINT p) { Placed().push_back(p); };
    LinkOutput.setCursorShape = [](int32_t shape) { Shapes().push_back(shape); };
    // The lists are function statics and outlive the fixture object; without clearing, a test
    // would see the records of the one before.
    Placed().clear();
    Shapes().clear();
    Backlog().clear();
    // Keeps the speaker and the text joined as "speaker:text", the form the tests compare, and
    // drops the other two arguments.
    ScenarioServices().RecordBacklog = [](const char* text, const char* speaker, const char*,
                                          const char*) {
      Backlog().push_back(std::string(speaker) + ":" + text);
    };
  }
  void TearDown() override {
    // Windows a test left open go first, while the settings, letterbox and link outputs they were
    // made under are still in place.
    UiWindow_DestroyAll();
    Settings = savedSettings_;
    LetterboxRect = savedLetterbox_;
    LinkOutput = savedLinks_;
    QuitFlag = savedQuit_;
    ScenarioHarness::TearDown();
  }

  static std::vector<POINT>& Placed() {
    static std::vector<POINT> placed;
    return placed;
  }
  static std::vector<int32_t>& Shapes() {
    static std::vector<int32_t> shapes;
    return shapes;
  }
  static std::vector<std::string>& Backlog() {
    static std::vector<std::string> lines;
    return lines;
  }

  // The one shown choice window.
  UiWindow* Shown() {
    // Takes the last window of the list, or null when a replay, a decision or a cancel left none.
    // Tests use the null to see that no window came up.
    const auto& list = UiWindow_List();
    return list.empty() ? nullptr : list.back();
  }
  // The rows' values from top to bottom, so one comparison checks both the order of the rows and
  // their codes.
  std::vector<int32_t> UserValues(UiWindow* window) {
    std::vector<int32_t> values;
    for (const auto& item : window->items) values.push_back(item->userValue);
    return values;
  }

  MainSettings savedSettings_{};
  RECT savedLetterbox_{};
  LinkOutputs savedLinks_{};
  int32_t savedQuit_ = 0;
  LuaFixtureState s_;
};

// Fills _select up to its sixteen items. One "'', " is four characters long, so substr(4) leaves
// fourteen empty items to go with two real ones, substr(8) thirteen for three and substr(16)
// eleven for five.
constexpr const char* kEmpty15 = "'', '', '', '', '', '', '', '', '', '', '', '', '', '', ''";

// Builds the text of a _select call. The items go in as they are, so the caller supplies the
// quotes, the commas and the full sixteen.
std::string Select(int id, bool cancel, int initial, const std::string& items) {
  return "_select(" + std::to_string(id) + ", " + (cancel ? "true" : "false") + ", " +
         std::to_string(initial) + ", " + items + ")";
}

// Rows from _param gather in a pending window, which _select then completes and shows. An item's
// value is its position among the _select items, not its row: "A" is row 2 here but has value 0,
// after the values 7 and 8 that _param gave.
TEST_F(Choices, ParamRowsComeFirstThenTheItemsWithTheirPositions) {
  ASSERT_TRUE(s_.Run("_param('one', 7, 'first tip') _param('two', 8, '')"));
  ASSERT_TRUE(s_.Run(Select(3, false, 0, "'A', 'B', 'C', " + std::string(kEmpty15).substr(8))));
  UiWindow* window = Shown();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(UserValues(window), (std::vector<int32_t>{7, 8, 0, 1, 2}));
  // The row text gets a space on both sides, which also shows up later in the backlog entry.
  EXPECT_EQ(window->items[0]->text, " one ");
  EXPECT_EQ(window->items[2]->text, " A ");
  EXPECT_EQ(window->items[0]->help.value_or("-"), "first tip");
  EXPECT_FALSE(window->items[1]->help.has_value()) << "an empty tip is no help";
  EXPECT_EQ(window->items[2]->color, kChoiceRowColor);
  EXPECT_EQ(TheEngineSwitches.choiceOpen, 1);
  EXPECT_EQ(TheEngineSwitches.choiceId, 3);
  // The pending window has become the shown one; were it still pending, the next _param would add
  // its row to a window already on screen.
  EXPECT_EQ(TheEngineSwitches.pendingChoiceWindow, nullptr);
  EXPECT_TRUE(window->HasFocus());
  EXPECT_TRUE(TheMessageState.textShown);
}

// "D" and "E" stand after the gap and are not shown, so a script cannot leave out an item in the
// middle by passing an empty text.
TEST_F(Choices, ItemsEndAtTheFirstEmptyOne) {
  ASSERT_TRUE(s_.Run(
      Select(1, true, 0, "'A', 'B', '', 'D', 'E', '', '', '', '', '', '', '', '', '', '', ''")));
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->items.size(), 2u);
}

// Leading signs are taken off the text and turned into flags, the marked colour or the selection.
// "*!X" leaves "X" with flag 8 and the selection on its row 1; "+@Y" leaves "Y" with flags 4 and
// 16 together.
TEST_F(Choices, PrefixesMarkRowsAndAnEmptyTextDiscardsThePendingWindow) {
  ASSERT_TRUE(s_.Run("_param('plain', 1, '') _param('*!X', 5, '') _param('+@Y', 6, '')"));
  UiWindow* pending = TheEngineSwitches.pendingChoiceWindow;
  ASSERT_NE(pending, nullptr);
  ASSERT_EQ(pending->items.size(), 3u);
  EXPECT_EQ(pending->items[1]->text, " X ");
  EXPECT_EQ(pending->items[1]->flags, 8u);
  EXPECT_EQ(pending->items[1]->color, kChoiceMarkedColor);
  EXPECT_EQ(pending->selection, 1) << "\"!\" selects the row";
  EXPECT_EQ(pending->items[2]->flags, 4u | 16u);
  EXPECT_EQ(pending->items[2]->color, kChoiceMarkedColor);
  EXPECT_EQ(pending->items[0]->flags, 0u);
  // Once both signs are taken off, no text remains. That discards the whole pending window,
  // including the three rows already in it.
  ASSERT_TRUE(s_.Run("_param('!*', 0, '')")) << "prefixes only: empty";
  EXPECT_EQ(TheEngineSwitches.pendingChoiceWindow, nullptr);
  EXPECT_TRUE(UiWindow_List().empty());
}

// Signs count only before the first ordinary character, so the "*" after "A" stays in the text and
// sets no flag.
TEST_F(Choices, ALetterEndsThePrefixes) {
  ASSERT_TRUE(s_.Run("_param('A*B', 1, '')"));
  ASSERT_NE(TheEngineSwitches.pendingChoiceWindow, nullptr);
  EXPECT_EQ(TheEngineSwitches.pendingChoiceWindow->items[0]->text, " A*B ");
  EXPECT_EQ(TheEngineSwitches.pendingChoiceWindow->items[0]->flags, 0u);
}

// Result is the row's index over all rows, while Code is that row's own value. The rows are "one"
// (7), "A" (0) and "B" (1), so deciding row 2 gives Result 2 and Code 1.
TEST_F(Choices, DecidingSetsTheVariablesRecordsTheAnswerAndClosesTheWindow) {
  // A value no row could give, so the check below proves that the decision wrote the variable.
  SetScriptVar("Result", 55);
  ASSERT_TRUE(s_.Run("_param('one', 7, '')"));
  ASSERT_TRUE(s_.Run(Select(2, false, 0, "'A', 'B', " + std::string(kEmpty15).substr(4))));
  UiWindow* window = Shown();
  ASSERT_NE(window, nullptr);
  // Pretends that a page of three lines is up; the decision has to reset the count to -1.
  TheMessageState.lineCount = 3;
  window->selection = 2;
  EXPECT_EQ(UiWindow_SendMessage(window, kUiMessageDecide, 2), 1);
  EXPECT_EQ(GetScriptVar("Result"), 2);
  EXPECT_EQ(GetScriptVar("Code"), 1);
  ASSERT_EQ(TheReplayState.recordedAnswers.size(), 1u);
  EXPECT_EQ(TheReplayState.recordedAnswers[0].index, 2);
  EXPECT_EQ(TheReplayState.recordedAnswers[0].code, 1);
  EXPECT_TRUE(UiWindow_List().empty());
  EXPECT_EQ(TheEngineSwitches.choiceOpen, 0);
  EXPECT_EQ(TheMessageState.lineCount, -1);
  // Positions are stored under the window's pointer, so the entry must go with the window and not
  // outlive it.
  EXPECT_TRUE(TheEngineSwitches.windowPositions.empty());
  ASSERT_EQ(Backlog().size(), 1u);
  EXPECT_EQ(Backlog()[0], std::string(kChoiceSpeaker) + ": B ");
}

TEST_F(Choices, CancelOnlyInACancellableChoice) {
  ASSERT_TRUE(s_.Run(Select(2, false, 0, "'A', 'B', " + std::string(kEmpty15).substr(4))));
  UiWindow* window = Shown();
  ASSERT_NE(window, nullptr);
  // A refused cancel returns 0, leaves the window alive and records no answer; an accepted one
  // returns 1 and gives -1 for both variables.
  EXPECT_EQ(UiWindow_SendMessage(window, kUiMessageCancel, 0), 0);
  EXPECT_TRUE(UiWindow_IsAlive(window));
  EXPECT_TRUE(TheReplayState.recordedAnswers.empty());
  // Closes the first window by hand, so that Shown() below can find only the one from the second
  // call.
  UiWindow_DestroyAll();

  ASSERT_TRUE(s_.Run(Select(2, true, 0, "'A', 'B', " + std::string(kEmpty15).substr(4))));
  window = Shown();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(UiWindow_SendMessage(window, kUiMessageCancel, 0), 1);
  EXPECT_EQ(GetScriptVar("Result"), -1);
  EXPECT_EQ(GetScriptVar("Code"), -1);
  ASSERT_EQ(TheReplayState.recordedAnswers.size(), 1u);
  EXPECT_EQ(TheReplayState.recordedAnswers[0].index, -1);
  EXPECT_EQ(TheReplayState.recordedAnswers[0].code, -1);
  // The count covers both halves of the test: neither the refused cancel nor closing the window by
  // hand wrote to the backlog.
  ASSERT_EQ(Backlog().size(), 1u);
  EXPECT_EQ(Backlog()[0], std::string(kChoiceSpeaker) + ":" + kChoiceCancelText);
  EXPECT_TRUE(UiWindow_List().empty());
}

// In a replay _select takes the next recorded answer instead of opening a window. Code becomes 9
// from the record, although "B" itself would have given 1.
TEST_F(Choices, AReplayAnswersWithoutAWindow) {
  TheReplayState.replayActive = 1;
  TheReplayState.recordedAnswers = {{1, 9}};
  ASSERT_TRUE(s_.Run("_param('x', 3, '')"));
  EXPECT_EQ(TheEngineSwitches.pendingChoiceWindow, nullptr) << "no row in a replay";
  ASSERT_TRUE(s_.Run(Select(4, false, 0, "'A', 'B', " + std::string(kEmpty15).substr(4))));
  EXPECT_TRUE(UiWindow_List().empty());
  EXPECT_EQ(GetScriptVar("Result"), 1);
  EXPECT_EQ(GetScriptVar("Code"), 9);
  EXPECT_EQ(TheEngineSwitches.choiceOpen, 0);
  // The single recorded answer is used up. The call logs an error and the position still moves on
  // to 2, but Result and Code are not written.
  ASSERT_TRUE(s_.Run(Select(4, false, 0, "'A', 'B', " + std::string(kEmpty15).substr(4))));
  EXPECT_NE(output_.find("Script Loading Error. select(4)"), std::string::npos);
  EXPECT_EQ(TheReplayState.answerPosition, 2u);
  EXPECT_EQ(GetScriptVar("Result"), 1) << "the variables keep their values";
}

// With MsgSkipLowCancel at 1 the choice leaves skip and auto mode running; at 0 it ends all three.
// The first half leaves the flags set, so the second half starts from them without setting them
// again.
TEST_F(Choices, SelectStopsSkipAndAutoUnlessMsgSkipLowCancel) {
  const std::string call = Select(1, false, 0, "'A', " + std::string(kEmpty15));
  TheMessageWindow.skipLatched = TheMessageWindow.skipActive = TheMessageWindow.autoMode = true;
  Settings.MsgSkipLowCancel = 1;
  ASSERT_TRUE(s_.Run(call));
  EXPECT_TRUE(TheMessageWindow.skipLatched && TheMessageWindow.skipActive &&
              TheMessageWindow.autoMode);
  UiWindow_DestroyAll();
  Settings.MsgSkipLowCancel = 0;
  ASSERT_TRUE(s_.Run(call));
  EXPECT_FALSE(TheMessageWindow.skipLatched || TheMessageWindow.skipActive ||
               TheMessageWindow.autoMode);
}

// Text queued by _text before the choice has to be laid out by _select itself, so that the page is
// there when the window comes up.
TEST_F(Choices, SelectLaysOutTheQueuedText) {
  ASSERT_TRUE(s_.Run("_text('line')"));
  ASSERT_EQ(TheMessageState.textQueue.size(), 1u);
  ASSERT_TRUE(s_.Run(Select(1, false, 0, "'A', " + std::string(kEmpty15))));
  EXPECT_TRUE(TheMessageState.textQueue.empty());
}

// Only the low byte of each argument counts, and the first goes to the top: 0x180 gives 0x80 and
// -1 gives 0xFF, so the colour is 0x801234FF.
TEST_F(Choices, MenuColorPacksTheLowBytesAndPositionGoesToTheNextWindow) {
  ASSERT_TRUE(s_.Run("_SetMenuColor(0x180, 0x12, 0x34, -1)"));
  EXPECT_EQ(TheEngineSwitches.menuColor, 0x801234FFu);
  EXPECT_EQ(PackMenuColor(255, 0, 0, 0), 0xFF000000u);
  ASSERT_TRUE(s_.Run("_SetMenuPos(0.25, 0.75)"));
  ASSERT_TRUE(s_.Run("_param('one', 7, '')"));
  UiWindow* window = TheEngineSwitches.pendingChoiceWindow;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->frameColor, 0x801234FFu);
  // The position is tied to the next window made, here the pending one from _param, and the
  // general position then returns to the middle, 0.5, so that later windows are not moved as well.
  const auto entry = TheEngineSwitches.windowPositions.find(window);
  ASSERT_NE(entry, TheEngineSwitches.windowPositions.end());
  EXPECT_FLOAT_EQ(entry->second.first, 0.25f);
  EXPECT_FLOAT_EQ(entry->second.second, 0.75f);
  EXPECT_FLOAT_EQ(TheEngineSwitches.menuPosition.first, 0.5f);
  EXPECT_FALSE(s_.Run("_SetMenuPos(0.3)")) << "every argument is required";
}

TEST_F(Choices, TheWindowIsPlacedByItsPositionWithinTheLetterbox) {
  // PresentSettings is not among the globals this fixture saves, so the test keeps its own copy.
  const D3DPRESENT_PARAMETERS savedPresent = PresentSettings;
  PresentSettings.BackBufferWidth = 1024;
  PresentSettings.BackBufferHeight = 576;
  LetterboxRect = RECT{0, 0, 1024, 576};
  ASSERT_TRUE(
      s_.Run(Select(1, false, 0, "'A', 'B', 'C', 'D', 'E', " + std::string(kEmpty15).substr(16))));
  UiWindow* centred = Shown();
  ASSERT_NE(centred, nullptr);
  // Five rows of 24 make 120, which leaves (576 - 120) / 2 = 228 above the window. The x is worked
  // out from the content width, since that depends on the font.
  EXPECT_EQ(centred->requestedHeight, 24 * 5) << "R = trunc(20 x 1.2), five rows fit";
  EXPECT_EQ(centred->y, (576 - 120) / 2);
  EXPECT_EQ(centred->x, (1024 - centred->contentWidth) / 2);
  UiWindow_DestroyAll();

  ASSERT_TRUE(s_.Run("_SetMenuPos(0.25, 0.75)"));
  ASSERT_TRUE(
      s_.Run(Select(1, false, 0, "'A', 'B', 'C', 'D', 'E', " + std::string(kEmpty15).substr(16))));
  UiWindow* moved = Shown();
  ASSERT_NE(moved, nullptr);
  // The position is an offset from the middle in parts of the letterbox: (0.75 - 0.5) x 576 = 144
  // down and (0.25 - 0.5) x 1024 = -256, which is to the left.
  EXPECT_EQ(moved->y, 144 + (576 - 120) / 2);
  EXPECT_EQ(moved->x, -256 + (1024 - moved->contentWidth) / 2);
  PresentSettings = savedPresent;
}

// All sixteen rows stay in the window; only its height is cut down, so that it does not cover the
// text of the page.
TEST_F(Choices, ChoicesOverAPageShowOnlyTheRowsAboveTheText) {
  const D3DPRESENT_PARAMETERS savedPresent = PresentSettings;
  PresentSettings.BackBufferHeight = 576;
  LetterboxRect = RECT{0, 0, 1024, 576};
  // The name line is higher than the text and sets the limit. Reckoned from textY, the result
  // would be trunc(224 / 24) - 3 = 6 rows instead of 4.
  TheMessageWindow.layout.textY = 400;
  TheMessageWindow.layout.nameY = 380;
  ASSERT_TRUE(s_.Run("_text('line')"));
  std::string items;
  // Makes the sixteen items 'A' to 'P', so no empty one ends the list early.
  for (int i = 0; i < 16; ++i) items += (i ? ", '" : "'") + std::string(1, char('A' + i)) + "'";
  ASSERT_TRUE(s_.Run(Select(1, false, 0, items)));
  UiWindow* window = Shown();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->items.size(), 16u);
  // Y = 2 x 380 - 576 = 184; fit = trunc(184 / 24) = 7; 7 - 3 rows show.
  EXPECT_EQ(window->requestedHeight, 24 * 4);
  PresentSettings = savedPresent;
}

// Script numbers are not checked by the caller, so reading outside the table has to give false,
// and writing there must neither fail nor change anything.
TEST_F(Choices, SystemFlagsReadOutsideTheTableAsFalse) {
  EXPECT_FALSE(s_.Eval("_GetSystemFlag(16)")[0].boolean);
  EXPECT_FALSE(s_.Eval("_GetSystemFlag(-1)")[0].boolean);
  EXPECT_TRUE(s_.Eval("_GetSystemFlag(0)")[0].boolean) << "switches 0, 1, 2 on by default";
  EXPECT_TRUE(s_.Eval("_GetSystemFlag(2)")[0].boolean);
  EXPECT_FALSE(s_.Eval("_GetSystemFlag(4)")[0].boolean);
  ASSERT_TRUE(s_.Run("_SetSystemFlag(1, nil)")) << "nil is false";
  EXPECT_EQ(TheEngineSwitches[kSaveAllowed], 0);
  EXPECT_FALSE(s_.Eval("_GetSystemFlag(1)")[0].boolean);
  ASSERT_TRUE(s_.Run("_SetSystemFlag(12, true)"));
  EXPECT_TRUE(s_.Eval("_GetSystemFlag(12)")[0].boolean);
  // A switch may hold other numbers than 0 and 1; a script sees true only for 1, so the 2 stored
  // here reads as false.
  TheEngineSwitches[kChoiceSkipForbidden] = 2;
  EXPECT_FALSE(s_.Eval("_GetSystemFlag(12)")[0].boolean) << "true only for exactly 1";
  // These three writes must run without an error and leave the MsgSkipLowCancel setting as it was.
  ASSERT_TRUE(s_.Run("_SetSystemFlag(15, true) _SetSystemFlag(7, true) _SetSystemFlag(-1, true)"));
  EXPECT_EQ(Settings.MsgSkipLowCancel, savedSettings_.MsgSkipLowCancel);
}

// Some switches stand for a setting or a state kept elsewhere, so they are checked both ways: the
// state changed and the switch read, or the switch set and the state read.
TEST_F(Choices, SwitchesWithSideEffects) {
  Settings.MsgSkipLowCancel = 1;
  EXPECT_TRUE(GetSystemFlag(kSkipLowCancelSwitch));
  Settings.MsgSkipLowCancel = 0;
  EXPECT_FALSE(GetSystemFlag(kSkipLowCancelSwitch));
  QuitFlag = 1;
  EXPECT_TRUE(GetSystemFlag(kQuittingSwitch));
  QuitFlag = 0;
  EXPECT_FALSE(GetSystemFlag(kQuittingSwitch));

  SetSystemFlag(kAutoModeSwitch, true);
  EXPECT_TRUE(TheMessageWindow.autoMode);
  EXPECT_TRUE(GetSystemFlag(kAutoModeSwitch));
  // Auto mode is still on from above, so locking the input has to end both it and the latched
  // skip.
  TheMessageWindow.skipLatched = true;
  SetSystemFlag(kInputLocked, true);
  EXPECT_FALSE(TheMessageWindow.skipLatched);
  EXPECT_FALSE(TheMessageWindow.autoMode);
  EXPECT_TRUE(GetSystemFlag(kInputLocked));
  SetSystemFlag(kInputLocked, false);
  // The lock has cleared the skip, so it is latched again to show that forbidding skip ends it
  // too.
  TheMessageWindow.skipLatched = true;
  SetSystemFlag(kSkipForbidden, true);
  EXPECT_FALSE(TheMessageWindow.skipLatched);
  SetSystemFlag(kSkipForbidden, false);

  SetSystemFlag(kAdvEffectSwitch, false);
  EXPECT_EQ(Settings.AdvEffectEnable, 0);
  SetSystemFlag(kMovieSkipSwitch, true);
  EXPECT_EQ(Settings.MovieSkip, 1);
  EXPECT_TRUE(GetSystemFlag(kMovieSkipSwitch));
}

// The switch works by toggling skip. Setting it to true while skip is already on must therefore do
// nothing, or it would turn skip off.
TEST_F(Choices, SkipSwitchTogglesOnlyWhenItDiffers) {
  Settings.MsgSkipUnseen = 1;
  TheMessageWindow.skipActive = true;
  TheMessageWindow.skipLatched = true;
  SetSystemFlag(kSkipSwitch, true);
  EXPECT_TRUE(TheMessageWindow.skipLatched) << "already skipping: nothing";
  TheMessageWindow.skipActive = false;
  TheMessageWindow.skipLatched = false;
  SetSystemFlag(kSkipSwitch, true);
  EXPECT_TRUE(TheMessageWindow.skipLatched);
  EXPECT_TRUE(GetSystemFlag(kSkipSwitch));
}

TEST_F(Choices, CurtainWithoutBarsOnlyHidesTheCursorAndEndsSkipping) {
  // A letterbox that starts at the top edge leaves no bars for the curtain, so there is nothing to
  // run or wait for and the given 2 seconds are not used.
  LetterboxRect = RECT{0, 0, 1024, 576};
  TheMessageWindow.clickWaitFlags = kClickWaitShown;
  TheMessageWindow.skipLatched = TheMessageWindow.skipActive = TheMessageWindow.autoMode = true;
  ASSERT_TRUE(s_.Run("_curtain(true, 2)"));
  EXPECT_EQ(TheScenarioState.waitSeconds, 0.0);
  EXPECT_EQ(TheScenarioState.curtainMode, 0);
  EXPECT_EQ(TheMessageWindow.clickWaitFlags & kClickWaitShown, 0u);
  EXPECT_FALSE(TheMessageWindow.skipLatched || TheMessageWindow.skipActive);
  EXPECT_TRUE(TheMessageWindow.autoMode) << "auto untouched";

  // With the top at 60 there are bars, so the curtain runs; the time of -1 gives a wait of half a
  // second.
  LetterboxRect = RECT{0, 60, 1024, 636};
  ASSERT_TRUE(s_.Run("_curtain(true, -1)"));
  EXPECT_EQ(TheScenarioState.curtainMode, 1);
  EXPECT_DOUBLE_EQ(TheScenarioState.waitSeconds, 0.5);
}

// Labels are counted from 0, so sixteen of them cover 0 to 15 and 16 is the first number outside.
// Number 3 picks the fourth label, which is empty: no jump and no message.
TEST_F(Choices, BranchOutsideTheLabelsLogsAndAnEmptyLabelDoesNothing) {
  ASSERT_TRUE(
      s_.Run("_branch(16, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', "
             "'m', 'n', 'o', 'p')"));
  EXPECT_NE(output_.find("Branch(16): error no. (16)"), std::string::npos);
  // The first call's message also contains "Branch(", so it must be gone before the next check.
  output_.clear();
  ASSERT_TRUE(
      s_.Run("_branch(3, 'a', 'b', 'c', '', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', "
             "'m', 'n', 'o', 'p')"));
  EXPECT_EQ(output_.find("Branch("), std::string::npos);
}

TEST_F(Choices, BranchJumpsTheTopFrameToTheChosenLabel) {
  WriteGlobal();
  // The test on the label keeps the branch to the first entry. After the jump the script is
  // entered at "one", and without the test it would branch again.
  WriteWaitingScript("br",
                     "if label == 'top' then _branch(GetVar('Answer'), 'zero', 'one', '', '', '', "
                     "'', '', '', '', '', '', '', '', '', '', '') end");
  SetScriptVar("Answer", 1);
  ASSERT_TRUE(ScenarioServices().ExecScript("br", "top"));
  // The jump is carried out by the frames that follow, so the script needs a few of them to be
  // entered at the new label.
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_NE(output_.find("br: entered at one"), std::string::npos) << output_;
  EXPECT_EQ(output_.find("br: entered at zero"), std::string::npos);
}

// The sample's choice module: the window with its two rows, the second row decided, the branch
// it takes, the link wait (no link sprite beside the test program: the wait is ended by hand) and
// the curtain, then idle.
TEST_F(Choices, TheSampleChoiceBranchesOnTheAnswer) {
  // Copies the sample's scripts into the harness under their own names, since the choice module
  // hands over to another of them at the end.
  for (const auto& entry : std::filesystem::directory_iterator(CORVALIS_SAMPLE_SCRIPTS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    WriteScript(entry.path().stem().string(), std::string(std::istreambuf_iterator<char>(in), {}));
  }
  ASSERT_TRUE(ScenarioServices().ExecScript("choice", "top"));
  // Opening the window may take some frames, so the loop stops at the first one that shows it and
  // gives up after five.
  for (int frame = 0; frame < 5 && Shown() == nullptr; ++frame) Frame();
  UiWindow* window = Shown();
  ASSERT_NE(window, nullptr) << output_;
  ASSERT_EQ(window->items.size(), 2u);
  EXPECT_EQ(window->items[0]->userValue, 10);
  EXPECT_TRUE(window->items[1]->help.has_value());
  // One more frame with the window open: the script must not go past its _select before there is
  // an answer.
  Frame();
  EXPECT_EQ(output_.find("choice: Result"), std::string::npos) << "held by the window";
  window->selection = 1;
  UiWindow_SendMessage(window, kUiMessageDecide, 1);
  for (int frame = 0; frame < 5; ++frame) Frame();
  EXPECT_NE(output_.find("choice: Result 1, Code 20"), std::string::npos) << output_;
  EXPECT_NE(output_.find("choice: branch right"), std::string::npos) << output_;
  EXPECT_EQ(TheEngineSwitches.linkWait, 1);
  SelectLink(0);
  // Enough frames for the curtain to run out and the next module to be entered.
  for (int frame = 0; frame < 60; ++frame) Frame();
  EXPECT_NE(output_.find("choice: link Code"), std::string::npos) << output_;
  EXPECT_STREQ(GetCurrentScriptName(), "ending") << "the sample goes on to its ending";
}

// A cancel keeps the links, so a script can wait on the same list again; a chosen link uses the
// list up. Both are recorded as answers, the cancel with index -1.
TEST_F(Choices, ACancelledLinkWaitKeepsTheListAndAChosenLinkEmptiesIt) {
  EngineSwitches& s = TheEngineSwitches;
  s.links.push_back(LinkRecord{"door", 5, {}});
  s.links.push_back(LinkRecord{"window", 6, {}});
  ASSERT_TRUE(s_.Run("_startlink(true, '')"));
  EXPECT_EQ(s.linkWait, 1);
  EXPECT_EQ(s.linkCancellable, 1);
  EXPECT_EQ(TheScenarioState.pendingWaits, 1);
  EXPECT_EQ(Shapes(), (std::vector<int32_t>{1}));
  EXPECT_TRUE(Placed().empty()) << "no sprite named: the pointer stays";
  SelectLink(-1);
  // SelectLink leaves the wait count alone on a cancel but lowers it for a chosen link. Without
  // this line the count would be 1 instead of 0 after the second wait.
  --TheScenarioState.pendingWaits;  // the caller's part
  EXPECT_EQ(GetScriptVar("Code"), -1);
  EXPECT_EQ(s.links.size(), 2u);
  EXPECT_EQ(s.linkWait, 0);

  ASSERT_TRUE(s_.Run("_startlink(false, '')")) << "no new _setlink needed";
  SelectLink(1);
  EXPECT_EQ(GetScriptVar("Code"), 6);
  EXPECT_TRUE(s.links.empty());
  EXPECT_EQ(TheScenarioState.pendingWaits, 0);
  // The cursor shape goes to 1 when the wait starts and back to 0 when it ends.
  EXPECT_EQ(Shapes().back(), 0);
  ASSERT_EQ(TheReplayState.recordedAnswers.size(), 2u);
  EXPECT_EQ(TheReplayState.recordedAnswers[0].index, -1);
  EXPECT_EQ(TheReplayState.recordedAnswers[1].index, 1);
  EXPECT_EQ(TheReplayState.recordedAnswers[1].code, 6);
}

// When the wait cannot be cancelled, -1 still ends it and empties the list, but no link was
// chosen, so Code is not written. The 77 tells that apart from the -1 a real cancel would give.
TEST_F(Choices, ANotCancellableWaitIgnoresTheCancel) {
  EngineSwitches& s = TheEngineSwitches;
  s.links.push_back(LinkRecord{"door", 5, {}});
  StartLink(false, nullptr);
  SetScriptVar("Code", 77);
  SelectLink(-1);
  EXPECT_TRUE(s.links.empty()) << "-1 without cancel is a choice of nothing";
  EXPECT_EQ(GetScriptVar("Code"), 77);
}

// In a replay StartLink answers itself from the record, with no call to SelectLink, and the wait
// count is back at 0 when it returns. With the record used up it logs an error, empties the list
// and still moves the position on.
TEST_F(Choices, AReplayedLinkWaitTakesTheRecordedAnswer) {
  EngineSwitches& s = TheEngineSwitches;
  s.links.push_back(LinkRecord{"door", 5, {}});
  TheReplayState.replayActive = 1;
  TheReplayState.recordedAnswers = {{-1, -1}};
  StartLink(true, "");
  EXPECT_EQ(s.links.size(), 1u) << "a replayed cancel keeps the list";
  EXPECT_EQ(GetScriptVar("Code"), -1);
  EXPECT_EQ(TheScenarioState.pendingWaits, 0);
  StartLink(true, "");
  EXPECT_NE(output_.find("Script Loading Error. startlink"), std::string::npos);
  EXPECT_TRUE(s.links.empty());
  EXPECT_EQ(TheReplayState.answerPosition, 2u);
}

// A layer of the picture list at a point, 50 x 50.
CLayer* AddLayer(const char* name, float x, float y) {
  // The picture list's entry holds the layer; the returned pointer is for the test to look at. The
  // position is not the top left corner: a layer at (100, 100) is hit at (105, 95).
  PictureEntry& entry = AppendPicture(kPictureLayer, 10, name);
  entry.layer = new CLayer;
  entry.layer->position[0] = x;
  entry.layer->position[1] = y;
  entry.layer->size[0] = entry.layer->size[1] = 50;
  return entry.layer;
}

// A hovered layer link shakes at 3 and goes back to 0.5 when the pointer leaves it. The companion
// of a link has its name with "_" in front, here "_b" for "b"; it shows while another link is
// hovered and hides while its own is.
TEST_F(Choices, LayerLinksShakeWhenHoveredAndArrowsMoveToTheNearest) {
  CLayer* a = AddLayer("a", 100, 100);
  CLayer* b = AddLayer("b", 300, 110);
  CLayer* c = AddLayer("c", 100, 400);
  CLayer* companion = AddLayer("_b", 0, 0);
  EngineSwitches& s = TheEngineSwitches;
  s.links = {LinkRecord{"a", 1, {}}, LinkRecord{"b", 2, {}}, LinkRecord{"c", 3, {}}};
  StartLink(true, "");
  TrackLinkHover(POINT{105, 95});
  EXPECT_EQ(s.hoveredLink, 0);
  EXPECT_FLOAT_EQ(a->shake[0], 3.0f);
  EXPECT_EQ(Shapes().back(), 2);
  // The top byte of the colour is the opacity: 0xFF is fully shown, 0 hidden.
  EXPECT_EQ(companion->colour >> 24, 0xFFu) << "another link's companion shows";
  EXPECT_EQ(companion->motions.size(), 2u) << "and fades after two seconds";

  // A layer link is no sprite: the arrows start from the pointer.
  Pointer() = POINT{105, 95};
  MoveToNearestLink(VK_RIGHT);
  // The recorder stores the point and does not move the pointer, so a new entry in the list is the
  // sign that an arrow found a link.
  ASSERT_EQ(Placed().size(), 1u);
  EXPECT_EQ(Placed()[0].x, 300);
  EXPECT_EQ(Placed()[0].y, 110);
  MoveToNearestLink(VK_LEFT);
  EXPECT_EQ(Placed().size(), 1u) << "nothing to the left";
  MoveToNearestLink(VK_DOWN);
  ASSERT_EQ(Placed().size(), 2u);
  EXPECT_EQ(Placed()[1].y, 400);

  TrackLinkHover(POINT{300, 110});
  EXPECT_EQ(s.hoveredLink, 1);
  EXPECT_FLOAT_EQ(a->shake[0], 0.5f) << "unhovered";
  EXPECT_FLOAT_EQ(b->shake[0], 3.0f);
  EXPECT_EQ(companion->colour >> 24, 0u) << "its own link's companion hides";
  // A point on none of the three layers: the hovered index becomes -1 and the last link calms
  // down.
  TrackLinkHover(POINT{700, 500});
  EXPECT_EQ(s.hoveredLink, -1);
  EXPECT_FLOAT_EQ(b->shake[0], 0.5f);

  // The index alone decides; the link need not be hovered at that moment.
  SelectLink(2);
  EXPECT_EQ(GetScriptVar("Code"), 3);
  EXPECT_TRUE(s.links.empty());
  EXPECT_EQ(TheScenarioState.pendingWaits, 0);
  (void)c;
  // The picture list is shared by the whole program, so the layers must not stay in it for the
  // next test.
  RemovePictures(nullptr);
}

TEST_F(Choices, ArrowKeysWithoutLinksMoveNothing) {
  MoveToNearestLink(VK_LEFT);
  EXPECT_TRUE(Placed().empty());
}

// --- Variable reset and list ---------------------------------------------------------------------

const std::string kHeader =
    "\x83\x4F\x83\x8D\x81\x5B\x83\x6F\x83\x8B\x95\xCF\x90\x94\x83\x43\x83\x93\x83\x66\x83\x62\x83"
    "\x4E\x83\x58";

// Reading starts after the header line. Without it even well formed lines and an "end" give an
// empty list.
TEST(VariableList, NothingWithoutTheHeaderLine) {
  EXPECT_TRUE(ParseVariableList("Flag1 // one\r\nFlag2 // two\r\nend\r\n").empty());
  EXPECT_TRUE(ParseVariableList("").empty());
}

// A name starts in the first column and ends at the first character that cannot belong to it, so "
// = 3" is dropped. The comment follows the next slash, with further slashes and blanks skipped.
// "Bare" has none on its line and takes the comment of the indented line, which is not a variable
// itself. "end" closes the list, leaving four entries.
TEST(VariableList, NamesCommentsAndTheEnd) {
  const std::string text = "Before // not listed\r\n" + kHeader +
                           "\r\n"
                           "// a comment line\r\n"
                           "Flag1\t// one\r\n"
                           "_Flag2 = 3 ///\t two words\r\n"
                           "Bare\r\n"
                           "  Indented // not a variable line\r\n"
                           "Last // last\r\n"
                           "end\r\n"
                           "After // not listed\r\n";
  const std::vector<ListedVariable> list = ParseVariableList(text);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].name, "Flag1");
  EXPECT_EQ(list[0].comment, "one");
  EXPECT_EQ(list[1].name, "_Flag2");
  EXPECT_EQ(list[1].comment, "two words");
  EXPECT_EQ(list[2].name, "Bare");
  EXPECT_EQ(list[2].comment, "not a variable line") << "the next \"/\" further down";
  EXPECT_EQ(list[3].name, "Last");
}

// Here the search for a slash runs to the end of the text and finds none. Plain "\n" line ends and
// a missing "end" line are accepted too.
TEST(VariableList, ALastLineWithoutSlashHasNoComment) {
  const std::vector<ListedVariable> list = ParseVariableList(kHeader + "\nOnly\n");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].comment, "");
}

// The number is the row's position from 0. The hex value is the 32 bits in eight digits, so -1
// becomes ffffffff and 26 becomes 0000001a.
TEST_F(Choices, RowsShowTheValuesInDecimalAndHex) {
  SetScriptVar("Flag1", -1);
  SetScriptVar("Flag2", 26);
  const std::vector<VariableRow> rows =
      VariableRows({ListedVariable{"Flag1", "one"}, ListedVariable{"Flag2", ""}});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].number, "0");
  EXPECT_EQ(rows[0].dec, "-1");
  EXPECT_EQ(rows[0].hex, "ffffffff");
  EXPECT_EQ(rows[1].number, "1");
  EXPECT_EQ(rows[1].hex, "0000001a");
  EXPECT_EQ(rows[0].comment, "one");
}

// A static list, because the service replacements below capture nothing; the order of its entries
// is the order of the calls.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

TEST_F(Choices, InitVarReplacesTheVariablesAndWithAllResetsTheGameData) {
  // The accessors return references to shared tables, so whole copies are kept here and put back
  // at the end; otherwise later tests would call these replacements.
  const battle_services battle = BattleServices();
  const shell_services shell = ShellServices();
  const game_database_services database = GameDatabaseServices();
  const guild_hall_services guild = GuildHallServices();
  Calls().clear();
  SaveMenusServices().RestoreGlobalFlags = [] {
    Calls().push_back("globals");
    // Set during the call to show the order: were the variables cleared after the global flags are
    // restored, Global would read 0 below instead of 4.
    SetScriptVar("Global", 4);
  };
  BattleServices().clear_all_battle_data = [] { Calls().push_back("battle"); };
  ShellServices().PurgeAllCaches = [] { Calls().push_back("caches"); };
  GameDatabaseServices().clear_users = [] { Calls().push_back("users"); };
  GuildHallServices().reload_guild_tables = [] { Calls().push_back("guild"); };
  WriteGlobal();
  SetScriptVar("Local", 9);
  ASSERT_TRUE(s_.Run("_InitVar(false)")) << output_;
  EXPECT_EQ(Calls(), (std::vector<std::string>{"globals"}));
  EXPECT_EQ(GetScriptVar("Local"), 0);
  EXPECT_EQ(GetScriptVar("Global"), 4);
  EXPECT_NE(ScriptManager(), nullptr) << "made when missing";
  Calls().clear();
  ASSERT_TRUE(s_.Run("_InitVar(true)"));
  // With true the global flags still come first, and the game data follows in this fixed order.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"globals", "battle", "caches", "users", "guild"}));
  EXPECT_FALSE(s_.Run("_InitVar()")) << "the argument is required";
  BattleServices() = battle;
  ShellServices() = shell;
  GameDatabaseServices() = database;
  GuildHallServices() = guild;
}

}  // namespace
