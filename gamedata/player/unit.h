// `orvane::usual::unit_t`: one player character with its level on a shared experience curve, its
// grown HP and power with the bonuses of its equipment, and putting equipment on and off.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gamedata/player/script_var_view.h"
#include "gamedata/player/unit_level.h"
#include "gamedata/race_records.h"
#include "gamedata/resolved_item.h"

namespace orvane::usual {

class user_t;

inline constexpr int32_t EQUIPTYPE_Weapon = 0;
inline constexpr int32_t EQUIPTYPE_Decor = 1;
inline constexpr int32_t EQUIPTYPE_Max = 2;

// The base values of a unit at its level, offsets included.
struct unit_stats_t {
  float hp = 0.0f;
  float power = 0.0f;
};

// Whether an item may go on and into which slot (-1 when none).
struct equip_result_t {
  bool allowed = false;
  int32_t slot = -1;
};

struct unequip_result_t {
  bool removed = false;
  item_t item;
};

class unit_t {
 public:
  const raceinf_t* race_record = nullptr;
  const playerinf_t* player_record = nullptr;
  int32_t plus_mode = 0;
  std::weak_ptr<user_t> owner;
  unit_level_t level;
  float offset_hp = 0.0f;
  float offset_power = 0.0f;
  float offset_critical = 0.0f;
  std::unique_ptr<unit_stats_t> stats_cache;
  std::array<item_t, EQUIPTYPE_Max> equips{};
  std::array<uint32_t, 4> titles{};

  int32_t race() const { return race_record->race; }

  // The new level when it changed, else 0.
  uint32_t set_level(uint32_t value);
  // The signed change of experience.
  int64_t set_exp(uint32_t value);
  void set_offsets(float hp, float power, float critical);

  unit_stats_t stats();
  float equip_hp_bonus();
  float equip_power_bonus();
  float equip_critical_bonus();
  float max_hp(float base_hp);
  float power_from(float base_power);
  float power();

  // A typed title id into slot 0..3 when the owner has it and the slot takes it.
  bool set_title(uint32_t slot, uint32_t id);
  // The shown names of the four slots, joined.
  std::string title_names() const;

  equip_result_t equip_slot_for(const item_t& item) const;
  equip_result_t equip(const item_t& item);
  equip_result_t equip_into(const item_t& item, int32_t slot);
  unequip_result_t unequip(int32_t slot);

 private:
  // The slot test of putting on: the side's slot, with the row that slot needs.
  equip_result_t equip_slot_with_row(const item_t& item) const;
  // Puts the item into the allowed slot, the worn one back into the free count.
  equip_result_t equip_step(const item_t& item, equip_result_t allowed);
};

// Makes the unit of a player race and stores it in the user's `units`; throws std::runtime_error
// "no player unit. %d" when the race row, the player row or the user's shared pointer is missing.
// "PlusOnly" is read from the variables given.
void add_player_unit(user_t& user, int32_t race,
                     script_var_view_t variables = script_var_view_t::live());

}  // namespace orvane::usual
