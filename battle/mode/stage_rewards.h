// The rewards a battle stage is expected to give, read from its stage file: the drops of the
// enemies it places (through the drop entries it names, else their race's drops), its treasure
// boxes, and the level it names. The quest board shows them for a battle quest.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gamedata/drop_items.h"

namespace orvane::battle {

struct stage_rewards_t {
  expected_drops_t drops;
  std::optional<int32_t> level;  // the level the stage names, when it names one
};

// Walks the whole stage records of the bytes; a trailing part record is not read.
void add_stage_rewards(std::span<const uint8_t> bytes, stage_rewards_t& rewards);

// The bytes of stage file "btl%05d"; none when it is missing or empty.
std::optional<std::vector<uint8_t>> read_stage_file(int32_t stage);

// `add_stage_rewards` with the shared random generator at its standard start, and put back
// afterwards whatever happens, so that the game's sequence goes on as if nothing had run.
void add_stage_rewards_quietly(std::span<const uint8_t> bytes, stage_rewards_t& rewards);

}  // namespace orvane::battle
