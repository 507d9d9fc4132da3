// The scenario's flow script functions that the script host binds for the subsystems above it: the
// cancel label and its input, the restart, quitting, the H-scene skip setting, and the settings
// dialog and screen mode. Their bodies are reached through the scenario's and the shell's tables.
#include <cstdint>

#include "core/settings.h"
#include "core/shell_state.h"
#include "platform/win32/messages.h"
#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/scenario.h"
#include "services/shell.h"

namespace {

constexpr int32_t kSoundSettingsPage = 40077;  // the settings dialog's command for its sound page

// Now: the close that asks nothing; otherwise WM_CLOSE, which asks first (or lets a disguise
// decide). Sent, so the window has acted when the script goes on.
void QuitGame(bool now) {
  if (MainWindow == nullptr) return;
  SendMessageA(MainWindow, now ? kMsgClose : WM_CLOSE, 0, 0);
}

constexpr ScriptRow kScriptApiScenarioFunctions[] = {
    ScriptFunction<"_SetCancelLabel",
                   [](const char* label) { ScenarioServices().SetCancelLabel(label); }>,
    ScriptFunction<"_GetCancelLabel", [] { return ScenarioServices().GetCancelLabel(); }>,
    ScriptFunction<"_IsCancelInput", [] { return ScenarioServices().IsCancelInput(); }>,
    ScriptFunction<"_FromStartScript", [] { ScenarioServices().RequestRestart(); }>,
    ScriptFunction<"_QuitGame", QuitGame>,
    ScriptFunction<"_IsHSceneSkip", [] { return Settings.HSceneSkip != 0; }>,
    ScriptFunction<"_OpenConfig", [] { ShellServices().OpenSettingsDialog(kSoundSettingsPage); }>,
    ScriptFunction<"_ChangeScreen", [] { ShellServices().ToggleScreenMode(); }>,
};

}  // namespace

std::span<const ScriptRow> ScenarioFunctionRows() { return kScriptApiScenarioFunctions; }
