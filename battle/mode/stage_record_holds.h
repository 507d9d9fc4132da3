// The numbers of a stage record held to what the battle can use, once, as the record is read:
// placement cells to the band around the largest grid, levels to what the growth curves walk in a
// moment, the camera override to finite angles and distances. Each change writes one log line
// naming the file and the field.
#pragma once

#include "battle/mode/stage_record.h"

namespace orvane::battle {

// Levels of enemies, summons and encounters: the growth curves step once per level.
inline constexpr int32_t kMostStageLevel = 999;

stageinf_t held_stage_record(stageinf_t record, const char* file);

}  // namespace orvane::battle
