// The voice and backlog script functions as scripts call them: which text `_getvoicetime` takes as
// a name, the arguments that reach the scenario, and the results that come back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/scenario.h"
#include "tests/script/script_test_support.h"

namespace {

// A function's static, so that the service lambdas, which capture nothing, can reach it. It
// outlives each test, and SetUp therefore empties it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// The quotes keep a null pointer apart from an empty string: null gives nil and "" gives ''.
std::string Text(const char* text) {
  return text != nullptr ? "'" + std::string(text) + "'" : "nil";
}

// Puts recorders in place of the scenario's services, so a script call shows up as a line in
// Calls() and no voice has to play. The whole table is saved before the first entry is replaced
// and put back in TearDown.
class VoiceScriptFunctions : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    saved_ = ScenarioServices();
    Calls().clear();
    scenario_services& t = ScenarioServices();
    t.PlayVoice = [](const char* name) { Calls().push_back("play " + Text(name)); };
    t.StopAllVoices = [] { Calls().push_back("stop"); };
    t.GetVoiceTime = [](const char* name) {
      Calls().push_back("time " + Text(name));
      // Exactly representable in binary, so the test can compare the number that comes back from
      // the script with plain equality.
      return 1.25;
    };
    // True for one name only, so that both results are seen to pass through.
    t.IsOncePlayVoice = [](const char* name) { return std::string(name) == "Ov1"; };
    t.GetVoiceVolumeCommand = [](const char*) -> int32_t { return 70; };
    t.FadeVoice = [](int32_t volume, double seconds) {
      Calls().push_back("fade " + std::to_string(volume) + " " + std::to_string(seconds));
    };
    t.RecordBacklog = [](const char* text, const char* name, const char* voice, const char* face) {
      Calls().push_back("log " + Text(text) + " " + Text(name) + " " + Text(voice) + " " +
                        Text(face));
    };
  }
  void TearDown() override {
    ScenarioServices() = saved_;
    ScriptTest::TearDown();
  }
  scenario_services saved_{};
  LuaFixtureState s_;
};

TEST_F(VoiceScriptFunctions, OnlyNilAndAStarAskForTheTimeLeft) {
  // Both nil and a lone star reach the service as null. An empty string and a star with text after
  // it stay names.
  for (const char* call : {"nil", "'*'", "''", "'*abc'", "'Ov1'"}) {
    EXPECT_EQ(s_.Number(std::string("_getvoicetime(") + call + ")"), 1.25) << call;
  }
  EXPECT_EQ(Calls(), (std::vector<std::string>{"time nil", "time nil", "time ''", "time '*abc'",
                                               "time 'Ov1'"}));
}

TEST_F(VoiceScriptFunctions, ArgumentsAndResultsPassThrough) {
  ASSERT_TRUE(s_.Run("_playvoice('Vs0001') _stopvoice() _fadevoice(50, 1)"));
  ASSERT_TRUE(s_.Run("_RecordLog('text', 'Orvek', '', 'face')"));
  // The script's whole number 1 arrives as a double, which std::to_string writes with six
  // decimals.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"play 'Vs0001'", "stop", "fade 50 1.000000",
                                               "log 'text' 'Orvek' '' 'face'"}));
  EXPECT_EQ(s_.Number("_getvoicevolume('Ov1')"), 70);
  EXPECT_TRUE(s_.Eval("_is_onceplayvoice('Ov1')")[0].boolean);
  EXPECT_FALSE(s_.Eval("_is_onceplayvoice('Vs1')")[0].boolean);
}

}  // namespace
