// Thinning an expanded effect set before it is applied: group 0 always applies, group n (1..15)
// contributes n of its rows picked at random (all of them when it has no more than n).
#pragma once

#include <vector>

namespace orvane {
struct availinf_t;
}

namespace orvane::battle {

void select_random_per_group(std::vector<const availinf_t*>& effects);

}  // namespace orvane::battle
