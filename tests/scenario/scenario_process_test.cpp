// The scenario process: what holds the script and what the update forwards, the page
// input (cancel, hide, advance across a reveal), the page deadline (held by a held window button)
// and skip, the restart, the system menu from the pad, one fresh "Script" process per transfer,
// and the reset.
#include "scenario/scenario_process.h"

#include "core/settings.h"
#include "platform/win32/virtual_keys.h"
#include "scenario/message_text.h"
#include "scenario/message_window.h"
#include "scenario/message_window_parts.h"
#include "scenario/message_window_state.h"
#include "scenario/read_page_records.h"
#include "scenario_harness.h"
#include "script/script_chance.h"

namespace scenario_test {
namespace {

// Drives the scenario process frame by frame and watches what lets the script run. A test enters a
// small Lua module, sets the shared state records by hand or feeds keys, clicks and pad buttons,
// then runs frames through the harness. The module counts its loop calls in a script variable, so
// a count that stands still means the script was held, and one that rises by one means it ran in
// that very frame. Other tests call the stack events, the calm test, the skip and auto toggles and
// the reset directly.
class ScenarioProcessTest : public ScenarioHarness {
 protected:
  // The waiting script entered at "top" and run for a frame; how often it has run.
  int EnterWaitingScene() {
    WriteGlobal();
    WriteWaitingScript("scene");
    // EXPECT and not ASSERT, since a fatal assertion can only return from a void function.
    EXPECT_TRUE(ExecScript("scene", "top"));
    Frame();
    return GetScriptVar("sceneRuns");
  }
};

// A page of `lines` lines waiting with its text shown.
void ShowWaitingPage() {
  // Waiting and shown are separate states: a hidden page can still wait, and a page can stop
  // waiting with its text still on screen. Tests that need only one of them change it after this
  // call.
  MessageState& m = TheMessageState;
  m.lineCount = 2;
  m.pageWaiting = true;
  m.textShown = true;
}

// A glyph's draw callback is a plain function, so the count lives outside the fixture; a test that
// uses it zeroes it first.
int glyphsDrawn = 0;
void CountGlyph(int32_t, int32_t, D3DFont*, uint32_t, const char*) { ++glyphsDrawn; }

TEST_F(ScenarioProcessTest, ADialogHoldsTheScriptYetIsUpdatedEveryFrame) {
  WriteGlobal();
  WriteWaitingScript("scene");
  // Made before the script is entered, so it lies under "Script" and is reached only through that
  // process's forwarding.
  auto* dialog = new CountingProcess("dialog");
  ASSERT_TRUE(ExecScript("scene", "top"));
  ASSERT_TRUE(IsTopProcess("Script"));
  TheScenarioState.pendingWaits = 1;  // what the dialog raises when it is made

  // The raised wait stops the script but not the forwarding: three frames give three dialog
  // updates and no script run.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(GetScriptVar("sceneRuns"), 0);
  EXPECT_EQ(dialog->updates, 3);

  TheScenarioState.pendingWaits = 0;  // the dialog let go
  // The same frame does both: it updates the dialog a fourth time and runs the script for the
  // first time.
  Frame();
  EXPECT_EQ(GetScriptVar("sceneRuns"), 1);
  EXPECT_EQ(dialog->updates, 4);
}

TEST_F(ScenarioProcessTest, ForwardingStopsAtTheFirstProcessNeitherScriptNorSystemMenu) {
  WriteGlobal();
  WriteWaitingScript("scene");
  // From the bottom the stack is "field", "battle", "Script". Only the first process below
  // "Script" that is neither a script nor the system menu may be updated.
  auto* bottom = new CountingProcess("field");
  auto* inactive = new CountingProcess("battle");
  inactive->active = false;
  ASSERT_TRUE(ExecScript("scene", "top"));
  Frame();
  EXPECT_EQ(inactive->updates, 0);
  EXPECT_EQ(bottom->updates, 0) << "the walk stops at the inactive mode";

  inactive->active = true;
  // A non-zero result makes the harness update the process under "SystemMenu" as well, so "Script"
  // gets its frame although it is not on top.
  auto* menu = new CountingProcess("SystemMenu", 1);  // its answer lets the frame go below
  Frame();
  EXPECT_EQ(menu->updates, 1);
  EXPECT_EQ(inactive->updates, 1) << "\"Script\" under \"SystemMenu\" forwards below both";
  // An active mode ends the walk just as the inactive one did, so "field" is still not reached.
  EXPECT_EQ(bottom->updates, 0);
}

TEST_F(ScenarioProcessTest, RightClickWithoutACancelLabelHidesTheText) {
  WriteGlobal();
  WriteWaitingScript("scene");
  ASSERT_TRUE(ExecScript("scene", "top"));
  ShowWaitingPage();
  RightClick();
  EXPECT_FALSE(TheMessageState.textShown);
  EXPECT_TRUE(TheMessageState.pageWaiting);
  EXPECT_FALSE(IsCancelInput());
  // The button is let go only after the click's frame, so a poll must see it up before the next
  // press can count as a new one.
  Frame();
  RightClick();
  EXPECT_TRUE(TheMessageState.textShown) << "the second right click shows it again";
}

TEST_F(ScenarioProcessTest, RightClickWithACancelLabelEndsThePageWaitAndSetsCancelInput) {
  WriteGlobal();
  WriteWaitingScript("scene");
  ASSERT_TRUE(ExecScript("scene", "top"));
  // Runs the script once before the page is set up; the cancel's own frame then brings the count
  // to 2.
  Frame();
  // The label belongs to the current script process, so it can be set only after the script was
  // entered.
  ASSERT_TRUE(SetCancelLabel("cancelled"));
  EXPECT_STREQ(GetCancelLabel(), "cancelled");
  ShowWaitingPage();
  RightClick();
  EXPECT_FALSE(TheMessageState.pageWaiting);
  EXPECT_TRUE(TheMessageState.textShown) << "cancel does not hide the window";
  EXPECT_TRUE(IsCancelInput());
  EXPECT_STREQ(GetCurrentScriptLabel(), "top") << "cancel never jumps";
  EXPECT_EQ(GetScriptVar("sceneRuns"), 2) << "the script goes on in the same frame";
  // No button is down in this frame, so the cancel input seen afterwards is remembered and not
  // read from the mouse again.
  Frame();
  EXPECT_TRUE(IsCancelInput()) << "kept for the process's life";
}

// The cancel ends the page wait, not the page's own countdown: the script takes the cancel once
// that has run out.
TEST_F(ScenarioProcessTest, ACancelOnAPageCountingDownHoldsTheScriptUntilItsDeadline) {
  ASSERT_EQ(EnterWaitingScene(), 1);
  ASSERT_TRUE(SetCancelLabel("cancelled"));
  ShowWaitingPage();
  // The click's frame takes at most 17 ms off the 100, so at least 33 are left after the first 50
  // ms frame and none after the second. The script must stay at one run until then.
  TheMessageState.autoDeadlineMs = 100;  // a page that turns by itself in 0.1 s
  RightClick();
  EXPECT_TRUE(IsCancelInput());
  EXPECT_FALSE(TheMessageState.pageWaiting);
  EXPECT_GT(TheMessageState.autoDeadlineMs, 0u) << "the countdown goes on";
  EXPECT_EQ(GetScriptVar("sceneRuns"), 1) << "the countdown holds the script";
  Frame(0.05);
  EXPECT_EQ(GetScriptVar("sceneRuns"), 1);
  Frame(0.05);
  EXPECT_EQ(TheMessageState.autoDeadlineMs, 0u);
  EXPECT_EQ(GetScriptVar("sceneRuns"), 2) << "the script goes on as the countdown runs out";
}

TEST_F(ScenarioProcessTest, CancelLabelAndInputNeedAScriptProcess) {
  // With no script process there is nothing to hold a label: setting fails, and reading gives null
  // or false.
  EXPECT_FALSE(SetCancelLabel("x"));
  EXPECT_EQ(GetCancelLabel(), nullptr);
  EXPECT_FALSE(IsCancelInput());
  WriteGlobal();
  WriteWaitingScript("scene");
  ASSERT_TRUE(ExecScript("scene", "top"));
  EXPECT_EQ(GetCancelLabel(), nullptr);
  // The service entries act on the same label as the direct functions.
  EXPECT_TRUE(ScenarioServices().SetCancelLabel("here"));
  EXPECT_STREQ(ScenarioServices().GetCancelLabel(), "here");
  // Null is accepted and takes the label away; the answer is still true.
  EXPECT_TRUE(SetCancelLabel(nullptr));
  EXPECT_EQ(GetCancelLabel(), nullptr);
}

TEST_F(ScenarioProcessTest, TwoClicksAcrossARevealFirstRevealThenEndThePage) {
  WriteGlobal();
  WriteWaitingScript("scene");
  ASSERT_TRUE(ExecScript("scene", "top"));
  ShowWaitingPage();
  glyphsDrawn = 0;
  // The reveal times are many seconds ahead and the test runs only a few frames, so no glyph can
  // appear by time alone; the three drawn after the click come from the click.
  for (double at : {10.0, 20.0, 30.0}) {
    GlyphRecord glyph;
    glyph.revealAt = at;
    glyph.draw = CountGlyph;
    TheMessageState.glyphQueue.push_back(glyph);
  }
  Frame();
  EXPECT_EQ(glyphsDrawn, 0);
  // Taken after a frame with the page waiting, so each click can be judged by whether the count
  // moved.
  const int runs = GetScriptVar("sceneRuns");

  LeftClick();
  EXPECT_EQ(glyphsDrawn, 3) << "every glyph appears";
  EXPECT_TRUE(TheMessageState.pageWaiting) << "and the page still waits";
  EXPECT_TRUE(IsRevealDone());
  EXPECT_EQ(GetScriptVar("sceneRuns"), runs);
  EXPECT_NE(TheMessageWindow.clickWaitFlags & kClickWaitShown, 0u);

  // Lets a poll see the button up; without it the second click would look like the first one still
  // held.
  Frame();
  LeftClick();
  EXPECT_FALSE(TheMessageState.pageWaiting);
  // A line count of -1 marks a page that has been closed, unlike an open page with no lines.
  EXPECT_EQ(TheMessageState.lineCount, -1);
  EXPECT_FALSE(TheMessageState.textShown);
  EXPECT_EQ(GetScriptVar("sceneRuns"), runs + 1) << "the script runs in the frame of the click";
}

TEST_F(ScenarioProcessTest, AnExpiringAutoDeadlineRunsTheScriptInTheSameFrame) {
  const int runs = EnterWaitingScene();
  MessageState& m = TheMessageState;
  ShowWaitingPage();
  // From here the deadline alone holds the script, as after auto mode has taken over a waiting
  // page.
  m.pageWaiting = false;  // the page's wait became the deadline
  // Two frames of 16 ms leave 40 - 32 = 8. The third takes more than is left, and the unsigned
  // rest must stop at 0 and not wrap round.
  m.autoDeadlineMs = 40;
  TheMessageWindow.autoMode = true;

  Frame(0.016);
  Frame(0.016);
  EXPECT_EQ(m.autoDeadlineMs, 8u);
  EXPECT_EQ(GetScriptVar("sceneRuns"), runs);
  Frame(0.016);
  EXPECT_EQ(m.autoDeadlineMs, 0u);
  // The end of the time closes the page as a click does, but leaves the text on screen.
  EXPECT_EQ(m.lineCount, -1);
  EXPECT_TRUE(m.textShown) << "the text stays shown";
  EXPECT_EQ(GetScriptVar("sceneRuns"), runs + 1);
}

// A window button held down holds the page's time with the script (the screen its release opens
// is of this page); once it is let go the time runs out as before.
TEST_F(ScenarioProcessTest, AHeldWindowButtonHoldsThePageTime) {
  const int runs = EnterWaitingScene();
  MessageState& m = TheMessageState;
  ShowWaitingPage();
  m.autoDeadlineMs = 20;
  TheMessageWindow.pressedButton = kSaveButton;
  MouseButton(SDL_BUTTON_LEFT, true);
  // Three frames are 48 ms, far more than the 20 on the page, so an unchanged deadline proves that
  // its time stands still.
  for (int i = 0; i < 3; ++i) Frame(0.016);
  EXPECT_EQ(m.autoDeadlineMs, 20u);
  EXPECT_EQ(GetScriptVar("sceneRuns"), runs);
  MouseButton(SDL_BUTTON_LEFT, false);
  // Two frames give 32 ms, enough for the 20 that were kept. The release also has to clear the
  // pressed button, or the page would stay held.
  Frame(0.016);
  Frame(0.016);
  EXPECT_EQ(TheMessageWindow.pressedButton, kNoWindowButton);
  EXPECT_EQ(GetScriptVar("sceneRuns"), runs + 1) << "the page's time ran out after the release";
}

TEST_F(ScenarioProcessTest, AutoModeTurnsAWaitingPageIntoTheDeadline) {
  WriteGlobal();
  WriteWaitingScript("scene");
  ASSERT_TRUE(ExecScript("scene", "top"));
  ShowWaitingPage();
  TheMessageWindow.autoMode = true;
  // This frame only swaps the wait for a deadline: the full interval is still there afterwards and
  // the script has not run.
  Frame();
  EXPECT_FALSE(TheMessageState.pageWaiting);
  EXPECT_EQ(TheMessageState.autoDeadlineMs, static_cast<uint32_t>(Settings.MsgAutoInterval));
  EXPECT_EQ(GetScriptVar("sceneRuns"), 0);
}

TEST_F(ScenarioProcessTest, ASkippedPageEndsInItsFirstFrame) {
  WriteGlobal();
  WriteWaitingScript("scene");
  ASSERT_TRUE(ExecScript("scene", "top"));
  Frame();
  const int runs = GetScriptVar("sceneRuns");
  // Only the latch is set by hand; the frame itself works out that skipping is active. It then
  // ends the page and runs the script without a second frame.
  TheMessageWindow.skipLatched = true;
  ShowWaitingPage();
  Frame();
  EXPECT_TRUE(TheMessageWindow.skipActive);
  EXPECT_FALSE(TheMessageState.pageWaiting);
  EXPECT_EQ(TheMessageState.lineCount, -1);
  EXPECT_EQ(GetScriptVar("sceneRuns"), runs + 1);
}

TEST_F(ScenarioProcessTest, HoldingCtrlSwitchesAutoModeOff) {
  WriteGlobal();
  WriteWaitingScript("scene");
  ASSERT_TRUE(ExecScript("scene", "top"));
  TheMessageWindow.autoMode = true;
  // The key makes skipping active without setting the latch, so letting it go ends the skip. Auto
  // mode is switched off as soon as the key takes effect.
  Key(SDL_SCANCODE_LCTRL, true);
  Frame();
  EXPECT_TRUE(TheMessageWindow.skipActive);
  EXPECT_FALSE(TheMessageWindow.autoMode);
  Key(SDL_SCANCODE_LCTRL, false);
  Frame();
  EXPECT_FALSE(TheMessageWindow.skipActive);
}

TEST_F(ScenarioProcessTest, FromStartScriptRestartsInTheSameUpdate) {
  WriteGlobal();
  // At "top" the module sets a variable, asks for the restart and then goes on counting in the
  // same call. What it wrote there must not survive the reset.
  WriteScript("start",
              "function _start_exist_(label) return true end\n"
              "function _start_jump_(label) _DispDebugMsg('start: entered at ' .. label) end\n"
              "function _start_loop_(label)\n"
              "  if label == 'top' then SetVar('Before', 1); _FromStartScript() end\n"
              "  SetVar('Loops', GetVar('Loops') + 1)\n"
              "  return nil\n"
              "end\n");
  ASSERT_TRUE(ExecScript("start", "top"));
  // An entry to lose: a draw answers -1 once the list is empty.
  AddLottery(7, 1);
  Frame();
  // The request is taken back within the update that served it, or the next frame would restart
  // again.
  EXPECT_EQ(TheScenarioState.restartRequested, 0);
  EXPECT_STREQ(GetCurrentScriptName(), "start");
  EXPECT_STREQ(GetCurrentScriptLabel(), "restart");
  EXPECT_EQ(GetScriptVar("Before"), 0) << "the reset cleared every variable";
  EXPECT_EQ(DrawLottery(), -1) << "and the lottery list";
  // The old script process is gone and only the one made for the restart remains.
  EXPECT_EQ(GetProcessCount(), 1u);
  EXPECT_NE(output_.find("start: entered at restart"), std::string::npos) << output_;
  Frame();
  // The first frame resets and enters "restart"; the loop under the new label first runs in this
  // one. A count kept from before the reset would make it more than 1.
  EXPECT_EQ(GetScriptVar("Loops"), 1);
  EXPECT_STREQ(GetCurrentScriptLabel(), "restart");
}

TEST_F(ScenarioProcessTest, PadButtonEightOrNinePostsTheSystemMenuCommand) {
  WriteGlobal();
  WriteWaitingScript("scene");
  ASSERT_TRUE(ExecScript("scene", "top"));
  // Empties the queue first, so that only commands posted by the pad are compared.
  PostedCommands();
  PadPress(8);
  // The whole list is compared, so a press that posted the command twice would fail too.
  EXPECT_EQ(PostedCommands(), std::vector<WPARAM>{40102});
  PadPress(9);
  EXPECT_EQ(PostedCommands(), std::vector<WPARAM>{40102});
  // Neither button is down any more, so nothing further may be posted.
  Frame();
  EXPECT_TRUE(PostedCommands().empty());
}

TEST_F(ScenarioProcessTest, ACallAndItsReturnEachGiveAFreshScriptProcess) {
  WriteGlobal();
  // "a" sets a label and calls "b", which finds no label, sets its own and returns; "a" is entered
  // again under a fresh process and finds no label either.
  WriteScript("a",
              "function _a_exist_(label) return true end\n"
              "function _a_jump_(label) end\n"
              "function _a_loop_(label)\n"
              "  _DispDebugMsg('a at ' .. label .. ': ' .. tostring(_GetCancelLabel()))\n"
              "  if GetVar('Called') == 0 then\n"
              "    SetVar('Called', 1); _SetCancelLabel('a_cancel'); return 'call', 'b', 'top'\n"
              "  end\n"
              "  return nil\n"
              "end\n");
  WriteScript("b",
              "function _b_exist_(label) return true end\n"
              "function _b_jump_(label) end\n"
              "function _b_loop_(label)\n"
              "  _DispDebugMsg('b at ' .. label .. ': ' .. tostring(_GetCancelLabel()))\n"
              "  _SetCancelLabel('b_cancel')\n"
              "  return 'return', nil, nil\n"
              "end\n");
  ASSERT_TRUE(ExecScript("a", "top"));
  // The call, the run of "b", its return and the second entry of "a" all happen in this one frame.
  Frame();
  const size_t first = output_.find("a at top: nil");
  const size_t called = output_.find("b at top: nil");
  ASSERT_NE(first, std::string::npos) << output_;
  ASSERT_NE(called, std::string::npos) << output_;
  // The search starts at the line from "b", so it can match only the second entry of "a" and not
  // the first.
  EXPECT_NE(output_.find("a at top: nil", called), std::string::npos) << output_;
  // The label "a" had set would be printed here if either "b" or the re-entered "a" still saw it.
  EXPECT_EQ(output_.find("a_cancel"), std::string::npos) << output_;
  // The return dropped the process of "b", and the fresh one for "a" took the place of the one
  // before the call.
  EXPECT_EQ(GetProcessCount(), 1u);
  EXPECT_TRUE(IsTopProcess("Script"));
  EXPECT_EQ(GetCancelLabel(), nullptr);
}

TEST_F(ScenarioProcessTest, JumpExecAndReturnEachDropTheLabel) {
  WriteGlobal();
  // One frame runs the chain: "m" at "top" jumps to "second", which execs "n", which calls "m" at
  // "third". Each step sets a label first, and the step after it must print nil.
  WriteScript("m",
              "function _m_exist_(label) return true end\n"
              "function _m_jump_(label) end\n"
              "function _m_loop_(label)\n"
              "  _DispDebugMsg('m at ' .. label .. ': ' .. tostring(_GetCancelLabel()) .. ' ' .. "
              "tostring(_IsCancelInput()))\n"
              "  if label == 'top' then _SetCancelLabel('m1'); return 'jump', nil, 'second' end\n"
              "  if label == 'second' then _SetCancelLabel('m2'); return 'exec', 'n', 'top' end\n"
              "  return nil\n"
              "end\n");
  WriteScript("n",
              "function _n_exist_(label) return true end\n"
              "function _n_jump_(label) end\n"
              "function _n_loop_(label)\n"
              "  _DispDebugMsg('n at ' .. label .. ': ' .. tostring(_GetCancelLabel()))\n"
              "  if label == 'top' then _SetCancelLabel('n1'); return 'call', 'm', 'third' end\n"
              "  return nil\n"
              "end\n");
  ASSERT_TRUE(ExecScript("m", "top"));
  Frame();
  for (const char* line :
       {"m at top: nil false", "m at second: nil false", "n at top: nil", "m at third: nil false"})
    EXPECT_NE(output_.find(line), std::string::npos) << line << "\n" << output_;
  // The exec replaced "m" by "n" and so kept the count at one; the call then added a process.
  EXPECT_EQ(GetProcessCount(), 2u) << "n and the m it called";
  EXPECT_EQ(GetCancelLabel(), nullptr);
}

TEST_F(ScenarioProcessTest, AReturnReleasesTheRunningProcessOnlyAfterTheRun) {
  // Under the address sanitizer a use of the released process would stop the suite here.
  WriteGlobal();
  WriteWaitingScript("caller");
  WriteScript("callee",
              "function _callee_exist_(label) return true end\n"
              "function _callee_jump_(label) end\n"
              "function _callee_loop_(label) return 'return', nil, nil end\n");
  ASSERT_TRUE(ExecScript("caller", "top"));
  ASSERT_TRUE(CallScript("callee", "top"));
  ASSERT_EQ(GetProcessCount(), 2u);
  CProcess* callee = FindProcess(nullptr);
  // Before the run only the stack holds the process, so a pop would destroy it at once if nothing
  // else kept it alive.
  EXPECT_EQ(callee->refCount(), 1);
  // The callee answers "return" from inside its own update. Its frame is popped while that update
  // is still running, so the process has to outlive the call.
  Frame();
  EXPECT_EQ(GetProcessCount(), 1u);
  EXPECT_STREQ(GetCurrentScriptName(), "caller");
  // The caller goes on in the frame of the return, not in the one after.
  EXPECT_EQ(GetScriptVar("callerRuns"), 1);
}

TEST_F(ScenarioProcessTest, ExecAndCallTakeModuleNamesAndTheTopFrameForNull) {
  WriteGlobal();
  WriteWaitingScript("scene");
  // A null name stands for the module of the top frame, so it is refused while the stack is empty.
  EXPECT_FALSE(CallScript(nullptr, "top")) << "no frame to name";
  EXPECT_FALSE(ExecScript("..\\..\\elsewhere", "top"));
  EXPECT_NE(output_.find("error: script name refused. ..\\..\\elsewhere"), std::string::npos);
  // An odd value, so that the reset made by the exec can be seen.
  TheScenarioState.wheelAccumulator = -50;
  ASSERT_TRUE(ExecScript("scene", "top"));
  EXPECT_EQ(TheScenarioState.wheelAccumulator, WheelResetValue());
  // A call by null pushes a second frame of the same module, while the exec by null further down
  // replaces the top frame and leaves the count at 2.
  ASSERT_TRUE(CallScript(nullptr, "other"));
  EXPECT_STREQ(GetCurrentScriptName(), "scene");
  EXPECT_STREQ(GetCurrentScriptLabel(), "other");
  EXPECT_EQ(GetProcessCount(), 2u);
  ASSERT_TRUE(ScenarioServices().ExecScript(nullptr, "third"));
  EXPECT_EQ(GetProcessCount(), 2u);
  EXPECT_STREQ(GetCurrentScriptLabel(), "third");
}

TEST_F(ScenarioProcessTest, StackEventsMakeAndDropProcessesAndAnswerTheResumeQuestion) {
  // The answer is 1 only with a "Script" process on top; here the stack is still empty.
  EXPECT_EQ(OnScriptStackEvent(nullptr, ScriptStackEvent::kMayResume, 1, 0), 0);
  // A pop with no script process left to release is still answered with 1.
  EXPECT_EQ(OnScriptStackEvent(nullptr, ScriptStackEvent::kFramePopped, 1, 0), 1);
  EXPECT_EQ(OnScriptStackEvent(nullptr, ScriptStackEvent::kFramePushed, 1, 0), 1);
  EXPECT_TRUE(IsTopProcess("Script"));
  EXPECT_EQ(OnScriptStackEvent(nullptr, ScriptStackEvent::kMayResume, 1, 0), 1);
  CProcess* menu = new CountingProcess("title");
  // The script process exists but is covered, and that is enough to refuse the resume.
  EXPECT_EQ(OnScriptStackEvent(nullptr, ScriptStackEvent::kMayResume, 1, 0), 0);
  EXPECT_EQ(OnScriptStackEvent(nullptr, ScriptStackEvent::kExecDone, 1, 0), 1);
  // A frame popped under a menu releases the frame's process, not the menu on top.
  EXPECT_EQ(OnScriptStackEvent(nullptr, ScriptStackEvent::kFramePopped, 1, 0), 1);
  EXPECT_EQ(FindProcess("Script"), nullptr);
  // The pop has to look for the script process by name; releasing whatever is on top would take
  // the menu.
  EXPECT_EQ(FindProcess(nullptr), menu);
}

TEST_F(ScenarioProcessTest, LosingTheTopReleasesTheScreenAndLatchesInput) {
  WriteGlobal();
  WriteWaitingScript("scene");
  ASSERT_TRUE(ExecScript("scene", "top"));
  // Stands for a click-wait cursor already on screen, which the update must take down.
  TheMessageWindow.clickWaitFlags = kClickWaitSpriteValid | kClickWaitShown;
  // A mode took the top (as one pushed during the script step does).
  auto* mode = new CountingProcess("title");
  // Updated directly, since a harness frame would go to the mode on top. The process finds it has
  // lost the top, clears the screen state and sets the latch.
  FindProcess("Script")->Update(kFrame);
  EXPECT_EQ(TheScenarioState.inputLatch, 1);
  EXPECT_EQ(TheMessageWindow.clickWaitFlags, 0u) << "the click-wait cursor went with the screen";
  // Puts "Script" back on top, so the frames below reach it again.
  mode->Release();

  // Back on top, the latch holds page input until the keys are released.
  Key(SDL_SCANCODE_RETURN, true);
  Frame();
  // A key held through the change of modes must not turn the page, so the latch stays while it is
  // down.
  EXPECT_EQ(TheScenarioState.inputLatch, 1);
  Key(SDL_SCANCODE_RETURN, false);
  Frame();
  EXPECT_EQ(TheScenarioState.inputLatch, 0);
}

TEST_F(ScenarioProcessTest, AnotherActiveWindowLeavesOnlyThePictureSteps) {
  WriteGlobal();
  WriteWaitingScript("scene");
  ASSERT_TRUE(ExecScript("scene", "top"));
  const HWND other = CreateWindowExA(0, "scenario_harness", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                                     nullptr, nullptr);
  // The active window is now another than the main one, which alone must keep the script from
  // running; no wait or menu is set.
  SetForegroundWindow(other);
  Frame();
  DestroyWindow(other);
  EXPECT_EQ(GetScriptVar("sceneRuns"), 0);
}

TEST_F(ScenarioProcessTest, AnOpenSystemMenuOrAShownWindowHoldsTheScript) {
  WriteGlobal();
  WriteWaitingScript("scene");
  ASSERT_TRUE(ExecScript("scene", "top"));
  // The harness answers the save menu service with this count, so 1 looks like an open menu.
  OpenMenus() = 1;
  Frame();
  EXPECT_EQ(GetScriptVar("sceneRuns"), 0);
  OpenMenus() = 0;
  // One frame is about 0.0167 s and leaves some 0.003 of the wait; the second uses it up and runs
  // the script in the same frame.
  TheScenarioState.waitSeconds = 0.02;
  Frame();
  EXPECT_EQ(GetScriptVar("sceneRuns"), 0);
  Frame();
  EXPECT_EQ(GetScriptVar("sceneRuns"), 1) << "the wait ran out";
}

TEST_F(ScenarioProcessTest, TheCalmTestRequestsACaptureOnlyWhenNothingMoves) {
  // The wait counter's start value counts as a wait.
  UpdateCalm();
  EXPECT_FALSE(TheCaptureState.calm);
  EXPECT_FALSE(TheCaptureState.captureRequested);
  // Nothing else changed in between: the first call used up the starting value, so this one finds
  // no wait.
  UpdateCalm();
  EXPECT_TRUE(TheCaptureState.calm);
  EXPECT_TRUE(TheCaptureState.captureRequested);
  EXPECT_TRUE(ScenarioServices().IsCaptureRequested());
  // Carrying out the capture takes the request back.
  ScenarioServices().RunPendingCapture();
  EXPECT_FALSE(TheCaptureState.captureRequested);

  // A busy game mode counts as movement even when the scenario itself stands still.
  BusyCount() = 1;
  UpdateCalm();
  EXPECT_FALSE(TheCaptureState.calm);
  BusyCount() = 0;
  // Being calm and asking for a capture are separate results: this part expects the first without
  // the second.
  TheCaptureState.captureAllowed = false;
  TheEngineSwitches[kPositionFrozen] = 1;
  UpdateCalm();
  EXPECT_TRUE(TheCaptureState.calm);
  EXPECT_FALSE(TheCaptureState.captureRequested) << "switch 11 holds the request back";
}

TEST_F(ScenarioProcessTest, LinksWaitingTurnPadInputIntoKeysAndCancel) {
  WriteGlobal();
  WriteWaitingScript("scene");
  ASSERT_TRUE(ExecScript("scene", "top"));
  EngineSwitches& s = TheEngineSwitches;
  // Its code, 5, is what the script variable `Code` receives when this link is chosen.
  s.links.push_back(LinkRecord{"door", 5, {}});
  s.linkWait = 1;
  s.linkCancellable = 1;
  TheScenarioState.pendingWaits = 1;                // the wait of the link
  // The message is handled before the call returns, so the results can be read without a frame. A
  // cancel gives -1 in `Code` and also takes back the wait that held the script.
  SendMessageA(window_, WM_KEYDOWN, VK_ESCAPE, 0);  // what the window gets of the key
  EXPECT_EQ(s.linkWait, 0);
  EXPECT_EQ(TheScenarioState.pendingWaits, 0);
  EXPECT_EQ(GetScriptVar("Code"), -1);
  EXPECT_EQ(s.links.size(), 1u) << "the list survives a cancelled wait";

  s.linkWait = 1;
  // Index 0 is "door", the one link in the list, so Enter chooses it.
  s.hoveredLink = 0;
  TheScenarioState.pendingWaits = 1;
  // Pad button 0 goes to the window as a Return key-down and takes the path a real key would.
  PadPress(0);  // Enter by the pad, sent to the window within the update
  EXPECT_EQ(TheScenarioState.padRepeatKey, VK_RETURN);
  EXPECT_EQ(s.linkWait, 0);
  EXPECT_EQ(GetScriptVar("Code"), 5);
  // Choosing a link empties the list, while the cancel above left it alone.
  EXPECT_TRUE(s.links.empty());
}

TEST_F(ScenarioProcessTest, EveryRecordIsAtItsDefaultAfterTheReset) {
  WriteGlobal();
  WriteWaitingScript("scene");
  ASSERT_TRUE(ExecScript("scene", "top"));
  // References to the global records, so the checks after the reset read the live state and not
  // copies.
  ScenarioState& s = TheScenarioState;
  MessageState& m = TheMessageState;
  MessageWindowState& w = TheMessageWindow;
  EngineSwitches& sw = TheEngineSwitches;
  s.restartRequested = 1;
  s.pendingWaits = 3;
  s.waitSeconds = 2.0;
  s.curtainMode = 1;
  s.wheelAccumulator = -99;
  // Flips each switch: 0 becomes 1 and anything else becomes 0. None is left at its default,
  // whatever that default is.
  for (int32_t& value : sw.values) value = value != 0 ? 0 : 1;
  sw.linkWait = 1;
  sw.linkCancellable = 1;
  sw.links.push_back(LinkRecord{"x", 1, {}});
  w.skipLatched = true;
  w.buttonShowRatio = 0.5;
  w.cursorEnabled = false;
  w.cursorFollowsText = true;
  w.cursorBuiltInMark = true;
  m.pageWaiting = true;
  m.autoDeadlineMs = 77;
  m.lineCount = 4;
  m.speakerName[0] = 'A';
  m.revealClock = 3.0;
  m.revealSchedule = 4.0;
  m.pageWaitSeconds = 1.5;
  m.charDelayOverride = 0.5;
  m.textDrawPoint = {10, 20};
  m.textColumns = 12;
  m.pageText = "text";
  // Text still queued would otherwise open the first page of the next scenario.
  m.textQueue = {"queued for a page that never closed"};
  TheReplayState.replayActive = 1;
  TheReplayState.recordedAnswers.push_back({1, 2});
  TheReplayState.replayPages = 0;
  TheCaptureState.pendingSlots.push_back(101);
  TheCaptureState.caption = "caption";
  SetScriptVar("Anything", 5);
  AddLottery(3, 1);
  ScenarioReady = 0;
  QuitFlag = 1;

  ResetScenario();

  // The expected values come from new records, so a changed default needs no change here.
  const ScenarioState fresh;
  EXPECT_EQ(s.restartRequested, fresh.restartRequested);
  EXPECT_EQ(s.pendingWaits, 0);
  EXPECT_EQ(s.waitSeconds, 0.0);
  EXPECT_EQ(s.curtainMode, 0);
  EXPECT_EQ(s.wheelAccumulator, WheelResetValue());
  const EngineSwitches freshSwitches;
  // The switches compared are the listed ones; 3, 7, 9 and 10 are left out.
  for (int i : {0, 1, 2, 4, 5, 6, 8, 11, 12, 13})
    EXPECT_EQ(sw[i], freshSwitches[i]) << "switch " << i;
  EXPECT_EQ(sw.linkWait, 0);
  EXPECT_EQ(sw.linkCancellable, 0);
  EXPECT_TRUE(sw.links.empty());
  EXPECT_FALSE(w.skipLatched);
  // This default depends on a user setting: with auto-hide on the buttons start hidden at 0.0,
  // otherwise fully shown at 1.0.
  EXPECT_EQ(w.buttonShowRatio, Settings.MsgBtnAutoHide != 0 ? 0.0 : 1.0);
  EXPECT_TRUE(w.cursorEnabled);
  EXPECT_FALSE(w.cursorFollowsText);
  EXPECT_FALSE(w.cursorBuiltInMark);
  const MessageState freshMessage;
  EXPECT_EQ(m.pageWaiting, freshMessage.pageWaiting);
  EXPECT_EQ(m.autoDeadlineMs, freshMessage.autoDeadlineMs);
  EXPECT_EQ(m.lineCount, freshMessage.lineCount);
  EXPECT_EQ(m.speakerName, freshMessage.speakerName);
  EXPECT_EQ(m.revealClock, freshMessage.revealClock);
  EXPECT_EQ(m.revealSchedule, freshMessage.revealSchedule);
  EXPECT_EQ(m.pageWaitSeconds, freshMessage.pageWaitSeconds);
  EXPECT_EQ(m.charDelayOverride, freshMessage.charDelayOverride);
  EXPECT_EQ(m.textDrawPoint, freshMessage.textDrawPoint);
  EXPECT_EQ(m.textColumns, freshMessage.textColumns);
  EXPECT_TRUE(m.glyphQueue.empty());
  EXPECT_TRUE(m.textQueue.empty()) << "no text of the old scenario opens the next page";
  EXPECT_EQ(m.pageText, freshMessage.pageText);
  const ReplayState freshReplay;
  EXPECT_EQ(TheReplayState.replayActive, freshReplay.replayActive);
  EXPECT_TRUE(TheReplayState.recordedAnswers.empty());
  EXPECT_EQ(TheReplayState.replayPages, freshReplay.replayPages);
  EXPECT_TRUE(TheCaptureState.pendingSlots.empty());
  EXPECT_TRUE(TheCaptureState.caption.empty());
  EXPECT_EQ(GetScriptVar("Anything"), 0);
  EXPECT_EQ(DrawLottery(), -1);
  // No script is entered by the reset itself: the process stack stays empty until the next exec.
  EXPECT_EQ(GetProcessCount(), 0u);
  EXPECT_NE(ScriptManager(), nullptr) << "made again, ready for the next exec";
  EXPECT_EQ(ScenarioReady, 1);
}

TEST_F(ScenarioProcessTest, TheResetClearsTheQuittingFlag) {
  // The large reset test sets this flag too but does not check it; here it is tested alone.
  QuitFlag = 1;
  ResetScenario();
  EXPECT_EQ(QuitFlag, 0);
}

}  // namespace
}  // namespace scenario_test

namespace scenario_test {
namespace {

TEST_F(ScenarioProcessTest, SkipTogglesOnlyOverReadPagesUnlessUnseenSkipIsOn) {
  // An unread page with the unseen-skip setting off is the one case here where the toggle must do
  // nothing.
  ReadPageState.pageIsNew = true;
  ToggleSkipMode();
  EXPECT_FALSE(TheMessageWindow.skipLatched);
  Settings.MsgSkipUnseen = 1;
  ToggleSkipMode();
  EXPECT_TRUE(TheMessageWindow.skipLatched);
  EXPECT_TRUE(TheMessageWindow.skipActive);
  Settings.MsgSkipUnseen = 0;
  // With the setting off again, the page has to count as read for the later toggles to work.
  ReadPageState.pageIsNew = false;
  ToggleAutoMode();
  EXPECT_TRUE(TheMessageWindow.autoMode);
  EXPECT_FALSE(TheMessageWindow.skipLatched) << "auto ends skip";
  // Skip was ended by auto mode, so this toggle turns it on and not off. The two modes exclude
  // each other in both directions.
  ToggleSkipMode();
  EXPECT_FALSE(TheMessageWindow.autoMode) << "and skip ends auto";
  EXPECT_TRUE(TheMessageWindow.skipLatched);
}

}  // namespace
}  // namespace scenario_test
