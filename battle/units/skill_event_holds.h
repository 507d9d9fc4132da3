// The kinds of an action timeline's skill events and the numbers of a skill-event row held to what
// the battle can use: times to an hour, distances and speeds to the largest grid, camera angles to
// finite turns, scale factors to what a frame can run. Each change writes one log line naming the
// timeline file and the field.
#pragma once

#include <cstdint>

#include "gamedata/action_records.h"

namespace orvane::battle {

enum skill_event_kind : int32_t {
  kEffect = 6,
  kSound = 7,
  kCamera = 8,
  kFade = 9,
  kShake = 10,
  kSlowMotion = 11,
  kKeepRate = 12,
  kJump = 13,
  kLunge = 14,
  kHitStop = 15,
  kTrails = 16,
  kActionVoice = 17,
  kVoice = 18,
  kShowArea = 19,
  kDash = 20,
  kThrow = 21,
  kWeaponSwap = 22,
  kSkillLock = 23,
};

// Kinds that read none of the four values run whatever they hold.
bool reads_values(int32_t kind);

// The row with its numbers held; the four values must be finite (a row with one that is not is
// refused before this).
action2_event_t held_skill_event(action2_event_t row);

}  // namespace orvane::battle
