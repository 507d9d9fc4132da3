// What the scenario calls of the guild hall: the layout kept aside and its tables.
#pragma once

#include <cstdint>
#include <vector>

struct guild_hall_services {
  // The saved layout the guild hall keeps aside; the scenario reset empties it.
  std::vector<uint8_t>& (*GuildBackupLayout)();
  // Clears and reloads the guild tables.
  void (*reload_guild_tables)();
};

// The one table; interim bodies until the guild hall installs its own.
guild_hall_services& GuildHallServices();
