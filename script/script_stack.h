// The script stack: one frame per active module, transfers between modules (call, exec, jump,
// return) with their notifications to the stack's owner, and the per-frame run of the top module.
#pragma once

#include <string>

#include "core/file_block.h"
#include "script/lua_scripter.h"

// A script file's bytes; empty (logged) when it is missing or empty.
FileBlock ReadScriptFile(const char* path, uint32_t* size);
// Executes a script file once per manager.
bool LoadScript(CLuaScripter& manager, const char* path);
bool PushScript(const char* path, CLuaScripter& manager, const char* label);
bool ReplaceScript(CLuaScripter& manager, const char* path, const char* label);
bool JumpScript(const char* label, CLuaScripter& manager);
// Runs the top module's loop function and the transfers it asks for until one waits, the stack
// empties, the owner says stop or an error occurs; false on an error.
bool RunScript(CLuaScripter& manager);

// Queries on the global manager.
bool ExistScriptLabel(const char* path, const char* label);
bool IsScriptStackEmpty();
const char* GetScriptName(size_t depth);
const char* GetCurrentScriptName();
const char* GetCurrentScriptLabel();

// The frame a path and label make: module name and identifier derived from the path.
ScriptFrame MakeScriptFrame(const char* path, const char* label);
// The path of a script module by name (path key 12); a null name gives an empty path.
std::string ScriptPathOf(const char* name);
// True for a module name from outside data that may be used: a relative name under script\ with
// no "..", no drive and no ':'. Anything else is logged and refused.
bool IsAcceptableScriptName(const char* name);

// The most transfers one RunScript carries out before it stops with an error.
inline constexpr int kMaxScriptTransfers = 10000;
