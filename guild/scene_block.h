// The guild scene block of a save: the player's saved spot, the three camera sets, the guild
// flags, the guild seeds and the kept pairs, after the layout block.
#pragma once

#include <cstdint>
#include <vector>

namespace pellix {

inline constexpr uint32_t kSceneBlockMagic = 0x12345678;
inline constexpr uint32_t kSceneBlockVersion = 4;

// Appends the block, version 4, from the guild's live state.
void SaveGuildScene(std::vector<uint8_t>& buffer);

// Reads a block of version 0 to 4 at `at`, never past `end`, and changes nothing: the position
// after it; `at` itself when the magic is not the block's; null when the block runs past `end`.
const uint8_t* CheckGuildScene(const uint8_t* at, const uint8_t* end);

// Reads the block as above and makes it the guild's; the fields a version lacks keep their
// values, and a spot or a camera set that is not finite is taken as none. A wrong magic consumes
// nothing, forgets the saved spot and unsets the camera sets; a block that runs past `end` gives
// null and changes nothing.
const uint8_t* LoadGuildScene(const uint8_t* at, const uint8_t* end);

}  // namespace pellix
