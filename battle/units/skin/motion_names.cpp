/*
 * Turns a motion index into the animation name a skin is asked to play, from one table built at
 * the first call; its strings live until the program ends, so the returned reference may be kept.
 */
#include "battle/units/skin/motion_names.h"

#include <array>

namespace orvane::battle {

const std::string& motion_name(int32_t index) {
  static const std::array<std::string, kMotionCount> names{
      "STAND",          "WALK",           "WIN",
      "LOSE",           "DAMAGE",         "RESURRECT",
      "DAMAGE_BEGIN",   "DAMAGE_END",     "RESURRECT_BEGIN",
      "RESURRECT_END",  "ATTACK0_BEGIN",  "ATTACK0_END",
      "ATTACK1_BEGIN",  "ATTACK1_END",    "ATTACK2_BEGIN",
      "ATTACK2_END",    "ATTACK3_BEGIN",  "ATTACK3_END",
      "BOMB_BEGIN",     "BOMB_END",       "SPECIAL_BEGIN",
      "SPECIAL_END",    "SPECIAL1_BEGIN", "SPECIAL1_END",
      "SPECIAL2_BEGIN", "SPECIAL2_END",   "SPECIAL3_BEGIN",
      "SPECIAL3_END",   "SPECIAL4_BEGIN", "SPECIAL4_END",
      "SEARCH_BEGIN",   "SEARCH_END",
  };
  // Checked before the lookup, since operator[] checks no bounds: -1 and 32 both give "STAND".
  if (index < 0 || index >= kMotionCount) return names[0];
  return names[index];
}

}  // namespace orvane::battle
