// The system script hooks: a runner of its own loads its three scripts in order and runs "system"
// at a label without touching the scenario's script stack; a missing script, an unknown label or a
// failing loop count as not run; a runner keeps what its earlier hooks loaded; the sample's
// "system" script answers all ten labels.
#include "saveload/system_hooks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "scenario/backlog_entries.h"
#include "scenario/engine_switches.h"
#include "scenario/scenario_process.h"
#include "services/scenario.h"
#include "tests/script/script_test_support.h"

namespace {

class SystemHooksTest : public ScriptTest {
 protected:
  void WriteRunnerScripts() {
    WriteScript("_cmdlist", "order = (order or '') .. 'c'");
    WriteScript("_variable", "order = (order or '') .. 'v'");
    WriteScript("_macro", "order = (order or '') .. 'm'");
  }
  // A global of the runner's own Lua state, as a string ("nil" when unset).
  static std::string GlobalOf(const system_hook_runner_t& runner, const char* name) {
    const std::string probe = std::string("function __probe() return tostring(") + name + ") end";
    LoadScriptBuffer(runner->lua, probe.data(), probe.size(), "probe");
    ScriptVariants results;
    CallScriptFunction(runner->lua, "__probe", nullptr, &results, 1);
    return results.empty() ? std::string() : results[0].text;
  }
};

TEST_F(SystemHooksTest, WithoutASystemScriptNoHookRuns) {
  WriteRunnerScripts();
  const system_hook_runner_t runner = make_system_hook_runner();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(GlobalOf(runner, "order"), "cvm") << "loaded once each, in order";
  EXPECT_FALSE(run_system_hook("voice_pre_quit", runner, "se001"));
  EXPECT_FALSE(run_system_hook("voice_pre_quit", runner, nullptr));
  EXPECT_FALSE(run_system_hook("voice_pre_quit", nullptr, "se001"));
}

TEST_F(SystemHooksTest, HooksRunInTheirOwnRunnerAndKeepWhatItLoaded) {
  WriteRunnerScripts();
  WriteScript("system", R"(
function _system_jump_(label)
  if label == "voice_pre_restart" then pre_ran = true return end
  if label == "voice_post_restart" and pre_ran then return end
  if label == "broken_loop" then return end
  error("no hook " .. label)
end
function _system_loop_(label)
  if label == "broken_loop" then error("the loop fails") end
  return "r", nil, nil
end)");
  const system_hook_runner_t runner = make_system_hook_runner();
  EXPECT_TRUE(run_system_hook("voice_pre_restart", runner, "se001"));
  EXPECT_TRUE(runner->frames.empty()) << "the hook returned from its frame";
  EXPECT_TRUE(run_system_hook("voice_post_restart", runner, "se001"))
      << "what the first hook set is still there";
  EXPECT_FALSE(run_system_hook("voice_post_restart", make_system_hook_runner(), "se001"))
      << "a new runner starts afresh";
  EXPECT_FALSE(run_system_hook("voice_unknown", runner, "se001"));
  EXPECT_FALSE(run_system_hook("broken_loop", runner, "se001"));
  EXPECT_EQ(ScriptManager(), nullptr) << "the scenario's script stack is not made";
}

// A hook's voice belongs to the system's question, not to the page the scene shows: it is not
// attached to the backlog's current page, which would otherwise be kept as a voice without text.
TEST_F(SystemHooksTest, AHooksVoiceStaysOutOfTheBacklog) {
  WriteRunnerScripts();
  WriteScript("system", R"(
function _system_jump_(label) _playvoice("Vs0001") end
function _system_loop_(label) return "r", nil, nil end)");
  const scenario_services saved = ScenarioServices();
  InstallScenarioServices();
  const system_hook_runner_t runner = make_system_hook_runner();
  ASSERT_TRUE(run_system_hook("voice_post_load", runner, nullptr));
  EXPECT_TRUE(CurrentBacklogEntry().voices.empty());
  EXPECT_EQ(TheEngineSwitches[kBacklogRecordingOff], 0) << "the switch has its value back";
  ScenarioServices().PlayVoice("Vs0001");
  EXPECT_EQ(CurrentBacklogEntry().voices.size(), 1u) << "a voice of the scene is recorded";
  ClearBacklogEntries();
  ScenarioServices() = saved;
}

TEST_F(SystemHooksTest, TheSamplesSystemScriptAnswersEveryHook) {
  for (const char* name : {"_cmdlist", "_variable", "_macro", "system"}) {
    std::ifstream file(std::string(CORVALIS_SAMPLE_SCRIPTS) + "/" + name + ".scb",
                       std::ios::binary);
    ASSERT_TRUE(file) << name;
    WriteScript(name, std::string(std::istreambuf_iterator<char>(file), {}));
  }
  const system_hook_runner_t runner = make_system_hook_runner();
  for (const char* label :
       {"voice_pre_restart", "voice_post_restart", "voice_pre_quit", "voice_post_quit",
        "voice_pre_save", "voice_pre_save_no_ask", "voice_post_save", "voice_pre_load",
        "voice_pre_load_no_ask", "voice_post_load"}) {
    EXPECT_TRUE(run_system_hook(label, runner, "se001")) << label;
  }
  EXPECT_FALSE(run_system_hook("voice_pre_anything", runner, "se001"));
}

}  // namespace
