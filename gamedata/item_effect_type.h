// `orvane::item_effect_type`: the 36 effect types of items, one index space 1..36 shared by the
// item effects, a battle unit's status entries (1..15 the conditions) and its bonus entries.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvane {

struct item_effect_type {
  enum : int32_t {
    offence = 1,
    defence,
    quick,
    speed,
    critical,
    energy,
    armor,
    invincibility,
    poison,
    confuse,
    paralyze,
    dung,
    defence_down,
    quick_down,
    speed_down,
    unti_poison,
    unti_confuse,
    unti_paralyze,
    unti_dung,
    unti_def_down,
    unti_quk_down,
    unti_spd_down,
    unti_critical,
    max_life,
    knockback,
    auto_heal,
    rebirth,
    skill_up,
    bomb_up,
    pick_up,
    food_up,
    money_up,
    reliability_up,
    experience_up,
    drop_up,
    happen_up,
  };
};

inline constexpr int32_t kFirstItemEffectType = item_effect_type::offence;
inline constexpr int32_t kLastItemEffectType = item_effect_type::happen_up;
inline constexpr int32_t kLastConditionType = item_effect_type::speed_down;

inline bool is_item_effect_type(int32_t index) {
  return index >= kFirstItemEffectType && index <= kLastItemEffectType;
}

// The key of a type ("offence" .. "happen_up"); empty outside 1..36.
std::string_view item_effect_type_key(int32_t index);
// The type of a key, 0 for none.
int32_t find_item_effect_type(std::string_view key);

}  // namespace orvane
