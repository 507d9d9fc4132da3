// The guild hall's installer.
#include "guild/install_guild.h"

#include <vector>

#include "guild/guild_state.h"
#include "guild/influence.h"
#include "guild/layout_block.h"
#include "guild/scene_block.h"
#include "guild/script_api/guild_script_functions.h"
#include "script/script_api.h"
#include "services/guild_hall.h"

namespace {

// Families registered one after the other in one step.
template <std::span<const ScriptRow> (*... Families)()>
std::span<const ScriptRow> JoinedRows() {
  static const std::vector<ScriptRow> rows = [] {
    std::vector<ScriptRow> all;
    for (auto family : {Families...}) {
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
  services.SaveGuildScene = pellix::SaveGuildScene;
  services.CheckGuildScene = pellix::CheckGuildScene;
  services.LoadGuildScene = pellix::LoadGuildScene;
}

void InstallGuildScriptApi() {
  GameScriptApi& api = InstalledGameScriptApi();
  api.objectAndScheduleFunctions =
      JoinedRows<pellix::ObjectFunctionRows, pellix::ScheduleFunctionRows>;
  api.guildSaveFunctions = pellix::GuildSaveFunctionRows;
  api.guildFunctions = JoinedRows<pellix::GuildModeFunctionRows, pellix::HousingFunctionRows>;
  api.guildInformationClass = pellix::RegisterInfluenceRecordClass;
  api.guildEffectFunctions = pellix::InfluenceFunctionRows;
}
