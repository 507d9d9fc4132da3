// Harvesting a placed plant: its grown stages roll crops from its harvest row on the object's own
// random stream, into the player's pending crops.
#pragma once

#include <cstdint>

namespace pellix {

void HarvestItem(int32_t id);

}  // namespace pellix
