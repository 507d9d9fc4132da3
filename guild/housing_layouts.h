// Saved layouts ("myset"): copies of the map list kept in numbered slots or in layout files,
// applied back onto the guild, and checked against the player's stock first.
#pragma once

#include <cstdint>

#include "guild/housing_records.h"

namespace pellix {

// Mode 1 keeps the studio and takes every other map of the layout; mode 2 keeps every other map
// and takes the layout's studio.
inline constexpr int32_t kLayoutKeepStudio = 1;
inline constexpr int32_t kLayoutTakeStudio = 2;

// Slots 0..99 are saved in mode 1, 100..199 in mode 2.
inline constexpr int32_t kLayoutSlotCount = 200;

// The map list without the map of that tag; false when nothing is left to keep or for a slot
// outside 0..kLayoutSlotCount - 1.
bool StoreLayoutSlot(int32_t slot, int32_t excludedMapTag);
bool SaveLayoutFile(const char* path, int32_t excludedMapTag);
bool LoadLayoutFile(const char* path, MapList& list);
bool ApplyLayout(const MapList& list, int32_t mode);
bool CheckLayout(const MapList& list, int32_t mode);

}  // namespace pellix
