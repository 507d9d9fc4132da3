// The variable and utility script functions: script variables and includes, registry values,
// chance, 32-bit bit operations, screen sizes, version, file tests and the online state.
#include <cstdint>
#include <cstring>

#include <tolua++.h>

#include "script/lua_scripter.h"
#include "script/script_api.h"
#include "script/script_api_args.h"
#include "script/script_chance.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "script/shell_facts.h"
#include "services/online.h"
#include "shell/core/log.h"
#include "shell/core/settings_store.h"
#include "shell/core/version.h"
#include "shell/core/whole_file.h"

// Each function checks its arguments first and raises the argument error before any object with a
// destructor exists in its frame; the body then runs under RunScriptBody.
#define CHECK_SCRIPT_ARGS(L, types, name)                                                   \
  do {                                                                                      \
    tolua_Error err;                                                                        \
    if (!CheckScriptArgs(L, types, &err))                                                   \
      return RaiseArgumentError(L, "#ferror in function '" name "'.", &err);                \
  } while (0)

namespace {

int PushInt(lua_State* L, int32_t value) {
  lua_pushnumber(L, value);
  return 1;
}

int PushBool(lua_State* L, bool value) {
  lua_pushboolean(L, value);
  return 1;
}

// --- script variables and includes ---

int GetVar(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "s", "GetVar");
  return RunScriptBody("GetVar", [L] { return PushInt(L, GetScriptVar(tolua_tostring(L, 1, nullptr))); });
}

int GetVarF(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "s", "GetVarF");
  return RunScriptBody("GetVarF", [L] {
    lua_pushnumber(L, GetScriptVarF(tolua_tostring(L, 1, nullptr)));
    return 1;
  });
}

int SetVar(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "sn", "SetVar");
  return RunScriptBody("SetVar", [L] {
    SetScriptVar(tolua_tostring(L, 1, nullptr), ScriptArgInt(L, 2));
    return 0;
  });
}

int SetVarF(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "sn", "SetVarF");
  return RunScriptBody("SetVarF", [L] {
    SetScriptVarF(tolua_tostring(L, 1, nullptr), tolua_tonumber(L, 2, 0));
    return 0;
  });
}

int HasVar(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "s", "HasVar");
  return RunScriptBody("HasVar", [L] { return PushBool(L, HasScriptVar(tolua_tostring(L, 1, nullptr))); });
}

// A nil name names no file: the load fails as for a missing script.
int Include(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "s", "_include");
  return RunScriptBody("_include", [L] {
    CLuaScripter* manager = ScriptManager();
    const bool ok = manager != nullptr && LoadScript(*manager, ScriptPathOf(tolua_tostring(L, 1, nullptr)).c_str());
    return PushBool(L, ok);
  });
}

// --- registry values ---

int GetRegistry(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "s", "_getregistry");
  return RunScriptBody("_getregistry", [L] {
    const char* name = tolua_tostring(L, 1, nullptr);
    uint32_t value = 0;
    if (name == nullptr || !RegReadValue("Main", name, &value, sizeof value)) value = 0;
    return PushInt(L, static_cast<int32_t>(value));
  });
}

int SetRegistry(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "sn", "_setregistry");
  return RunScriptBody("_setregistry", [L] {
    const char* name = tolua_tostring(L, 1, nullptr);
    if (name != nullptr) RegWriteDword("Main", name, ScriptArgUint(L, 2));
    return 0;
  });
}

// --- chance ---

int Random(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "nn", "_random");
  return RunScriptBody("_random", [L] { return PushInt(L, RandomBetween(ScriptArgInt(L, 1), ScriptArgInt(L, 2))); });
}

int FRandom(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "nn", "_frandom");
  return RunScriptBody("_frandom", [L] {
    lua_pushnumber(L, RandomRealBetween(tolua_tonumber(L, 1, 0), tolua_tonumber(L, 2, 0)));
    return 1;
  });
}

int ClearLot(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "", "_clearlot");
  return RunScriptBody("_clearlot", [] {
    ClearLottery();
    return 0;
  });
}

int SetLot(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "nn", "_setlot");
  return RunScriptBody("_setlot", [L] {
    AddLottery(ScriptArgInt(L, 1), ScriptArgInt(L, 2));
    return 0;
  });
}

int GetLot(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "", "_getlot");
  return RunScriptBody("_getlot", [L] { return PushInt(L, DrawLottery()); });
}

// --- bit operations: shifts work on the unsigned bits ---

uint32_t Bits(lua_State* L, int index) { return static_cast<uint32_t>(ScriptArgInt(L, index)); }

int BitAnd(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "nn", "_bitand");
  return PushInt(L, static_cast<int32_t>(Bits(L, 1) & Bits(L, 2)));
}

int BitOr(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "nn", "_bitor");
  return PushInt(L, static_cast<int32_t>(Bits(L, 1) | Bits(L, 2)));
}

int BitXor(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "nn", "_bitxor");
  return PushInt(L, static_cast<int32_t>(Bits(L, 1) ^ Bits(L, 2)));
}

int BitLShift(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "nn", "_bitlshift");
  return PushInt(L, static_cast<int32_t>(Bits(L, 1) << (Bits(L, 2) & 31)));
}

int BitRShift(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "nnb", "_bitrshift");
  const uint32_t a = Bits(L, 1);
  const uint32_t n = Bits(L, 2) & 31;
  if (tolua_toboolean(L, 3, 0)) return PushInt(L, static_cast<int32_t>(a) >> n);
  return PushInt(L, static_cast<int32_t>(a >> n));
}

int Complement(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "n", "_complement");
  return PushInt(L, static_cast<int32_t>(~Bits(L, 1)));
}

// --- screen, version, files ---

int ClientWidth(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "", "_ClientWidth");
  return RunScriptBody("_ClientWidth", [L] { return PushInt(L, ScriptShellFacts().ScreenWidth()); });
}

int ClientHeight(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "", "_ClientHeight");
  return RunScriptBody("_ClientHeight", [L] { return PushInt(L, ScriptShellFacts().ScreenHeight()); });
}

int ClientWidthBase(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "", "_ClientWidthBase");
  return PushInt(L, 1024);
}

int ClientHeightBase(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "", "_ClientHeightBase");
  return PushInt(L, 576);
}

int VisualWidth(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "", "_VisualWidth");
  return RunScriptBody("_VisualWidth", [L] {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    ScriptShellFacts().LetterboxRect(&left, &top, &right, &bottom);
    return PushInt(L, right - left);
  });
}

int VisualHeight(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "", "_VisualHeight");
  return RunScriptBody("_VisualHeight", [L] {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    ScriptShellFacts().LetterboxRect(&left, &top, &right, &bottom);
    return PushInt(L, bottom - top);
  });
}

int GetVersion(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "", "_GetVersion");
  return RunScriptBody("_GetVersion", [L] { return PushInt(L, GetVersionWord()); });
}

int IsExist(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "s", "_IsExist");
  return RunScriptBody("_IsExist", [L] {
    const char* path = tolua_tostring(L, 1, nullptr);
    return PushBool(L, path != nullptr && FileExists(nullptr, path, nullptr));
  });
}

// --- online ---

int GetLoginParam(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "s", "_GetLoginParam");
  return RunScriptBody("_GetLoginParam", [L] {
    const char* key = tolua_tostring(L, 1, nullptr);
    const char* value = key ? ScriptShellFacts().GetServerValue(key) : nullptr;
    if (value == nullptr) {
      lua_pushnil(L);
    } else {
      lua_pushstring(L, value);
    }
    return 1;
  });
}

int IsLogin00(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "", "IsLogin");
  return RunScriptBody("IsLogin", [L] { return PushBool(L, ScriptShellFacts().IsOnline()); });
}

// The second registration of the name: the same answer, and a call with arguments goes to the
// first for its error message.
int IsLogin01(lua_State* L) {
  tolua_Error err;
  if (!tolua_isnoobj(L, 1, &err)) return IsLogin00(L);
  return RunScriptBody("IsLogin", [L] { return PushBool(L, ScriptShellFacts().IsOnline()); });
}

int IsDebug(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "", "IsDebug");
  return PushBool(L, false);
}

int RequestGameServer(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "ss", "RequestGameServer");
  return RunScriptBody("RequestGameServer", [L] {
    const char* command = tolua_tostring(L, 1, nullptr);
    const char* params = tolua_tostring(L, 2, nullptr);
    char buffer[1024 + 1] = {};
    OnlineServices().ServerGet(command ? command : "", params ? params : "", buffer, 1024);
    buffer[1024] = 0;
    lua_pushstring(L, buffer);
    return 1;
  });
}

int DispDebugMsg(lua_State* L) {
  CHECK_SCRIPT_ARGS(L, "s", "_DispDebugMsg");
  return RunScriptBody("_DispDebugMsg", [L] {
    const char* text = tolua_tostring(L, 1, nullptr);
    LogPrintf("%s", text ? text : "");
    return 0;
  });
}

struct ScriptFunction {
  const char* name;
  lua_CFunction function;
};

constexpr ScriptFunction kFunctions[] = {
    {"GetVar", GetVar},
    {"GetVarF", GetVarF},
    {"SetVar", SetVar},
    {"SetVarF", SetVarF},
    {"HasVar", HasVar},
    {"_include", Include},
    {"_getregistry", GetRegistry},
    {"_setregistry", SetRegistry},
    {"_random", Random},
    {"_frandom", FRandom},
    {"_clearlot", ClearLot},
    {"_setlot", SetLot},
    {"_getlot", GetLot},
    {"_bitand", BitAnd},
    {"_bitor", BitOr},
    {"_bitxor", BitXor},
    {"_bitlshift", BitLShift},
    {"_bitrshift", BitRShift},
    {"_complement", Complement},
    {"_ClientWidth", ClientWidth},
    {"_ClientHeight", ClientHeight},
    {"_ClientWidthBase", ClientWidthBase},
    {"_ClientHeightBase", ClientHeightBase},
    {"_VisualWidth", VisualWidth},
    {"_VisualHeight", VisualHeight},
    {"_GetVersion", GetVersion},
    {"_IsExist", IsExist},
    {"_GetLoginParam", GetLoginParam},
    {"IsLogin", IsLogin00},
    {"IsDebug", IsDebug},
    {"IsLogin", IsLogin01},
    {"_DispDebugMsg", DispDebugMsg},
    {"RequestGameServer", RequestGameServer},
};

}  // namespace

void RegisterVariableAndUtilityFunctions(lua_State* L) {
  for (const ScriptFunction& f : kFunctions) tolua_function(L, f.name, f.function);
}
