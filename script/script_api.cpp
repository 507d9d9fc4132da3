// The registration of the script API: the runtime, the user type names, then the families in
// their fixed order.
#include "script/script_api.h"

#include <vector>

#include "script/script_binder.h"

namespace {

// Must be the first step: tolua's type and module calls rely on the registry tables made here.
void OpenRuntime(lua_State* L) { tolua_open(L); }

void RegisterTypeNames(lua_State* L) {
  static constexpr const char* kTypes[] = {"const",     "SIZE",     "pellix::INFINFO",
                                           "ITEMCOUNT", "LPCBYTE",  "std::vector<BYTE>",
                                           "ITEMSTOCK", "MENUSTATE"};
  for (const char* type : kTypes) tolua_usertype(L, type);
}

// The global table is a module with variables (`QuietNaN`).
void BeginGlobalModule(lua_State* L) {
  tolua_module(L, nullptr, 1);
  // The module stays open on the Lua stack across the steps that follow, until EndGlobalModule
  // closes it; the two steps have to remain a pair around the rest.
  tolua_beginmodule(L, nullptr);
}

void EndGlobalModule(lua_State* L) { tolua_endmodule(L); }

void RegisterRecordClasses(lua_State* L) {
  // A null hook leaves the classes out, and the remaining steps still run.
  if (InstalledGameScriptApi().recordClasses != nullptr) InstalledGameScriptApi().recordClasses(L);
}

void RegisterGuildInformationClass(lua_State* L) {
  if (InstalledGameScriptApi().guildInformationClass != nullptr) {
    InstalledGameScriptApi().guildInformationClass(L);
  }
}

// The rows of an installed family, none while it is not installed.
template <std::span<const ScriptRow> (*GameScriptApi::*Source)()>
std::span<const ScriptRow> InstalledRows() {
  // Read when the step runs, not when kSteps is built, so the table can be constant while the
  // families are installed at run time.
  const auto source = InstalledGameScriptApi().*Source;
  return source != nullptr ? source() : std::span<const ScriptRow>{};
}

void AppendInstalledRows(std::vector<ScriptRow>& rows, std::span<const ScriptRow> (*source)()) {
  if (source == nullptr) return;
  const std::span<const ScriptRow> part = source();
  rows.insert(rows.end(), part.begin(), part.end());
}

// The battle's functions, the functions over the player data, the screen openers, then the
// battle's closing functions.
std::span<const ScriptRow> GameFunctionRows() {
  // One vector serves every call: the returned span is valid only until the next call refills it.
  // Two registrations at once would overwrite each other's rows, which is why MakeState holds
  // RegistrationLock around RegisterScriptApi.
  static std::vector<ScriptRow> rows;
  rows.clear();
  const GameScriptApi& installed = InstalledGameScriptApi();
  AppendInstalledRows(rows, installed.battleFunctions);
  AppendInstalledRows(rows, installed.gameFunctions);
  AppendInstalledRows(rows, ScreenOpenerRows);
  AppendInstalledRows(rows, installed.battleClosingFunctions);
  return rows;
}

// Steps run from top to bottom, each with either an action or a source of rows and null for the
// other.
constexpr ScriptApiStep kSteps[] = {
    {OpenRuntime, nullptr},
    {RegisterTypeNames, nullptr},
    {BeginGlobalModule, nullptr},
    {nullptr, ScenarioSystemAndUtilityRows},  // the scenario, system, title and scene functions
    {nullptr, GameCodeConstantRows},
    {nullptr, QuietNaNRows},
    {RegisterRecordClasses, nullptr},  // the classes ITEMCOUNT, MENUSTATE, ITEMSTOCK
    {nullptr, SkillConstantRows},
    {nullptr, GameFunctionRows},  // the game functions battle_data_all_clear .. battle_test_
    {nullptr, GameMarkerRows},
    {nullptr, NaNFunctionRows},
    {nullptr, CurveAndDirectionConstantRows},
    {nullptr, InstalledRows<&GameScriptApi::objectAndScheduleFunctions>},
    {nullptr, GuildMarkerRows},
    {nullptr, InstalledRows<&GameScriptApi::guildSaveFunctions>},
    {nullptr, GuildConstantRows},
    {nullptr, InstalledRows<&GameScriptApi::guildFunctions>},
    {RegisterGuildInformationClass, nullptr},
    {nullptr, InstalledRows<&GameScriptApi::guildEffectFunctions>},
    {EndGlobalModule, nullptr},
};
// Adding or dropping a step stops the build until this count is changed too; a changed order goes
// unnoticed.
static_assert(std::size(kSteps) == 20);

}  // namespace

std::span<const ScriptApiStep> ScriptApiSteps() { return kSteps; }

// Fill this before the first state is made or StartLuaStatesAhead is called. Registration reads it
// with no lock that a writer shares, possibly on the worker, and a family installed later is
// missing from the states already made.
GameScriptApi& InstalledGameScriptApi() {
  static GameScriptApi installed;
  return installed;
}

std::span<const ScriptRow> ScenarioSystemAndUtilityRows() {
  // Joined once, at the first call, and unchanged afterwards, so unlike the span of
  // GameFunctionRows this one stays valid.
  static const std::vector<ScriptRow> rows = [] {
    std::vector<ScriptRow> all;
    for (auto family :
         {VariableAndUtilityRows, ScenarioFunctionRows, MessageFunctionRows, WidgetFunctionRows,
          PictureFunctionRows, WindowFunctionRows, TitleFunctionRows, ReplayFunctionRows,
          SaveMenuFunctionRows, ChoiceFunctionRows, VoiceFunctionRows, MovieFunctionRows,
          SceneFunctionRows}) {
      const std::span<const ScriptRow> part = family();
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }();
  return rows;
}

// Runs once for each new Lua state. The row sources are asked again each time, so a state gets the
// families installed at that moment.
void RegisterScriptApi(lua_State* L) {
  for (const ScriptApiStep& step : kSteps) {
    if (step.action != nullptr) step.action(L);
    if (step.rows != nullptr) RegisterScriptRows(L, step.rows());
  }
}
