// The scenario process: the process "Script", one per frame of the script stack,
// which runs the scene frame by frame; the script stack's owner callback; the cancel label; the
// transfers from outside the script; the full scenario reset; the calm test.
#pragma once

#include <cstdint>
#include <string>

#include "core/process.h"
#include "services/script_stack_event.h"

class CLuaScripter;

class CScriptProcess : public CProcess {
 public:
  // "Script" on top of the process stack, an empty cancel label, no cancel input.
  CScriptProcess();
  ~CScriptProcess() override;

  int32_t Update(double step) override;  // 1
  int32_t Draw() override;               // 1
  // 0 when the message was used, 1 otherwise.
  LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

  std::string cancelLabel;  // `_SetCancelLabel`; empty when none
  uint8_t cancelInput = 0;  // the reader cancelled while a label was set; never cleared
};

// The owner callback of the script manager: a pushed frame makes a process "Script", a popped one
// drops one reference of the top process, the question after a return answers whether the top
// process is "Script"; other events give 1.
int32_t OnScriptStackEvent(CLuaScripter* manager, ScriptStackEvent event, int32_t ok,
                           int32_t context);

// `_SetCancelLabel`: the topmost "Script" process's label (null empties it); false without one.
bool SetCancelLabel(const char* label);
// `_GetCancelLabel`: null when empty or without a "Script" process.
const char* GetCancelLabel();
// `_IsCancelInput`: the topmost "Script" process's `cancelInput`; false without one.
bool IsCancelInput();
// `_FromStartScript`: the restart request, consumed at the end of the next update.
void RequestRestart();

// Replaces the top script frame by the module (null: the top frame's) at the label; the manager
// is made when missing. False when the name is refused, there is no frame to take it from, or the
// transfer fails.
bool ExecScript(const char* path, const char* label);
// As ExecScript, but pushes a new frame.
bool CallScript(const char* path, const char* label);

// The full reset of the scenario: menus, script, pictures, backlog, text, processes, game data,
// switches, media, read marks and replay state, then the scenario is ready.
void ResetScenario();
// The calm test at the end of each update.
void UpdateCalm();

// Puts the scenario process's bodies into the scenario services (services/scenario.h).
void InstallScenarioServices();
