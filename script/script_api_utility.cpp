// The variable and utility script functions: script variables and includes, registry values,
// chance, 32-bit bit operations, screen sizes, version, file tests and the online state.
#include <cstdint>

#include "core/canvas.h"
#include "core/launch_settings.h"
#include "core/log.h"
#include "core/login_state.h"
#include "core/settings_store.h"
#include "core/version.h"
#include "core/whole_file.h"
#include "script/lua_scripter.h"
#include "script/script_api.h"
#include "script/script_binder.h"
#include "script/script_chance.h"
#include "script/script_stack.h"
#include "script/script_value.h"
#include "script/script_vars.h"
#include "services/online.h"

namespace {

// A nil name names no file: the load fails as for a missing script.
bool Include(const char* name) {
  CLuaScripter* manager = ScriptManager();
  return manager != nullptr && LoadScript(*manager, ScriptPathOf(name).c_str());
}

int32_t GetRegistry(const char* name) {
  uint32_t value = 0;
  if (name == nullptr || !RegReadValue("Main", name, &value, sizeof value)) value = 0;
  return static_cast<int32_t>(value);
}

void SetRegistry(const char* name, uint32_t value) {
  if (name != nullptr) RegWriteDword("Main", name, value);
}

// Shifts work on the unsigned bits; only a signed right shift copies the sign bit.
int32_t BitLShift(int32_t a, int32_t n) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) << (static_cast<uint32_t>(n) & 31));
}

int32_t BitRShift(int32_t a, int32_t n, bool keepSign) {
  const uint32_t shift = static_cast<uint32_t>(n) & 31;
  if (keepSign) return a >> shift;
  return static_cast<int32_t>(static_cast<uint32_t>(a) >> shift);
}

// The reply is copied out of the request's buffer so that it outlives the call.
const char* RequestGameServer(const char* command, const char* params) {
  char buffer[1024 + 1] = {};
  OnlineServices().ServerGet(command ? command : "", params ? params : "", buffer, 1024);
  return ScriptTempText(buffer);
}

constexpr ScriptRow kFunctions[] = {
    ScriptFunction<"GetVar", GetScriptVar>,
    ScriptFunction<"GetVarF", GetScriptVarF>,
    ScriptFunction<"SetVar", SetScriptVar>,
    ScriptFunction<"SetVarF", SetScriptVarF>,
    ScriptFunction<"HasVar", HasScriptVar>,
    ScriptFunction<"_include", Include>,
    ScriptFunction<"_getregistry", GetRegistry>,
    ScriptFunction<"_setregistry", SetRegistry>,
    ScriptFunction<"_random", RandomBetween>,
    ScriptFunction<"_frandom", RandomRealBetween>,
    ScriptFunction<"_clearlot", ClearLottery>,
    ScriptFunction<"_setlot", AddLottery>,
    ScriptFunction<"_getlot", DrawLottery>,
    ScriptFunction<"_bitand", [](int32_t a, int32_t b) { return a & b; }>,
    ScriptFunction<"_bitor", [](int32_t a, int32_t b) { return a | b; }>,
    ScriptFunction<"_bitxor", [](int32_t a, int32_t b) { return a ^ b; }>,
    ScriptFunction<"_bitlshift", BitLShift>,
    ScriptFunction<"_bitrshift", BitRShift>,
    ScriptFunction<"_complement", [](int32_t a) { return ~a; }>,
    ScriptFunction<"_ClientWidth", [] { return LaunchSettings.ScreenWidth; }>,
    ScriptFunction<"_ClientHeight", [] { return LaunchSettings.ScreenHeight; }>,
    ScriptFunction<"_ClientWidthBase", [] { return int32_t{1024}; }>,
    ScriptFunction<"_ClientHeightBase", [] { return int32_t{576}; }>,
    ScriptFunction<"_VisualWidth",
                   [] { return static_cast<int32_t>(LetterboxRect.right - LetterboxRect.left); }>,
    ScriptFunction<"_VisualHeight",
                   [] { return static_cast<int32_t>(LetterboxRect.bottom - LetterboxRect.top); }>,
    ScriptFunction<"_GetVersion", GetVersionWord>,
    ScriptFunction<"_IsExist",
                   [](const char* path) { return path && FileExists(nullptr, path, nullptr); }>,
    ScriptFunction<"_GetLoginParam",
                   [](const char* key) { return key ? GetServerValue(key) : nullptr; }>,
    // Registered twice: the second entry stays and answers as the first.
    ScriptFunction<"IsLogin", IsOnline>,
    ScriptFunction<"IsDebug", [] { return false; }>,
    ScriptFunction<"IsLogin", IsOnline>,
    ScriptFunction<"_DispDebugMsg", [](const char* text) { LogPrintf("%s", text ? text : ""); }>,
    ScriptFunction<"RequestGameServer", RequestGameServer>,
};

}  // namespace

std::span<const ScriptRow> VariableAndUtilityRows() { return kFunctions; }
