// The easing of a schedule command: a built-in curve, or a script function of the curve's name.
#include <string>

#include "core/log_once.h"
#include "guild/schedule.h"
#include "script/lua_scripter.h"

namespace pellix {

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
  const bool called = CallScriptFunction(manager->lua, name.c_str(), &args, &results, 1);
  ScriptErrorCount() = errors;
  if (!called) return t;
  if (results.empty() || results.front().kind != ScriptVariant::kNumber) return 0;
  return results.front().number;
}

}  // namespace pellix
