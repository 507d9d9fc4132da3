// The runner is an ordinary script manager reset without an owner; a hook is one jump and one run
// of the module's loop, whatever frames it leaves go with the runner.
#include "saveload/system_hooks.h"

#include "saveload/menu_sound.h"
#include "scenario/backlog_entries.h"
#include "script/script_stack.h"

namespace {

constexpr const char* kHookScript = "system";
constexpr const char* kRunnerScripts[] = {"_cmdlist", "_variable", "_macro"};

}  // namespace

system_hook_runner_t make_system_hook_runner() {
  auto runner = std::make_shared<CLuaScripter>();
  ResetScripter(*runner);  // its own state, no owner callback
  for (const char* script : kRunnerScripts) LoadScript(*runner, ScriptPathOf(script).c_str());
  return runner;
}

bool run_system_hook(const char* label, const system_hook_runner_t& runner,
                     const char* fallback_se) {
  // A hook's voice is the system's, not a line of the scene: it stays out of the backlog.
  const BacklogRecordingPause pause;
  const bool ran = runner != nullptr &&
                   PushScript(ScriptPathOf(kHookScript).c_str(), *runner, label) &&
                   RunScript(*runner);
  if (!ran && fallback_se != nullptr) play_menu_sound(fallback_se);
  return ran;
}
