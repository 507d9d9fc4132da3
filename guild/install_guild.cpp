// The guild hall's installer.
#include "guild/install_guild.h"

#include <vector>

#include "guild/script_api/guild_script_functions.h"
#include "script/script_api.h"

namespace {

// The object functions, then the schedule functions, in one step.
std::span<const ScriptRow> ObjectAndScheduleRows() {
  static const std::vector<ScriptRow> rows = [] {
    std::vector<ScriptRow> all;
    for (auto family : {pellix::ObjectFunctionRows, pellix::ScheduleFunctionRows}) {
      const std::span<const ScriptRow> part = family();
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }();
  return rows;
}

}  // namespace

// No lower subsystem calls the scene objects and schedules: the guild hall's later parts install
// theirs here.
void InstallGuildServices() {}

void InstallGuildScriptApi() {
  InstalledGameScriptApi().objectAndScheduleFunctions = ObjectAndScheduleRows;
}
