/*
 * Turns effect type numbers into text keys and back through one table, in which the key of type n
 * stands at position n - 1.
 */
#include "gamedata/item_effect_type.h"

#include <array>

namespace orvane {

namespace {

// The order must stay that of the enum, since both lookups go by position alone.
constexpr std::array<std::string_view, kLastItemEffectType> kKeys = {
    "offence",       "defence",       "quick",          "speed",         "critical",
    "energy",        "armor",         "invincibility",  "poison",        "confuse",
    "paralyze",      "dung",          "defence_down",   "quick_down",    "speed_down",
    "unti_poison",   "unti_confuse",  "unti_paralyze",  "unti_dung",     "unti_def_down",
    "unti_quk_down", "unti_spd_down", "unti_critical",  "max_life",      "knockback",
    "auto_heal",     "rebirth",       "skill_up",       "bomb_up",       "pick_up",
    "food_up",       "money_up",      "reliability_up", "experience_up", "drop_up",
    "happen_up"};

}  // namespace

std::string_view item_effect_type_key(int32_t index) {
  // The range test comes first because index 0 would wrap to a huge position.
  return is_item_effect_type(index) ? kKeys[static_cast<size_t>(index - 1)] : std::string_view{};
}

int32_t find_item_effect_type(std::string_view key) {
  // The match is exact: "poison", found at i = 8, gives type 9.
  for (size_t i = 0; i < kKeys.size(); ++i)
    if (kKeys[i] == key) return static_cast<int32_t>(i + 1);
  return 0;
}

}  // namespace orvane
