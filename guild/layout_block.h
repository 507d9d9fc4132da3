// The stored forms of the guild's maps: map entries (record length, map record, objects), the
// layout block of a save (version, current and last map tags, maps, layout slots), and the backup
// blob, which is also the layout file and the shared room file (maps alone).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "guild/housing_records.h"

namespace pellix {

inline constexpr uint32_t kLayoutVersion = 1;

// Appends the map count and the map entries.
void AppendMaps(std::vector<uint8_t>& out, const MapList& maps);

// Reads a map count and its entries at `at`, never past `end`, into `maps`: the position after
// them, or null (with a log line) when they run past the end or break the list's rules (record
// length 172, unique tags, parents and children among the list's objects, no parent cycle,
// directions 0, 2, 4 or 6). Pending harvests are clamped to 0..10.
const uint8_t* ReadMaps(const uint8_t* at, const uint8_t* end, MapList& maps);

struct LayoutBlock {
  int32_t currentMapTag = 0;
  int32_t lastMapTag = 0;
  MapList maps;
  std::vector<MapList> slots;
};

// The block at `at` into `block`: the position after it, or null.
const uint8_t* ReadLayoutBlock(const uint8_t* at, const uint8_t* end, LayoutBlock& block);

// The guild's layout block appended to a save buffer; true.
bool SaveGuildLayout(std::vector<uint8_t>& buffer);
// Reads the block into a scratch copy and changes nothing: the position after it, or null.
const uint8_t* CheckGuildLayout(const uint8_t* at, const uint8_t* end);
// Reads the block and, when it is whole, makes it the guild's maps, slots and map tags: the
// position after it; null, with the guild as it was, when it cannot be read.
const uint8_t* LoadGuildLayout(const uint8_t* at, const uint8_t* end);

// Appends the backup blob of the current maps; true when the buffer is not empty afterwards.
bool BackupGuild(std::vector<uint8_t>& buffer);
// Rebuilds the map list from a blob; a limit of 0 or more lowers the pending harvests of
// harvestable fixtures to it. The map tags stay. False, with the guild as it was, for a blob that
// cannot be read. `items` says whether the blob's objects hold copies of the player's stock (the
// own guild) or not (another player's room).
bool RestoreGuild(const uint8_t* blob, size_t size, int32_t limit, RentedItems items);

}  // namespace pellix
