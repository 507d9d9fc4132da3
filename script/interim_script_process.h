// The stand-in for the scenario process until the scenario engine lands: a process "Script" per
// script frame whose update runs the global manager's script stack, and the start of the game's
// scripts at "start", label "top".
#pragma once

#include <cstdint>

#include "shell/core/process.h"

class CLuaScripter;

class CInterimScriptProcess : public CProcess {
 public:
  CInterimScriptProcess();
  // Runs the script stack; the run may release this very process (a return pops its frame), so
  // nothing of the object is touched after it.
  int32_t Update(double step) override;
};

// The owner callback's answers for the stand-in: 4 makes a process "Script", 5 drops one
// reference of the top process, 3 answers whether the top process is "Script"; others give 1.
int32_t InterimScriptStackEvent(CLuaScripter* manager, int32_t code, int32_t ok, int32_t context);

// Puts the stand-in's stack owner, `ExecScript` and `CallScript` into the scenario's services.
void InstallInterimScriptProcess();

// Start-up's last step: creates the global manager when missing and executes "start" at "top".
bool ExecuteStartScript();
