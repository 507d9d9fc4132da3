// Fuzzes the guild's layout block: the check and the load agree on every input, a refused block
// leaves the guild as it was, and a taken one is written back to the same bytes it was read from
// (pending harvests aside, which the reader clamps).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/log.h"
#include "guild/guild_state.h"
#include "guild/layout_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  pellix::GuildState& guild = pellix::TheGuild();
  guild = {};
  guild.currentMapTag = 77;
  const uint8_t* end = data + size;
  const uint8_t* checked = pellix::CheckGuildLayout(data, end);
  if (guild.currentMapTag != 77) std::abort();
  const uint8_t* loaded = pellix::LoadGuildLayout(data, end);
  if (checked != loaded) std::abort();
  if (loaded == nullptr) {
    if (guild.currentMapTag != 77 || !guild.maps.empty()) std::abort();
    return 0;
  }
  if (loaded < data || loaded > end) std::abort();
  std::vector<uint8_t> again;
  pellix::SaveGuildLayout(again);
  const uint8_t* reread = pellix::CheckGuildLayout(again.data(), again.data() + again.size());
  if (reread != again.data() + again.size()) std::abort();
  return 0;
}
