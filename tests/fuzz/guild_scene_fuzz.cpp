// Fuzzes the guild scene block: the check and the load agree on every input and the check changes
// nothing; a refused block leaves the guild as it was, a wrong magic consumes nothing, and what a
// taken block gave (its floats held) is saved as a block that reads back to the same scene and is
// written again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/log.h"
#include "guild/guild_state.h"
#include "guild/scene_block.h"

namespace {

bool SameScene(const pellix::GuildState& a, const pellix::GuildState& b) {
  return std::memcmp(&a.savedSpot, &b.savedSpot, sizeof a.savedSpot) == 0 &&
         std::memcmp(&a.savedFacing, &b.savedFacing, 4) == 0 &&
         std::memcmp(a.cameraSets.data(), b.cameraSets.data(), sizeof a.cameraSets) == 0 &&
         a.flags == b.flags && a.seeds == b.seeds && a.pairs == b.pairs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  pellix::GuildState& guild = pellix::TheGuild();
  guild = {};
  guild.flags = 0x55;
  guild.pairs = {{1, 2}};
  const pellix::GuildState before = guild;
  const uint8_t* end = data + size;
  const uint8_t* checked = pellix::CheckGuildScene(data, end);
  if (!SameScene(guild, before)) std::abort();
  const uint8_t* loaded = pellix::LoadGuildScene(data, end);
  if (checked != loaded) std::abort();
  if (loaded == nullptr) {
    if (!SameScene(guild, before)) std::abort();
    return 0;
  }
  if (loaded < data || loaded > end) std::abort();
  if (loaded == data) return 0;
  // What was taken saves as a block that reads back to the same scene.
  const pellix::GuildState taken = guild;
  std::vector<uint8_t> block;
  pellix::SaveGuildScene(block);
  guild = before;
  if (pellix::LoadGuildScene(block.data(), block.data() + block.size()) !=
          block.data() + block.size() ||
      !SameScene(guild, taken))
    std::abort();
  // A block the game wrote is written back to the same bytes.
  std::vector<uint8_t> again;
  pellix::SaveGuildScene(again);
  if (again != block) std::abort();
  return 0;
}
