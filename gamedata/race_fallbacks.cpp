// The fallback orders of the race-keyed tables.
#include "gamedata/race_fallbacks.h"

namespace orvane {
namespace {

constexpr uint32_t kFallsBackToVariant1 =
    0x4;  // bit 26: a further variant whose rows are variant 1

// Variant 1 for a further variant, then no variant; the high nibble as it stands.
void add_variant_steps(race_candidates_t& candidates, styled_race_id id) {
  if (id.variant() == 0) return;
  if (id.variant() & kFallsBackToVariant1) candidates.add(id.with_variant(1));
  candidates.add(id.with_variant(0));
}

void add_high_step(race_candidates_t& candidates, styled_race_id id) {
  if (id.high() != 0) candidates.add(id.without_high());
}

}  // namespace

race_candidates_t enemy_candidates(styled_race_id id) {
  race_candidates_t candidates;
  candidates.add(id);
  if (id.top_byte() == 0) return candidates;
  add_variant_steps(candidates, id);
  add_high_step(candidates, id);
  candidates.add(id.plain());
  return candidates;
}

race_candidates_t unit_candidates(styled_race_id id) {
  race_candidates_t candidates;
  candidates.add(id);
  if (id.top_byte() == 0) return candidates;
  add_high_step(candidates, id);
  add_variant_steps(candidates, id);
  candidates.add(id.plain());
  return candidates;
}

race_candidates_t player_candidates(styled_race_id id) {
  race_candidates_t candidates;
  candidates.add(id);
  if (id.variant() != 0) candidates.add(id.plain());
  return candidates;
}

}  // namespace orvane
