// The registration of the script API: the runtime, the user type names, then the families in
// their fixed order. A step whose family has not been built yet registers nothing.
#include "script/script_api.h"

#include <tolua++.h>

namespace {

using RegistrationStep = void (*)(lua_State* L);

void OpenRuntime(lua_State* L) { tolua_open(L); }

void RegisterTypeNames(lua_State* L) {
  static constexpr const char* kTypes[] = {"const",         "SIZE",      "pellix::INFINFO", "ITEMCOUNT",
                                           "LPCBYTE",       "std::vector<BYTE>", "ITEMSTOCK", "MENUSTATE"};
  for (const char* type : kTypes) tolua_usertype(L, type);
}

// The global table is a module with variables (`QuietNaN`).
void BeginGlobalModule(lua_State* L) {
  tolua_module(L, nullptr, 1);
  tolua_beginmodule(L, nullptr);
}

// The scenario, system, title and scene functions, "GetVar" first and "RequestGameServer" last.
void RegisterScenarioFunctions(lua_State* L) { RegisterVariableAndUtilityFunctions(L); }

void RegisterRecordClasses(lua_State*) {}
void RegisterGameFunctions(lua_State*) {}
void RegisterObjectAndScheduleFunctions(lua_State*) {}
void RegisterGuildSaveFunctions(lua_State*) {}
void RegisterGuildFunctions(lua_State*) {}
void RegisterPellixTable(lua_State*) {}
void RegisterGuildAndEffectFunctions(lua_State*) {}

void EndGlobalModule(lua_State* L) { tolua_endmodule(L); }

constexpr RegistrationStep kRegistrationSteps[20] = {
    OpenRuntime,                          // 1
    RegisterTypeNames,                    // 2
    BeginGlobalModule,                    // 3
    RegisterScenarioFunctions,            // 4
    RegisterGameCodeConstants,            // 5
    RegisterQuietNaN,                     // 6
    RegisterRecordClasses,                // 7: ITEMCOUNT, MENUSTATE, ITEMSTOCK
    RegisterSkillConstants,               // 8
    RegisterGameFunctions,                // 9: battle_data_all_clear .. battle_test_
    RegisterGameMarker,                   // 10
    RegisterNaNFunction,                  // 11
    RegisterCurveAndDirectionConstants,   // 12
    RegisterObjectAndScheduleFunctions,   // 13: OBJ_SetActive .. SCD_SetCameraLock
    RegisterGuildMarker,                  // 14
    RegisterGuildSaveFunctions,           // 15: GLD_SaveData, GLD_LoadData
    RegisterGuildConstants,               // 16
    RegisterGuildFunctions,               // 17: GLD_SetEnable .. GLD_GetLocalMinute
    RegisterPellixTable,                  // 18: pellix.INFINFO
    RegisterGuildAndEffectFunctions,      // 19: GLD_GetInfluence .. _GLD_CreateTileMenu
    EndGlobalModule,                      // 20
};

}  // namespace

void RegisterScriptApi(lua_State* L) {
  for (RegistrationStep step : kRegistrationSteps) step(L);
}
