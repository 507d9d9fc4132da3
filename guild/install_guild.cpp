// The guild hall's installer.
#include "guild/install_guild.h"

#include <vector>

#include "guild/guild_state.h"
#include "guild/influence.h"
#include "guild/layout_block.h"
#include "guild/script_api/guild_script_functions.h"
#include "script/script_api.h"
#include "services/guild_hall.h"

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

void InstallGuildServices() {
  guild_hall_services& services = GuildHallServices();
  services.GuildBackupLayout = []() -> std::vector<uint8_t>& { return pellix::TheGuild().backup; };
  services.SaveGuildLayout = pellix::SaveGuildLayout;
  services.CheckGuildLayout = pellix::CheckGuildLayout;
  services.LoadGuildLayout = pellix::LoadGuildLayout;
  services.GetInfluence = pellix::GetInfluence;
  services.GetItemInf = pellix::GetItemInf;
  services.GetAlchemyPer = pellix::GetAlchemyPer;
}

void InstallGuildScriptApi() {
  GameScriptApi& api = InstalledGameScriptApi();
  api.objectAndScheduleFunctions = ObjectAndScheduleRows;
  api.guildFunctions = pellix::HousingFunctionRows;
  api.guildInformationClass = pellix::RegisterInfluenceRecordClass;
  api.guildEffectFunctions = pellix::InfluenceFunctionRows;
}
