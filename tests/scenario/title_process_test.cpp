// The title process driven by scripts: the title commands with and without a menu, the pages of
// the current entry, a pick that runs its label, the replay of a one-alternative entry, fast
// forward under Ctrl, and the end of the title.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "menu2/ui_window.h"
#include "scenario/title_data.h"
#include "scenario/title_menu.h"
#include "scenario/title_process.h"
#include "scenario/title_replay_menu.h"
#include "tests/scenario/scenario_harness.h"
#include "tests/scenario/title_test_files.h"

namespace scenario_test {
namespace {

// Drives the title through its script commands and checks the state they leave. SetUp writes a
// layout with one item, which runs label "top" of the script "picked", and a motion for it. A test
// fills TheTitleData where it needs entries, then passes commands to RunOnce; these build
// TheTitleMenu and TheTitleProcess, and further calls to Frame carry the process on. Results come
// back through script variables, the logged output_ and the globals themselves, which TearDown
// clears, processes first.
class TitleProcessTest : public ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    if (HasFatalFailure()) return;
    CanvasScale = 1.0;
    LetterboxRect = RECT{0, 0, 1024, 576};
    TheTitleData = TitleData{};
    ResetReplayMenu();
    WriteGlobal();
    std::vector<uint8_t> layout;
    // Covers x 100 to 299 and y 100 to 139, so the pointer at (150, 110) in the pick test lies on
    // it. Its id, 1, is what Result holds after the pick.
    TitleLayoutRecord start = title_test::Cell(100, 100, 200, 40, 1);
    start.id = 1;
    start.script = "picked";
    start.label = "top";
    title_test::AppendLayout(layout, start);
    WriteData("title_test_menu", layout);
    std::vector<uint8_t> motions;
    const TitleMotionRecord slide = title_test::Motion(1, kTitleMove, 1, 1, 100, {});
    title_test::AppendMotion(motions, slide);
    WriteData("title_test_motion", motions);
  }
  void TearDown() override {
    // Processes go first, while the menu and title data that a title process works with still
    // exist.
    ReleaseAllProcesses();
    TheTitleMenu.reset();
    ResetReplayMenu();
    TheTitleData = TitleData{};
    ScenarioHarness::TearDown();
  }

  void WriteData(const char* name, const std::vector<uint8_t>& bytes) {
    const std::string path = platform::ToDiskPath(BuildPath(PathKey::kData, name));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before a script reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    written_.push_back(path);
  }
  // A module "t" whose loop runs `body` once, then waits.
  void RunOnce(const std::string& body) {
    // Ran is set before the body runs, so a body that stops with a script error isn't tried again
    // on the next frame. It also means that a second RunOnce in one test would skip its body;
    // later steps call ScenarioServices() directly instead.
    WriteScript("t",
                "function _t_exist_(label) return true end\n"
                "function _t_jump_(label) end\n"
                "function _t_loop_(label)\n  if GetVar('Ran') == 0 then\n    SetVar('Ran', 1)\n" +
                    body + "\n  end\n  return nil\nend\n");
    ASSERT_TRUE(ExecScript("t", "top"));
    Frame();
  }
  // Needs a menu whose first item has a motion; nothing here checks for either.
  static float SlideClock() { return TheTitleMenu->items[0]->motions[0].clock; }
};

TEST_F(TitleProcessTest, CommandsBeforeInitTitleChangeNothing) {
  // The layout named here exists, so what keeps the item out is the missing menu and not a missing
  // file.
  RunOnce(
      "ExitTitle() InitMouse() BeginAddTitleItem() EndAddTitleItem() ActiveMouse()\n"
      "_AddTitleItem('title_test_menu', -1, '')");
  EXPECT_EQ(TheTitleMenu, nullptr);
  EXPECT_EQ(TheTitleProcess, nullptr);
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
}

// Pages count from 1. Entry 0 has three: next from the unset -1 gives 3, next from 3 gives 1, and
// back from 1 gives 3 again.
TEST_F(TitleProcessTest, NextAndBackTitlePageWrapWithinThePageCount) {
  TheTitleData.names = {"a", "b"};
  TheTitleData.pageCounts = {3, -1};
  TheTitleData.currentPages = {-1, -1};
  RunOnce(
      "SetTitleMode(0) NextTitlePage() SetVar('Never', GetTitlePage())\n"
      "SetTitlePage(3) NextTitlePage() SetVar('After3', GetTitlePage())\n"
      "BackTitlePage() SetVar('Before1', GetTitlePage())");
  EXPECT_EQ(GetScriptVar("Never"), 3) << "a page never set goes to the last";
  EXPECT_EQ(GetScriptVar("After3"), 1);
  EXPECT_EQ(GetScriptVar("Before1"), 3);
}

TEST_F(TitleProcessTest, APickedItemRunsItsLabelAndTheTitleHandsItsPictureOn) {
  WriteWaitingScript("picked");
  // The first name still holds a %s and is refused with a logged error, yet the commands after it
  // go on and add the one good item.
  RunOnce(
      "InitTitle() BeginAddTitleItem() _AddTitleItem('title_test_%s', -1, '')\n"
      "_AddTitleItem('title_test_menu', 0, 'title_test_motion') EndAddTitleItem() _ExecTitle()");
  ASSERT_NE(TheTitleProcess, nullptr);
  EXPECT_TRUE(IsTopProcess("Title"));
  EXPECT_EQ(GetScriptVar("Result"), 0);
  ASSERT_EQ(TheTitleMenu->items.size(), 1u) << "the first pattern is refused, the second read";
  EXPECT_NE(output_.find("Title: AddItem error."), std::string::npos);
  EXPECT_EQ(TheTitleMenu->cursor.hotSpots.size(), 1u) << "hot spots of the pickable items";

  // Sets the polled pointer and the message's position to the same place, so that both agree on
  // what is hovered.
  Pointer() = POINT{150, 110};
  SendMessageA(window_, WM_MOUSEMOVE, 0, MAKELPARAM(150, 110));
  EXPECT_EQ(TheTitleMenu->hover, 0);
  // Both clicks carry position (0, 0), outside the item, so the pick has to come from the hover
  // set by the move.
  SendMessageA(window_, WM_LBUTTONDOWN, 0, 0);  // as the keyboard cursor posts them
  SendMessageA(window_, WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(GetScriptVar("Result"), 1);
  Frame();
  EXPECT_TRUE(IsTopProcess("Script")) << "the item's label runs as a call";
  Frame();
  // At least 1, since the waiting script's loop may have run more than once by now.
  EXPECT_GE(GetScriptVar("pickedRuns"), 1);
  EXPECT_FALSE(TheTitleProcess->active) << "below another process the title rests";
  EXPECT_FALSE(TheTitleProcess->shown);
  // The item's index in the menu, not its id, which is 1.
  EXPECT_EQ(TheTitleMenu->lastRun, 0);

  // Stands for the script handing the title back: the process becomes active and shown again, and
  // clicks are held off for 0.1 s.
  ScenarioServices().ActiveMouse();
  EXPECT_TRUE(TheTitleProcess->active);
  EXPECT_TRUE(TheTitleProcess->shown);
  EXPECT_DOUBLE_EQ(TheTitleMenu->mouseDelay, 0.1);
}

TEST_F(TitleProcessTest, CtrlMakesEveryMotionRunTenTimesAsFast) {
  RunOnce("InitTitle() _AddTitleItem('title_test_menu', -1, 'title_test_motion') _ExecTitle()");
  ASSERT_NE(TheTitleMenu, nullptr);
  // RunOnce has already run a frame, so the clock is measured from here and not from zero.
  const float before = SlideClock();
  Frame(0.1);
  EXPECT_NEAR(SlideClock() - before, 0.1, 1e-5);
  Key(SDL_SCANCODE_LCTRL, true);
  Frame(0.1);
  Key(SDL_SCANCODE_LCTRL, false);
  // 0.1 s at normal speed, then 0.1 s ten times as fast: 0.1 + 1.0 = 1.1.
  EXPECT_NEAR(SlideClock() - before, 1.1, 1e-4);
}

TEST_F(TitleProcessTest, MeMenuOfAOneAlternativeEntryReplaysAtOnceWithResult0) {
  TheTitleData.names = {"scene01", "scene02+scene03"};
  TheTitleData.flags = {1, 0b10};
  // The replay is entered through the title script's _mecall label, so a module of that name has
  // to exist to log the entry.
  WriteWaitingScript("title");
  RunOnce("InitTitle() _ExecTitle() _MeMenu(0, 'one', '', '', '', '', '', '', '')");
  EXPECT_FALSE(IsReplayMenuOpen());
  Frame();
  EXPECT_EQ(GetScriptVar("Result"), 0);
  EXPECT_NE(output_.find("title: entered at _mecall"), std::string::npos) << output_;
}

TEST_F(TitleProcessTest, ExitTitleEndsTheProcessAndItsMenu) {
  RunOnce("InitTitle() _AddTitleItem('title_test_menu', -1, '') _ExecTitle() ExitTitle()");
  // ExitTitle leaves the process standing until the next frame, which then removes it together
  // with its menu.
  ASSERT_NE(TheTitleProcess, nullptr);
  Frame();
  EXPECT_EQ(TheTitleProcess, nullptr);
  EXPECT_EQ(TheTitleMenu, nullptr);
  EXPECT_EQ(FindProcess("Title"), nullptr);
}

TEST_F(TitleProcessTest, ReplayMenuRowsAnswerByTheirLockAndCancelHoldsTheRightButton) {
  TheTitleData.names = {"scene02+scene03"};
  // Bit n belongs to alternative n: bit 0 is clear, so "first" is locked, and bit 1 is set, so
  // "second" is available.
  TheTitleData.flags = {0b10};
  WriteWaitingScript("title");
  RunOnce("InitTitle() _ExecTitle() _MeMenu(0, 'first', 'second', '', '', '', '', '', '')");
  ASSERT_TRUE(IsReplayMenuOpen());
  EXPECT_EQ(TheReplayMenu.entryCount, 2);
  EXPECT_EQ(TheReplayMenu.colours[0], kReplayLockedColour);
  EXPECT_EQ(TheReplayMenu.colours[1], kReplayAvailableColour);
  EXPECT_EQ(TheReplayMenu.window->items[1]->text, "second");
  UiWindow_SendMessage(TheReplayMenu.window, kUiMessageDecide, 0);
  EXPECT_TRUE(IsReplayMenuOpen()) << "the locked row is refused";
  UiWindow_SendMessage(TheReplayMenu.window, kUiMessageCancel, 0);
  EXPECT_FALSE(IsReplayMenuOpen());
  EXPECT_TRUE(TheTitleMenu->rightHeld) << "the cancelling click picks nothing more";

  // The cancel closed the menu, so it is built again before the available row, 1, is chosen.
  ScenarioServices().BuildMeMenu(0, {"first", "second", "", "", "", "", "", ""});
  UiWindow_SendMessage(TheReplayMenu.window, kUiMessageDecide, 1);
  EXPECT_FALSE(IsReplayMenuOpen());
  Frame();
  EXPECT_EQ(GetScriptVar("Result"), 1);
  EXPECT_NE(output_.find("title: entered at _mecall"), std::string::npos) << output_;
}

TEST_F(TitleProcessTest, MeCallRunsTheChosenAlternativesScript) {
  TheTitleData.names = {"scene02+scene03"};
  WriteWaitingScript("scene03");
  // _MeCall is given an alternative and a label but no entry; the _MeMenu call before it names
  // entry 0. Alternatives count from 0, so 2 is one past scene03.
  RunOnce("InitTitle() _MeMenu(0, '', '', '', '', '', '', '', '') _MeCall(2, 'top')");
  EXPECT_EQ(output_.find("scene03: entered"), std::string::npos) << "no third alternative";
  ScenarioServices().CallMeScript(1, "mid");
  EXPECT_NE(output_.find("scene03: entered at mid"), std::string::npos) << output_;
}

TEST_F(TitleProcessTest, CallVisualEntersTheViewerAtTheFirstAlternativeOrAtNormal) {
  // The viewer script below knows only the labels normal and bg01. Entry 0 begins with bg01 and is
  // entered there; entry 1 has only bg09, which the script denies, so it falls back to normal.
  TheTitleData.names = {"bg01+bg02", "bg09"};
  WriteScript("title_cg",
              "function _title_cg_exist_(label) return label == 'normal' or label == 'bg01' end\n"
              "function _title_cg_jump_(label) _DispDebugMsg('viewer at ' .. label) end\n"
              "function _title_cg_loop_(label) return nil end\n");
  RunOnce("_CallVisual(0, '', '', '')");
  EXPECT_NE(output_.find("viewer at bg01"), std::string::npos) << output_;
  ScenarioServices().CallVisual(1);
  EXPECT_NE(output_.find("viewer at normal"), std::string::npos) << output_;
  ScenarioServices().CallVisual(2);
  // The search starts just after the previous match, so one more entry into the viewer, at
  // whatever label, would be found.
  EXPECT_EQ(output_.find("viewer at", output_.find("viewer at normal") + 1), std::string::npos)
      << "no such entry";
}

}  // namespace
}  // namespace scenario_test
