/*
 * Sorts the effects into sixteen buckets by the low four bits of their flags and builds the
 * caller's vector again from them. The result is therefore ordered by group, not by the order the
 * effects came in.
 */
#include "battle/units/group_picks.h"

#include <algorithm>
#include <array>

#include "battle/random_shuffle.h"
#include "core/random.h"
#include "gamedata/ability_records.h"

namespace orvane::battle {

namespace {
constexpr size_t kGroups = 16;
int32_t group_of(const availinf_t* effect) { return static_cast<int32_t>(effect->flags & 0xF); }
}  // namespace

void select_random_per_group(std::vector<const availinf_t*>& effects) {
  // With group 0 alone, or no effects, the order stays and no random number is drawn.
  if (std::all_of(effects.begin(), effects.end(),
                  [](const availinf_t* effect) { return group_of(effect) == 0; }))
    return;
  std::array<std::vector<const availinf_t*>, kGroups> buckets;
  for (const availinf_t* effect : effects) buckets[group_of(effect)].push_back(effect);
  effects = std::move(buckets[0]);
  for (size_t g = 1; g < kGroups; ++g) {
    std::vector<const availinf_t*>& bucket = buckets[g];
    // Three rows in group 3 all stay; a fourth makes it a draw of three.
    if (bucket.size() <= g) {
      effects.insert(effects.end(), bucket.begin(), bucket.end());
    } else if (g == 1) {
      // One row needs a single draw instead of a shuffle.
      effects.push_back(bucket[NextRandom() % bucket.size()]);
    } else {
      random_shuffle_shared(bucket.begin(), bucket.end());
      effects.insert(effects.end(), bucket.begin(), bucket.begin() + static_cast<ptrdiff_t>(g));
    }
  }
}

}  // namespace orvane::battle
