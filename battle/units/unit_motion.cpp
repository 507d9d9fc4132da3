/*
 * Starts a motion on the unit's skin and, once the animation is found, resets the playback rate
 * and picks the matching texture.
 */
#include "battle/units/unit_motion.h"

#include "battle/unit.h"
#include "battle/units/skin/motion_names.h"
#include "battle/units/skin/skin.h"

namespace orvane::battle {

namespace {

// Standing and walking wear variant 0, winning to the end of a resurrection 2, attacks and skills 1.
int32_t texture_variant(int32_t index) {
  if (index <= 2) return 0;
  if (index <= 9) return 2;
  return 1;
}

}  // namespace

bool play_motion(unit_t& unit, int32_t index, bool loop) {
  if (index < 0 || index >= kMotionCount) index = 0;
  unit.body.idle_motion_pending = false;
  skin_t* skin = unit.body.skin.get();
  if (skin == nullptr) return false;
  const bool found = skin->play_animation(motion_name(index), loop);
  // Set even when the animation was not found, so the skin's motion_id can then differ from the
  // unit's motion_index, which keeps the earlier motion.
  skin->motion_id = index;
  if (!found) return false;
  unit.body.rate_base = 1.0f;
  unit.body.motion_index = index;
  unit.body.motion_flag = loop;
  unit.body.motion_rate = 1.0f * unit.body.rate_scale;
  skin->select_part_variant(0, texture_variant(index));
  return true;
}

}  // namespace orvane::battle
