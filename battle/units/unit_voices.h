// What units say: a line of the btlVoice table chosen by the unit's voice group and a category,
// with its chance, the groups' volumes and the unit's cooldowns, and the sounds a unit queues.
#pragma once

#include <cstdint>

#include "gamedata/field_voice_records.h"

namespace orvane::battle {

class unit_t;

// The unit's line of the category; false when it has no voice group, the category cools down or
// nothing played.
bool play_unit_voice(unit_t& unit, int32_t category, float volume, float pan);
bool play_voice_group(int32_t group, int32_t category, float volume, float pan);
bool play_voice_row(const sound::voiceinf_t& row, float volume, float pan);

// Queues the named sound on the unit's voice clock, played by the unit's step after the delay.
void queue_sound(unit_t& unit, const char* name, double delay, float volume);
// Advances the unit's voice clock by the step and plays the sounds that are due.
void play_queued_voices(unit_t& unit, double step);

}  // namespace orvane::battle
