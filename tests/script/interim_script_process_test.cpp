// The sample game's scripts run through the stand-in scenario process: start, a call to demo and
// its return, and the exec to idle, one process "Script" per frame of the stack.
#include "script/interim_script_process.h"

#include <filesystem>

#include "script/script_vars.h"
#include "script_test_support.h"
#include "services/scenario.h"
#include "shell/core/process.h"

namespace {

using InterimScriptProcessTest = ScriptTest;

TEST_F(InterimScriptProcessTest, SampleScriptsRunFromStartToIdle) {
  for (const auto& entry : std::filesystem::directory_iterator(CORVALIS_SAMPLE_SCRIPTS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    WriteScript(entry.path().stem().string(), std::string(std::istreambuf_iterator<char>(in), {}));
  }
  ClearScriptVars();
  InstallInterimScriptProcess();
  ASSERT_TRUE(ExecuteStartScript());
  ASSERT_EQ(GetProcessCount(), 1u);
  for (int frame = 0; frame < 3 && FindProcess(nullptr) != nullptr; ++frame)
    FindProcess(nullptr)->Update(0.0);

  EXPECT_EQ(GetScriptVar("DemoDone"), 1);
  EXPECT_EQ(GetScriptVar("ReloadCount"), 1);
  EXPECT_STREQ(GetCurrentScriptName(), "idle");
  EXPECT_EQ(GetProcessCount(), 1u);  // one process for the one frame left
  EXPECT_TRUE(IsTopProcess("Script"));
  const char* order[] = {"start: entered at top", "demo: called at top",
                         "demo: returning",       "start: entered at call_demo",
                         "start: back from demo", "idle: waiting at top"};
  size_t at = 0;
  for (const char* line : order) {
    at = output_.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << output_;
  }
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;

  ReleaseAllProcesses();
  DestroyScriptManager();
}

TEST_F(InterimScriptProcessTest, NamesFromOutsideAreCheckedBeforeUse) {
  WriteScript("_global", "function reload() end");
  InstallInterimScriptProcess();
  EXPECT_FALSE(ScenarioServices().ExecScript("..\\..\\elsewhere", "top"));
  EXPECT_NE(output_.find("error: script name refused. ..\\..\\elsewhere"), std::string::npos);
  EXPECT_FALSE(ScenarioServices().CallScript(nullptr, "top"));  // no frame to name
  DestroyScriptManager();
}

}  // namespace
