// The script API: everything scripts reach of the program, registered into each new Lua state in
// one fixed order of twenty steps.
#pragma once

#include <span>

struct lua_State;
struct ScriptRow;

void RegisterScriptApi(lua_State* L);

// One step of the registration: an action on the state (opening the runtime, the type names, the
// global module), or the rows of a family. A family that has not been built yet has no rows.
struct ScriptApiStep {
  void (*action)(lua_State* L);          // null for a family
  std::span<const ScriptRow> (*rows)();  // null for an action
};

// The twenty steps in order.
std::span<const ScriptApiStep> ScriptApiSteps();

// What libraries above the script host register, installed at start-up: the record classes
// ITEMCOUNT, MENUSTATE and ITEMSTOCK, the battle's functions and the game functions over the player
// data. The battle's functions open the game functions' step, its closing functions end it. The
// guild hall's families fill their own steps. A registration not installed registers nothing.
struct GameScriptApi {
  void (*recordClasses)(lua_State* L) = nullptr;
  std::span<const ScriptRow> (*battleFunctions)() = nullptr;
  std::span<const ScriptRow> (*gameFunctions)() = nullptr;
  std::span<const ScriptRow> (*battleClosingFunctions)() = nullptr;
  std::span<const ScriptRow> (*objectAndScheduleFunctions)() = nullptr;  // OBJ_SetActive ..
  std::span<const ScriptRow> (*guildSaveFunctions)() = nullptr;  // GLD_SaveData, GLD_LoadData
  std::span<const ScriptRow> (*guildFunctions)() = nullptr;  // GLD_SetEnable .. GLD_GetLocalMinute
  void (*guildInformationClass)(lua_State* L) = nullptr;     // the table pellix with INFINFO
  std::span<const ScriptRow> (*guildEffectFunctions)() = nullptr;  // GLD_GetInfluence ..
};
GameScriptApi& InstalledGameScriptApi();

// The families, each in the order it registers its rows.
std::span<const ScriptRow> VariableAndUtilityRows();  // GetVar .. RequestGameServer
std::span<const ScriptRow> ScenarioFunctionRows();    // _SetCancelLabel .. _ChangeScreen
std::span<const ScriptRow> MessageFunctionRows();     // _text .. _GetMsgLength
std::span<const ScriptRow> WidgetFunctionRows();      // _SetMenuDefaultFrame
std::span<const ScriptRow> WindowFunctionRows();      // _Message, _SetEnterCursor .. GetTitlePage
std::span<const ScriptRow> TitleFunctionRows();       // InitTitle .. _MeCall
std::span<const ScriptRow> PictureFunctionRows();     // _setbgcolor .. _face
std::span<const ScriptRow> MovieFunctionRows();       // _SetMemory, _playmovie .. _BeginStaffroll
std::span<const ScriptRow> ReplayFunctionRows();      // _playmusic .. _LoadGameData
std::span<const ScriptRow> SaveMenuFunctionRows();    // _SaveMenu .. _IsAvailableExport
std::span<const ScriptRow> VoiceFunctionRows();       // _playvoice .. _fadevoice, _RecordLog
std::span<const ScriptRow> ChoiceFunctionRows();      // _select .. _InitVar
std::span<const ScriptRow> SceneFunctionRows();       // _SceneExec .. _SceneSetFov
std::span<const ScriptRow> ScreenOpenerRows();        // show_quest_result_ .. show_quest_order_
// One registration step registers the following families, one after the other in this order.
std::span<const ScriptRow> ScenarioSystemAndUtilityRows();
std::span<const ScriptRow> GameCodeConstantRows();           // GINFID_SIZE .. ITEM_EXTERNAL_MAX
std::span<const ScriptRow> QuietNaNRows();                   // the read-only variable QuietNaN
std::span<const ScriptRow> SkillConstantRows();              // SKILL_SIZE, SKILL_NONE
std::span<const ScriptRow> GameMarkerRows();                 // MLUA_H
std::span<const ScriptRow> NaNFunctionRows();                // NaN()
std::span<const ScriptRow> CurveAndDirectionConstantRows();  // T_SIZE .. DIR_L
std::span<const ScriptRow> GuildMarkerRows();                // GUILD_H
std::span<const ScriptRow> GuildConstantRows();              // GLDRSL_NONE .. TAG_Camera
