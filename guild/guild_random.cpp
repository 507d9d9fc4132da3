// The guild's random numbers on the program's shared generator.
#include "guild/guild_random.h"

#include <algorithm>
#include <cstdlib>

#include "guild/guild_state.h"

namespace pellix {

// Draws the guild's random streams from the one shared generator by swapping its state.
// ResetRandomSeeds renews the guild's seed words, and SeedObjectRandom mixes them with an object's
// id. Its caller must put the returned state back, or later draws elsewhere would continue the
// object's stream.
void InitGuildSeeds() {
  std::array<uint32_t, 4>& seeds = TheGuild().seeds;
  if (seeds != std::array<uint32_t, 4>{}) return;
  const RandomState& state = GetRandomState();
  seeds = {state.x, state.y, state.z, state.w};
}

void ResetRandomSeeds() {
  RandomState& state = GetRandomState();
  const RandomState saved = state;
  NextRandom();
  NextRandom();
  TheGuild().seeds = {state.x, state.y, state.z, state.w};
  state = saved;
  TheGuild().pairs.clear();
}

RandomState SeedObjectRandom(int32_t id) {
  RandomState& state = GetRandomState();
  const RandomState saved = state;
  const std::array<uint32_t, 4>& seeds = TheGuild().seeds;
  const uint32_t n = static_cast<uint32_t>(id);
  state = {seeds[0] - n, seeds[1] + 13u * n, seeds[2] - 13u * n, seeds[3] + n};
  // The remainder keeps the sign of the id: ids of -1 to -999 take no step.
  for (int32_t steps = id % 1000 + 1; steps > 0; --steps) NextRandom();
  return saved;
}

int32_t RandomRange(int32_t a, int32_t b) {
  if (a == b) return a;
  const uint32_t w = NextRandom();
  const int64_t low = std::min(a, b);
  // 64 bits, as the distance can exceed an int32_t. For 5 and 2 the span is 4, so 7 % 4 = 3 gives
  // 2 + 3 = 5.
  const uint64_t span = static_cast<uint64_t>(std::llabs(int64_t{a} - b)) + 1;
  return static_cast<int32_t>(low + static_cast<int64_t>((w >> 1) % span));
}

}  // namespace pellix
