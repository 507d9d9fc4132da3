// Interim bodies of the guild hall's services: no layout has been kept aside and there are no
// tables to reload.
#include "services/guild_hall.h"

namespace {

std::vector<uint8_t>& NoBackupLayout() {
  static std::vector<uint8_t> layout;
  return layout;
}

}  // namespace

guild_hall_services& GuildHallServices() {
  static guild_hall_services table{.GuildBackupLayout = NoBackupLayout,
                                   .reload_guild_tables = [] {}};
  return table;
}
