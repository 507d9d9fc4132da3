// The easing of a schedule command: a built-in curve, or a script function of the curve's name.
#include <string>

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
  const ScriptVariants args{ScriptVariant::Number(t)};
  ScriptVariants results;
  if (!CallScriptFunction(manager->lua, name.c_str(), &args, &results, 1)) return t;
  if (results.empty() || results.front().kind != ScriptVariant::kNumber) return 0;
  return results.front().number;
}

}  // namespace pellix
