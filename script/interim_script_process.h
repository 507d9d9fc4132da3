// The stand-in for the scenario process until the scenario engine lands: a process "Script" per
// script frame whose update runs the global manager's script stack, and the start of the game's
// scripts at "start", label "top".
#pragma once

#include <cstdint>

#include "services/script_stack_event.h"
#include "shell/core/process.h"

class CLuaScripter;

class CInterimScriptProcess : public CProcess {
 public:
  CInterimScriptProcess();
  // Runs the script stack; the run may release this very process (a return pops its frame), so
  // nothing of the object is touched after it.
  int32_t Update(double step) override;
};

// The owner callback's answers for the stand-in: a pushed frame makes a process "Script", a popped
// one drops one reference of the top process, and the run may resume while the top process is
// "Script"; other events give 1.
int32_t InterimScriptStackEvent(CLuaScripter* manager, ScriptStackEvent event, int32_t ok,
                                int32_t context);

// Puts the stand-in's stack owner, `ExecScript` and `CallScript` into the scenario's services.
void InstallInterimScriptProcess();

// Start-up's last step: creates the global manager when missing and executes "start" at "top".
bool ExecuteStartScript();
