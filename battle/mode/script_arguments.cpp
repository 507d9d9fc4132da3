/*
 * Writes six values to script variables according to their kind, either at once or from a callback
 * stored with a queued script request.
 */
#include "battle/mode/script_arguments.h"

#include "script/script_vars.h"

namespace orvane::battle {

void set_battle_args(const battle_args_t& args) {
  static constexpr std::array<const char*, 6> kNames = {"BtlArg0", "BtlArg1", "BtlArg2",
                                                        "BtlArg3", "BtlArg4", "BtlArg5"};
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].kind == script_value_t::kDouble) {
      SetScriptVarF(kNames[i], args[i].to_double());
    } else {
      SetScriptVar(kNames[i], args[i].to_int());
    }
  }
}

void queue_battle_request(system::system_t& mode, const char* name, const battle_args_t& args) {
  // The arguments are captured by copy, so the caller's array need not outlive this call.
  mode.script_requests.labels.emplace_back(name, [args] { set_battle_args(args); });
}

}  // namespace orvane::battle
