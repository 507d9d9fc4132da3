// The scenario's flow script functions: what each hands to the scenario's and the shell's tables
// (faked here) and what the script gets back.
#include <string>

#include "../platform/messages/test_window.h"
#include "core/settings.h"
#include "core/shell_state.h"
#include "script_test_support.h"
#include "services/scenario.h"
#include "services/shell.h"

namespace {

// What the fake entries were given.
struct Calls {
  std::string label;
  bool labelWasNull = false;
  int labelsSet = 0;
  const char* labelAnswer = nullptr;
  bool cancelInput = false;
  int restarts = 0;
  int settingsPage = 0;
  int screenToggles = 0;
};
Calls calls;

class ScenarioScriptFunctionsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    savedScenario_ = ScenarioServices();
    savedShell_ = ShellServices();
    calls = Calls{};
    scenario_services& scenario = ScenarioServices();
    scenario.SetCancelLabel = [](const char* label) {
      ++calls.labelsSet;
      calls.labelWasNull = label == nullptr;
      calls.label = label ? label : "";
      return true;
    };
    scenario.GetCancelLabel = [] { return calls.labelAnswer; };
    scenario.IsCancelInput = [] { return calls.cancelInput; };
    scenario.RequestRestart = [] { ++calls.restarts; };
    ShellServices().OpenSettingsDialog = [](int32_t page) { calls.settingsPage = page; };
    ShellServices().ToggleScreenMode = [] { ++calls.screenToggles; };
  }
  void TearDown() override {
    ScenarioServices() = savedScenario_;
    ShellServices() = savedShell_;
    ScriptTest::TearDown();
  }

  scenario_services savedScenario_;
  shell_services savedShell_;
  LuaFixtureState s_;
};

// The label reaches the scenario as given; a nil one as null. The function itself gives nothing.
TEST_F(ScenarioScriptFunctionsTest, SetCancelLabelPassesTheLabelAndReturnsNothing) {
  EXPECT_EQ(s_.Number("select('#', _SetCancelLabel('cancel'))"), 0);
  EXPECT_EQ(calls.label, "cancel");
  EXPECT_FALSE(calls.labelWasNull);
  s_.Eval("_SetCancelLabel('')");
  EXPECT_EQ(calls.label, "");
  EXPECT_FALSE(calls.labelWasNull);
  s_.Eval("_SetCancelLabel(nil)");
  EXPECT_TRUE(calls.labelWasNull);
  EXPECT_EQ(calls.labelsSet, 3);
}

TEST_F(ScenarioScriptFunctionsTest, CancelLabelAndInputAnswerAsTheScenarioDoes) {
  EXPECT_EQ(s_.Text("type(_GetCancelLabel())"), "nil");  // no label: nil
  calls.labelAnswer = "on_cancel";
  EXPECT_EQ(s_.Text("_GetCancelLabel()"), "on_cancel");
  EXPECT_EQ(s_.Text("tostring(_IsCancelInput())"), "false");
  calls.cancelInput = true;
  EXPECT_EQ(s_.Text("tostring(_IsCancelInput())"), "true");
}

TEST_F(ScenarioScriptFunctionsTest, RestartSettingsAndScreenGoToTheirTables) {
  s_.Eval("_FromStartScript()");
  EXPECT_EQ(calls.restarts, 1);
  s_.Eval("_OpenConfig()");
  EXPECT_EQ(calls.settingsPage, 40077);  // the sound page
  s_.Eval("_ChangeScreen()");
  EXPECT_EQ(calls.screenToggles, 1);
}

TEST_F(ScenarioScriptFunctionsTest, HSceneSkipReadsTheSetting) {
  const int32_t saved = Settings.HSceneSkip;
  for (int32_t value : {0, 1}) {
    Settings.HSceneSkip = value;
    EXPECT_EQ(s_.Text("tostring(_IsHSceneSkip())"), value ? "true" : "false");
  }
  Settings.HSceneSkip = saved;
}

// The message is sent, so the window has it before the call returns; nil asks as false does.
TEST_F(ScenarioScriptFunctionsTest, QuitGameSendsCloseOrCloseNow) {
  struct Case {
    const char* call;
    UINT message;
  };
  const Case cases[] = {
      {"_QuitGame(true)", kMsgClose},
      {"_QuitGame(false)", WM_CLOSE},
      {"_QuitGame(nil)", WM_CLOSE},
  };
  const HWND saved = MainWindow;
  for (const Case& c : cases) {
    MainWindow = MakeWindow("QuitGameTest");
    Seen().clear();
    s_.Eval(c.call);
    ASSERT_FALSE(Seen().empty()) << c.call;
    EXPECT_EQ(Seen().front().message, c.message) << c.call;
    DestroyWindow(MainWindow);
  }
  MainWindow = nullptr;
  s_.Eval("_QuitGame(true)");  // no window: nothing to send to
  MainWindow = saved;
}

}  // namespace
