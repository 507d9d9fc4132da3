// Pending harvests of the plants and the music numbers of the music fixtures.
#pragma once

#include <cstdint>

namespace pellix {

// On every map: every harvestable object gains one pending harvest up to 10, every other is 0.
void AddPendingHarvests();
int32_t GetPendingHarvests(int32_t tag);
// With a tag: that object plays the number and the other music fixtures of its map are silent.
// With 0: every music fixture of the current map gets the number.
void SetBgmNo(int32_t tag, int32_t number);
// The first non-zero music number of the map's music fixtures (0: the current map).
int32_t GetBgmNo(int32_t mapTag);
bool IsMusicFixture(int32_t tag);
bool IsPlayingMusicFixture(int32_t tag);

}  // namespace pellix
