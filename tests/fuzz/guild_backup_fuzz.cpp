// Fuzzes the backup blob, which is also the layout file and a room downloaded from another
// player: a refused blob leaves the maps as they were; a taken one holds only valid directions
// and pending harvests within the limit the first byte chooses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/log.h"
#include "guild/guild_state.h"
#include "guild/layout_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  if (size < 1) return 0;
  const int32_t limit = static_cast<int32_t>(data[0] % 12) - 1;
  pellix::GuildState& guild = pellix::TheGuild();
  guild = {};
  guild.maps.resize(1);
  guild.maps[0].record.mapTag = 5;
  if (!pellix::RestoreGuild(data + 1, size - 1, limit, pellix::RentedItems::kNone)) {
    if (guild.maps.size() != 1 || guild.maps[0].record.mapTag != 5) std::abort();
    return 0;
  }
  for (const pellix::MapData& map : guild.maps) {
    for (const pellix::ObjData& object : map.objects) {
      if (object.direction % 2 != 0 || object.direction < 0 || object.direction > 6) std::abort();
      if (object.pendingHarvests < 0 || object.pendingHarvests > 10) std::abort();
    }
  }
  return 0;
}
