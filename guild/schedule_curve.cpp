// The easing of a schedule command: a built-in curve, or a script function of the curve's name.
#include <optional>
#include <set>
#include <string>

#include "core/log.h"
#include "core/log_once.h"
#include "core/thread_log_silence.h"
#include "guild/schedule.h"
#include "script/lua_scripter.h"

namespace pellix {
namespace {

// A curve is evaluated every frame while its command runs: a function that failed once has its
// later failures kept out of the log. The names kept are bounded; beyond them failures are logged.
constexpr size_t kMostFailedCurves = 256;

std::set<std::string>& FailedCurves() {
  static std::set<std::string> names;
  return names;
}

bool CallCurve(CLuaScripter& manager, const std::string& name, const ScriptVariants& args,
               ScriptVariants& results) {
  // Only this thread's lines are kept out: the update download and the room browser log on.
  std::optional<ThreadLogSilence> silence;
  if (FailedCurves().contains(name)) silence.emplace();
  const bool called = CallScriptFunction(manager.lua, name.c_str(), &args, &results, 1);
  if (!called && FailedCurves().size() < kMostFailedCurves) FailedCurves().insert(name);
  return called;
}

}  // namespace

TweenCurveFn FindCurve(const char* name) { return find_tween_curve(name); }

double EvaluateCurve(const ScheduleCommand& command, double t) {
  if (command.curve != nullptr) return command.curve(t);
  CLuaScripter* manager = ScriptManager();
  if (command.curveName.empty() || manager == nullptr) return t;
  // The script may append to the schedule that holds the command: the name is copied first.
  const std::string name = command.curveName;
  // A missing function would be reported every frame: its line is written once per name.
  if (!HasScriptFunction(manager->lua, name.c_str())) {
    if (FirstTimeOf("curve function: " + name)) LogMissingScriptFunction(name.c_str());
    return t;
  }
  const ScriptVariants args{ScriptVariant::Number(t)};
  ScriptVariants results;
  // A curve's failure is the curve's own: the scenario's script host keeps the error count it had.
  const int32_t errors = ScriptErrorCount();
  const bool called = CallCurve(*manager, name, args, results);
  ScriptErrorCount() = errors;
  if (!called) return t;
  if (results.empty() || results.front().kind != ScriptVariant::kNumber) return 0;
  return results.front().number;
}

}  // namespace pellix
