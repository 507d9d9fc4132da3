// The sample game's scripts run under the scenario process: start, a call to demo with its own
// cancel label and its return, a call to the battle's module (which finds no battle functions in
// the scenario alone), save points and the load of slot 100 (which finds no save: no save files
// are made here), one restart into "start" at "restart", the title screen and its start button,
// the scene's pages, which post no save or load, the exec to the choice, its second row decided
// and its link chosen, the ending's notice closed (no movie and no staff roll lie beside the test
// program), the snow of "sky" and the exec to idle, one process "Script" per frame of the stack.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "scenario/links.h"
#include "scenario_harness.h"

namespace scenario_test {
namespace {

class SampleScriptsTest : public ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    for (const auto& entry : std::filesystem::directory_iterator(CORVALIS_SAMPLE_SCRIPTS)) {
      std::ifstream in(entry.path(), std::ios::binary);
      WriteScript(entry.path().stem().string(),
                  std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }

  // A choice left standing would hold the next test's scripts.
  void TearDown() override {
    UiWindow_DestroyAll();
    ScenarioHarness::TearDown();
  }

  // The scene entered at a label, as a load enters it: its pages shown up to the last and turned
  // by themselves, on to the choice.
  bool SceneGoesOnToTheChoiceFrom(const char* label) {
    return ScenarioServices().ExecScript("scene", label) && framesUntil([this] {
             return output_.find("choice: entered at top") != std::string::npos;
           }) &&
           output_.find("scene: page 4") != std::string::npos;
  }

  // The test's module "caller": its first loop call runs `call` (Lua that returns the call), each
  // later one `back`, and it waits.
  void WriteCaller(const std::string& call, const std::string& back) {
    WriteScript("caller", R"(
function _caller_exist_(label) return label == "top" end
function _caller_jump_(label) end
local called = false
function _caller_loop_(label)
  if not called then
    called = true
    )" + call + R"(
  end
  )" + back + R"(
  return nil
end
)");
  }

  // Frames of half a second until `done` holds (the scene's four pages turn by themselves after
  // 3 s each); false when it never does.
  template <typename Done>
  bool framesUntil(Done done) {
    for (int frame = 0; frame < 60 && !done(); ++frame) Frame(0.5);
    return done();
  }
};

// The start's first frame ends where the fight would be called, so the window shows a frame before
// the fight loads its field and figures; the fight is called in the next frame.
TEST_F(SampleScriptsTest, StartShowsAFrameBeforeCallingTheFight) {
  ASSERT_TRUE(ScenarioServices().ExecScript("start", "top"));
  int frames = 0;
  while (frames < 10 && output_.find("start: entered at call_battle") == std::string::npos) {
    Frame(0.5);
    ++frames;
  }
  ASSERT_NE(output_.find("start: entered at call_battle"), std::string::npos) << output_;
  EXPECT_EQ(output_.find("battle: "), std::string::npos) << "the fight called in the same frame";
  Frame(0.5);
  EXPECT_NE(output_.find("battle: no battle functions"), std::string::npos) << output_;
}

TEST_F(SampleScriptsTest, SampleScriptsRunFromStartThroughTheChoiceToIdle) {
  ASSERT_TRUE(ScenarioServices().ExecScript("start", "top"));
  ASSERT_EQ(GetProcessCount(), 1u);

  // The title screen, opened after the restart. No pictures lie beside the test
  // program, so it has no buttons to click: its start button's pick is made as the title makes it,
  // "Result" set and the title module called at the button's label.
  ASSERT_TRUE(framesUntil([this] {
    return IsTopProcess("Title") && output_.find("start: entered at restart") != std::string::npos;
  })) << output_;
  SetScriptVar("Result", 1);
  ASSERT_TRUE(ScenarioServices().CallScript("title", "picked"));

  ASSERT_TRUE(framesUntil([] { return !UiWindow_List().empty(); })) << output_;
  UiWindow* choice = UiWindow_List().back();
  ASSERT_EQ(choice->items.size(), 2u);
  choice->selection = 1;
  UiWindow_SendMessage(choice, kUiMessageDecide, 1);
  // No link sprite lies beside the test program (no link record either): the wait is ended as a
  // click on the link would end it.
  ASSERT_TRUE(framesUntil([] { return TheEngineSwitches.linkWait != 0; })) << output_;
  SelectLink(0);
  ASSERT_TRUE(framesUntil([] { return !UiWindow_List().empty(); })) << output_;
  UiWindow_SendMessage(UiWindow_List().back(), kUiMessageDecide, 0);
  ASSERT_TRUE(framesUntil([] {
    const char* name = GetCurrentScriptName();
    return name != nullptr && std::string_view(name) == "idle";
  })) << output_;

  EXPECT_EQ(GetScriptVar("DemoDone"), 0) << "the restart's reset cleared it";
  EXPECT_EQ(GetScriptVar("Restarted"), 1);
  EXPECT_EQ(GetScriptVar("StartCount"), 1) << "the restart's reset cleared the first count";
  EXPECT_STREQ(GetCurrentScriptName(), "idle");
  EXPECT_EQ(GetProcessCount(), 1u);  // one process for the one frame left
  EXPECT_TRUE(IsTopProcess("Script"));
  const char* order[] = {"start: entered at top",
                         "demo: called at top",
                         "demo: cancel label demo_cancel, cancel input false",
                         "demo: returning",
                         "start: entered at call_demo",
                         "start: back from demo",
                         "battle: no battle functions",
                         "start: loading slot 100",
                         "start: slot 100 did not load",
                         "start: restarting",
                         "start: entered at restart",
                         "title: entered at top",
                         "title: picked 1",
                         "scene: entered at top",
                         "scene: page 1, 1 lines of 44 bytes",
                         "scene: page 2, 2 lines of 60 bytes",
                         "scene: page 3, 1 lines of 32 bytes",
                         "scene: page 4, 1 lines of 33 bytes",
                         "choice: entered at top",
                         "choice: Result 1, Code 20",
                         "choice: branch right",
                         "choice: link Code",
                         "ending: entered at top",
                         "ending: movie plays false",
                         "ending: staff roll begins false",
                         "ending: staff roll over",
                         "sky: entered at top",
                         "sky: flakes released",
                         "idle: waiting at top"};
  size_t at = 0;
  for (const char* line : order) {
    at = output_.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << output_;
  }
  EXPECT_EQ(output_.find("start: restarting", output_.find("start: entered at restart")),
            std::string::npos)
      << "one restart only";
  EXPECT_EQ(output_.find("demo: called", output_.find("demo: called") + 1), std::string::npos)
      << "the demo once";
  // A new game started from the title writes no slot and loads none: the slots are the player's.
  for (const WPARAM command : PostedCommands()) {
    const WORD id = LOWORD(command);
    EXPECT_FALSE(id >= 40200 && id <= 40509) << "slot command " << id << " posted";
  }
  EXPECT_EQ(
      output_.find("start: entered at call_battle", output_.find("start: entered at restart")),
      std::string::npos)
      << "no fight after the restart";
  // The staff roll's data and the title's pictures lie not beside the test program: their lines
  // (the title's, opened once after the restart) are the only errors. No save lies there either,
  // so the load start asks for meets an empty slot, which is no error.
  EXPECT_NE(output_.find("scenario:LoadGameData: slot 100 holds no save"), std::string::npos)
      << output_;
  for (const std::string_view expected :
       {"SSRData load error(size:0 265)", "staffroll begin error(new CStaffRoll)",
        "Title: AddItem error."}) {
    const size_t found = output_.find(expected);
    ASSERT_NE(found, std::string::npos) << expected << "\n" << output_;
    output_.erase(found, expected.size());
  }
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
}

// The choice's is the last save point before the hall's: from the ending's notice until the result
// notices are over, a save would load back at the question, and none is offered.
TEST_F(SampleScriptsTest, NoSaveIsOfferedFromTheEndingsNoticeUntilTheResultNoticesAreOver) {
  const auto savingOffered = [] { return ScenarioServices().GetSystemFlag(kSaveAllowed); };
  ASSERT_TRUE(savingOffered());
  ASSERT_TRUE(ScenarioServices().ExecScript("ending", "top"));
  ASSERT_TRUE(framesUntil([] { return !UiWindow_List().empty(); })) << output_;
  EXPECT_FALSE(savingOffered()) << "over the ending's notice";
  UiWindow_SendMessage(UiWindow_List().back(), kUiMessageDecide, 0);
  ASSERT_TRUE(framesUntil([this] {
    return output_.find("sky: entered at top") != std::string::npos;
  })) << output_;
  EXPECT_FALSE(savingOffered()) << "over the snow";
  ASSERT_TRUE(framesUntil([this] {
    return output_.find("notices: no player data") != std::string::npos;
  })) << output_;
  EXPECT_TRUE(savingOffered()) << "given back once the notices are over";
}

// A game saved on the scene's first pages loads at "top" in a new script state: its pages go on to
// the choice.
TEST_F(SampleScriptsTest, TheSceneLoadedAtItsTopGoesOnToTheChoiceWithoutSavingOrLoading) {
  ASSERT_TRUE(SceneGoesOnToTheChoiceFrom("top")) << output_;
  EXPECT_EQ(output_.find("scene: saving into slot"), std::string::npos) << output_;
  EXPECT_EQ(output_.find("scene: loading slot"), std::string::npos) << output_;
}

// A game saved on the scene's last pages loads at "later" in a new script state: its pages count
// down and turn by themselves as in the first pass, on to the choice.
TEST_F(SampleScriptsTest, TheSceneLoadedAtItsLaterPagesTurnsThemByThemselves) {
  EXPECT_TRUE(SceneGoesOnToTheChoiceFrom("later")) << output_;
}

// The scene replayed from the gallery: its page waits for the player however long it stands (a
// replay that left by itself would hand the gallery the Escape meant for it), it keeps its pages out
// of the backlog, and Escape leaves the replay at once for the module that called it.
TEST_F(SampleScriptsTest, AReplayedPageWaitsForThePlayerAndEscapeLeavesTheReplayAtOnce) {
  WriteCaller(R"(gallery_replay = true  -- as the title's replay sets it
    return "call", "scene", "top")",
              R"(trace("caller", "back"))");
  ASSERT_TRUE(ScenarioServices().ExecScript("caller", "top"));
  for (int frame = 0; frame < 20; ++frame) Frame(0.5);  // three times a page's seconds
  EXPECT_NE(output_.find("scene: page 1"), std::string::npos) << output_;
  EXPECT_EQ(output_.find("scene: page 2"), std::string::npos) << "a replayed page turned by itself";
  EXPECT_EQ(output_.find("caller: back"), std::string::npos) << output_;
  EXPECT_NE(TheEngineSwitches[kBacklogRecordingOff], 0) << "the replay's pages kept in the backlog";
  Press(SDL_SCANCODE_ESCAPE);
  EXPECT_NE(output_.find("scene: replay over"), std::string::npos) << output_;
  EXPECT_NE(output_.find("caller: back"), std::string::npos) << "Escape left the replay at once";
  EXPECT_EQ(TheEngineSwitches[kBacklogRecordingOff], 0) << "the game's backlog left off after it";
}

// The battle's module over stand-ins for the battle's functions, called by a module of the test
// that logs its return: the run's stage and quest as loaded, what the outcome sets of the player
// data, and whether saving is offered while the battle and its outcome stand and once the module
// has returned.
class SampleBattleModuleTest : public SampleScriptsTest {
 protected:
  void SetUp() override {
    SampleScriptsTest::SetUp();
    std::ifstream in(std::filesystem::path(CORVALIS_SAMPLE_SCRIPTS) / "_global.scb",
                     std::ios::binary);
    WriteScript("_global", std::string(std::istreambuf_iterator<char>(in), {}) + R"(
function battle_begin_init_() return true end
function battle_load_stage_(n, quest) trace("stand-in", "load " .. n .. " " .. tostring(quest)) return true end
function battle_end_init() return true end
function battle_start_() return true end
function battle_shutdown() end
function get_ginf_i_(what, i) if what == GINF_Quest and i == 1 then return GetVar("FightQuest") end return 0 end
function set_ginf_i_(what, i, v) trace("stand-in", string.format("set %d %d %d", what, i, v)) return true end
function show_quest_result_() return false end
)");
    WriteCaller(R"(return "call", "battle", GetVar("RunToCall") == 1 and "quest" or "fight")",
                R"(if GetVar("Returned") == 0 then
    SetVar("Returned", 1)
    trace("caller", "back")
  end)");
  }

  static bool SavingOffered() { return ScenarioServices().GetSystemFlag(kSaveAllowed); }
};

TEST_F(SampleBattleModuleTest, NoSaveIsOfferedFromTheFightsStartToTheEndOfItsDefeatPage) {
  ASSERT_TRUE(SavingOffered());
  ASSERT_TRUE(ScenarioServices().ExecScript("caller", "top"));
  ASSERT_TRUE(framesUntil([] { return GetScriptVar("BtlResult") == -99; })) << output_;
  EXPECT_FALSE(SavingOffered()) << "while the battle runs";
  SetScriptVar("BtlResult", -1);  // lost
  ASSERT_TRUE(framesUntil([this] {
    return output_.find("battle: defeat page shown") != std::string::npos;
  })) << output_;
  EXPECT_FALSE(SavingOffered()) << "on the defeat page";
  EXPECT_TRUE(ScenarioServices().GetSystemFlag(kInputLocked)) << "the defeat page takes input";
  ASSERT_TRUE(framesUntil([] { return GetScriptVar("Returned") == 1; })) << output_;
  EXPECT_TRUE(SavingOffered()) << "given back with the module's return";
  EXPECT_FALSE(ScenarioServices().GetSystemFlag(kInputLocked)) << "input not given back";
  EXPECT_NE(output_.find("stand-in: load 3 true"), std::string::npos) << output_;
  EXPECT_EQ(output_.find("stand-in: set"), std::string::npos) << "a defeat clears nothing";
}

// The quest taken on stands in slot 1, the battle quests' slot; a win clears it and empties the slot.
TEST_F(SampleBattleModuleTest, TheQuestRunFightsTheTakenQuestAndAWinClearsItAndFreesItsSlot) {
  SetScriptVar("RunToCall", 1);
  SetScriptVar("FightQuest", 5);
  ASSERT_TRUE(ScenarioServices().ExecScript("caller", "top"));
  ASSERT_TRUE(framesUntil([] { return GetScriptVar("BtlResult") == -99; })) << output_;
  SetScriptVar("BtlResult", 1);  // won
  ASSERT_TRUE(framesUntil([] { return GetScriptVar("Returned") == 1; })) << output_;
  EXPECT_NE(output_.find("stand-in: load 5 true"), std::string::npos) << output_;
  EXPECT_NE(output_.find("stand-in: set 6 5 1"), std::string::npos) << "GINF_QuestClear\n"
                                                                    << output_;
  EXPECT_NE(output_.find("stand-in: set 4 1 0"), std::string::npos) << "GINF_Quest\n" << output_;
  EXPECT_EQ(output_.find("stand-in: set 4 0"), std::string::npos) << "no other slot\n" << output_;
  EXPECT_TRUE(SavingOffered());
}

}  // namespace
}  // namespace scenario_test
