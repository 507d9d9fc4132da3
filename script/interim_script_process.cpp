// The stand-in scenario process and its answers to the script stack's notifications.
#include "script/interim_script_process.h"

#include <string>

#include "script/lua_scripter.h"
#include "script/script_stack.h"
#include "services/scenario.h"

namespace {

// `ExecScript` and `CallScript`: the module name may come from a save, so it is checked; with no
// name the top frame's module is meant.
bool TransferFromOutside(const char* name, const char* label, bool call) {
  if (!CreateScriptManager()) return false;
  CLuaScripter& manager = *ScriptManager();
  std::string module;
  if (name == nullptr) {
    if (manager.frames.empty()) return false;
    module = manager.frames.back().module;
  } else {
    if (!IsAcceptableScriptName(name)) return false;
    module = name;
  }
  const std::string path = ScriptPathOf(module.c_str());
  return call ? PushScript(path.c_str(), manager, label)
              : ReplaceScript(manager, path.c_str(), label);
}

}  // namespace

CInterimScriptProcess::CInterimScriptProcess() : CProcess("Script") {}

int32_t CInterimScriptProcess::Update(double) {
  CLuaScripter* manager = ScriptManager();
  if (manager != nullptr) RunScript(*manager);
  return 0;
}

int32_t InterimScriptStackEvent(CLuaScripter*, ScriptStackEvent event, int32_t, int32_t) {
  switch (event) {
    case ScriptStackEvent::kFramePushed:
      new CInterimScriptProcess();  // the stack's events own it: the frame's pop releases it
      return 1;
    case ScriptStackEvent::kFramePopped:
      if (CProcess* top = FindProcess(nullptr)) top->Release();
      return 1;
    case ScriptStackEvent::kMayResume: return IsTopProcess("Script") ? 1 : 0;
    default: return 1;
  }
}

void InstallInterimScriptProcess() {
  scenario_services& services = ScenarioServices();
  services.OnScriptStackEvent = InterimScriptStackEvent;
  services.ExecScript = [](const char* path, const char* label) {
    return TransferFromOutside(path, label, false);
  };
  services.CallScript = [](const char* path, const char* label) {
    return TransferFromOutside(path, label, true);
  };
}

bool ExecuteStartScript() {
  if (!CreateScriptManager()) return false;
  return ReplaceScript(*ScriptManager(), ScriptPathOf("start").c_str(), "top");
}
