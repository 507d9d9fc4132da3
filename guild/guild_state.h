// The guild's state that lives as long as the program: the housing maps, the map the player is in,
// the saved layouts, the flags, the player's saved spot, the camera sets, the guild's own random
// seeds, the pairs the scenes keep, and the room kept aside while another is visited.
#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <utility>
#include <vector>

#include "guild/housing_records.h"
#include "platform/d3dx/d3dx_math.h"

namespace pellix {

inline constexpr uint32_t kTileLockFlag = 0x01;

// A camera set: look-at x, y, z, heading, pitch, distance (a distance of 0 or less is unset).
using GuildCameraSet = std::array<float, 6>;

struct GuildState {
  MapList maps;
  int32_t currentMapTag = 0;
  int32_t lastMapTag = 0;
  std::vector<MapList> layoutSlots;  // an empty list is an empty slot
  uint32_t flags = 0;                // bit 0: the tile lock
  D3DXVECTOR3 savedSpot{0, 0, 0};
  float savedFacing = FLT_MAX;  // FLT_MAX: no saved spot
  std::array<GuildCameraSet, 3> cameraSets{};
  std::array<uint32_t, 4> seeds{};
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  std::vector<uint8_t> backup;  // the player's own room while another is shown
};

GuildState& TheGuild();

// The map list emptied, the current and last map tags 0 and the layout slots erased: the next hall
// built starts from the default maps.
void ForgetGuildMaps();

}  // namespace pellix
