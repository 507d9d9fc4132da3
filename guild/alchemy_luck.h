// Alchemy succeeds or fails by a fixed luck sequence kept per recipe in the player's stock record
// of the item (the normal and the rare variant each have their own): a start, an offset and a
// counter that walk a permutation of 0 to 99.
#pragma once

#include <array>
#include <cstdint>

namespace pellix {

// The hundred luck values in the order they are drawn.
extern const std::array<int32_t, 100> kLuckTable;

// The luck state in the stock record's second, third and fourth external counts.
struct LuckState {
  int32_t start = 0;    // 0 to 65535
  int32_t offset = 0;   // -spread to spread
  int32_t counter = 0;  // 0 to 99
};

// The key's luck state in the current player's stock; zeros without a record.
LuckState ReadLuckState(uint32_t key);
// One attempt further; a new start and offset every hundred attempts, for a key the player has no
// record of (which is made) and for item 0 (nothing stored).
void ResetAlchemyResult(uint32_t key, int32_t spread);
// The alchemy check of `attempts` items: sets the script variables "Result" (successes) and "Code"
// (rare successes) and returns the key made, the rare variant when a rare success counts.
uint32_t CheckAlchemy(uint32_t key, int32_t attempts);

}  // namespace pellix
