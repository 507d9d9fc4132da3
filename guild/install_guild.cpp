// The guild hall's installer.
#include "guild/install_guild.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "guild/furnishing.h"
#include "guild/guild_process.h"
#include "guild/guild_state.h"
#include "guild/influence.h"
#include "guild/layout_block.h"
#include "guild/room_sharing.h"
#include "guild/scene_block.h"
#include "guild/script_api/guild_script_functions.h"
#include "script/script_api.h"
#include "services/guild_hall.h"

namespace {

// Families registered one after the other in one step.
template <std::span<const ScriptRow> (*... Families)()>
std::span<const ScriptRow> JoinedRows() {
  // Built on the first call and kept for the rest of the run. Each list of families is its own
  // instantiation with its own vector, and the returned span points into that vector, so it stays
  // valid after the call.
  static const std::vector<ScriptRow> rows = [] {
    std::vector<ScriptRow> all;
    // The rows follow the order of the template arguments, so swapping two families in the list
    // changes the registration order.
    for (auto family : {Families...}) {
      const std::span<const ScriptRow> part = family();
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }();
  return rows;
}

// The guild step's families in their order of registration; a row the order does not name goes
// last.
std::span<const ScriptRow> OrderedGuildRows() {
  static const std::vector<ScriptRow> rows = [] {
    const std::span<const ScriptRow> joined =
        JoinedRows<pellix::GuildModeFunctionRows, pellix::HousingFunctionRows,
                   pellix::FurnishingFunctionRows>();
    // The joined rows are read-only and shared, so the sort works on a copy.
    std::vector<ScriptRow> ordered(joined.begin(), joined.end());
    const std::span<const char* const> order = pellix::GuildFunctionOrder();
    const auto place = [order](const ScriptRow& row) {
      const auto found = std::find_if(order.begin(), order.end(), [&row](const char* name) {
        return std::strcmp(name, row.name) == 0;
      });
      // A name the order lacks gives the end position. With three names in the order, its rows are
      // placed at 3, behind 0, 1 and 2.
      return found - order.begin();
    };
    // The sort must be stable: rows with the same place, such as those the order does not name,
    // keep their joined sequence.
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [&place](const ScriptRow& a, const ScriptRow& b) { return place(a) < place(b); });
    return ordered;
  }();
  return rows;
}

}  // namespace

void InstallGuildServices() {
  guild_hall_services& services = GuildHallServices();
  // The explicit reference type matters. Without it the lambda would return a copy, and callers
  // would not reach the guild's own backup bytes.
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
  services.SetHeldItem = [](int32_t item) {
    // Without a live scene the item is not set, and the caller learns it from the false.
    if (pellix::LiveGuildScene() == nullptr) return false;
    pellix::SetHeldItem(item);
    return true;
  };
  services.ClearGuildBackup = pellix::ClearGuildBackup;
  services.ClearGuildMaps = pellix::ForgetGuildMaps;
  // A backup that is not empty means another player's room is being visited, so a live scene alone
  // is not enough.
  services.IsOwnHallBuilt = [] {
    return pellix::LiveGuildScene() != nullptr && pellix::TheGuild().backup.empty();
  };
}

// Only function pointers are stored here; the row lists are built when a pointer is first called.
void InstallGuildScriptApi() {
  GameScriptApi& api = InstalledGameScriptApi();
  api.objectAndScheduleFunctions =
      JoinedRows<pellix::ObjectFunctionRows, pellix::ScheduleFunctionRows>;
  api.guildSaveFunctions = pellix::GuildSaveFunctionRows;
  api.guildFunctions = OrderedGuildRows;
  api.guildInformationClass = pellix::RegisterInfluenceRecordClass;
  api.guildEffectFunctions =
      JoinedRows<pellix::InfluenceFunctionRows, pellix::ItemEffectFunctionRows,
                 pellix::SharingFunctionRows, pellix::ItemMenuFunctionRows>;
}
