// The title screen's script functions: building the title menu, running and ending its process,
// the pointer, the capture, and the gallery's picture viewer and scene replay menu. Their bodies
// are the scenario's, reached through its table.
#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/scenario.h"

namespace {

void OpenReplayMenu(int32_t index, const char* t1, const char* t2, const char* t3, const char* t4,
                    const char* t5, const char* t6, const char* t7, const char* t8) {
  ScenarioServices().BuildMeMenu(index, {t1, t2, t3, t4, t5, t6, t7, t8});
}

void CaptureTitle() {
  ScenarioServices().CaptureTitleScreen();
  ScenarioServices().CaptureLayer("title", nullptr, 1, 1.0f);
}

constexpr ScriptRow kScriptApiTitleFunctions[] = {
    ScriptFunction<"InitTitle", [] { ScenarioServices().CreateTitleMenu(); }>,
    ScriptFunction<"BeginAddTitleItem", [] { ScenarioServices().BeginAddTitleItem(); }>,
    ScriptFunction<"_AddTitleItem",
                   [](const char* layout, int32_t number, const char* motion) {
                     ScenarioServices().AddItem(layout, number, motion);
                   }>,
    ScriptFunction<"EndAddTitleItem",
                   [] {
                     ScenarioServices().DropTitleItemsBefore();
                     ScenarioServices().LayoutTitleItems();
                   }>,
    ScriptFunction<"_ExecTitle", [] { ScenarioServices().ExecTitle(); }>,
    ScriptFunction<"ExitTitle", [] { ScenarioServices().ExitTitle(); }>,
    ScriptFunction<"CaptureTitle", CaptureTitle>,
    ScriptFunction<"InitMouse", [] { ScenarioServices().InitMouse(); }>,
    ScriptFunction<"ActiveMouse", [] { ScenarioServices().ActiveMouse(); }>,
    // The three texts are accepted and not used.
    ScriptFunction<"_CallVisual", [](int32_t index, const char*, const char*,
                                     const char*) { ScenarioServices().CallVisual(index); }>,
    ScriptFunction<"CaptureVisual", [](int32_t) {}>,
    ScriptFunction<"_MeMenu", OpenReplayMenu>,
    ScriptFunction<"_MeCall",
                   [](int32_t alternative, const char* label) {
                     ScenarioServices().CallMeScript(alternative, label);
                   }>,
};

}  // namespace

std::span<const ScriptRow> TitleFunctionRows() { return kScriptApiTitleFunctions; }
