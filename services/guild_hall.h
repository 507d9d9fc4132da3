// What the scenario and the save files call of the guild hall: the layout kept aside, its tables,
// and the guild's two blocks in every save.
#pragma once

#include <cstdint>
#include <vector>

struct guild_hall_services {
  // The saved layout the guild hall keeps aside; the scenario reset empties it.
  std::vector<uint8_t>& (*GuildBackupLayout)();
  // Empties the layout kept aside; while it holds the player's own guild (another room is
  // visited), that guild is brought back first.
  void (*ClearGuildBackup)();
  // Forgets the guild's maps with everything placed on them and the layout slots kept in memory:
  // the next hall built starts from the default maps.
  void (*ClearGuildMaps)();
  // Clears and reloads the guild tables.
  void (*reload_guild_tables)();

  // Appends the guild layout block (maps, objects, layout slots) of a save; true.
  bool (*SaveGuildLayout)(std::vector<uint8_t>& buffer);
  // Reads a layout block at `at`, never past `end`, and changes nothing: the position after it,
  // null when it cannot be read.
  const uint8_t* (*CheckGuildLayout)(const uint8_t* at, const uint8_t* end);
  // Reads a layout block as above and makes it the guild's: the position after it; null, with the
  // guild as it was, when it cannot be read.
  const uint8_t* (*LoadGuildLayout)(const uint8_t* at, const uint8_t* end);
  // Appends the guild scene block (saved spot, cameras, flags, seeds, pairs) of a save.
  void (*SaveGuildScene)(std::vector<uint8_t>& buffer);
  // Reads a scene block at `at`, never past `end`, and changes nothing: the position after it,
  // null when it cannot be read.
  const uint8_t* (*CheckGuildScene)(const uint8_t* at, const uint8_t* end);
  // Reads a scene block as above and makes it the guild's: the position after it; null, with the
  // guild as it was, when it cannot be read.
  const uint8_t* (*LoadGuildScene)(const uint8_t* at, const uint8_t* end);

  // The five influences (alchemy, rare, hp, atk, crt) of the furniture in the studio; the battle
  // takes them for every player row.
  bool (*GetInfluence)(double influences[5]);
  // The influence of one item (five values) and its footprint (width, depth); either output may be
  // null. False when a given output has no row to come from.
  bool (*GetItemInf)(uint32_t item, double* influences, int32_t* size);
  // The recipe's success and rare rates with the studio's influence; false, with zeros, without
  // an alchemy row.
  bool (*GetAlchemyPer)(uint32_t item, double rates[2]);

  // True while the player's own guild hall is built (no other room is visited): where the player
  // stands there changes with every step, which no screen re-captures.
  bool (*IsOwnHallBuilt)();

  // The item the guild hall holds for placing, whose free spot its placement cursor shows; false,
  // changing nothing, without a guild hall.
  bool (*SetHeldItem)(int32_t item);
};

// The one table; interim bodies until the guild hall installs its own.
guild_hall_services& GuildHallServices();
