// The script API: everything scripts reach of the program, registered into each new Lua state in
// one fixed order of twenty steps.
#pragma once

struct lua_State;

void RegisterScriptApi(lua_State* L);

// The families of the API, each registering its names into the current module; the step list of
// RegisterScriptApi calls them in order.
void RegisterVariableAndUtilityFunctions(lua_State* L);  // step 4 (its part of it)
void RegisterGameCodeConstants(lua_State* L);            // step 5
void RegisterQuietNaN(lua_State* L);                     // step 6
void RegisterSkillConstants(lua_State* L);               // step 8
void RegisterGameMarker(lua_State* L);                   // step 10
void RegisterNaNFunction(lua_State* L);                  // step 11
void RegisterCurveAndDirectionConstants(lua_State* L);   // step 12
void RegisterGuildMarker(lua_State* L);                  // step 14
void RegisterGuildConstants(lua_State* L);               // step 16
