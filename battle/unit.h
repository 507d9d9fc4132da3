// `orvane::battle::unit_t`: one fighter on a battle field (the player's character, an enemy or a
// treasure box), an occupant of the field's entry grid. Its operations forward to the battle units'
// services, which the units install.
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <memory>

#include "battle/ai/manipulator.h"
#include "battle/field/enter.h"
#include "battle/field/point.h"
#include "gamedata/action_records.h"
#include "gamedata/race_records.h"
#include "platform/d3dx/d3dx_math.h"

namespace orvane::usual {
class unit_t;
}
namespace orvane::field {
class field_t;
}

namespace orvane::battle {

class system_t;
class units_t;

inline constexpr int32_t RACE_TreasureBox = 800;

class unit_t : public field::enter_t::object_t {
 public:
  // An extra record a unit may carry (a treasure box's contents); the unit owns it.
  class additional_t {
   public:
    virtual ~additional_t() = default;
  };

  struct path_t {
    bool active = false;
    point_t cell{INT_MIN, INT_MIN};  // the order's destination
    int32_t mode = 4;                // the order kind
    std::weak_ptr<unit_t> target;
    bool walking = false;
    bool sliding = false;
    int32_t walk_count = 0;  // +1 whenever a walk ends
  };

  // What only the battle reads and writes of a unit.
  struct battle_record_t {
    bool warping = false;
    int32_t warp_count = 0;
    int32_t item_skill_stock = 0;
    float exp_factor = 1.0f;
    float drop_factor = 1.0f;
    int32_t drop_option = 0;
    bool no_count = false;
  };

  struct status_entry_t {
    float value = 0.0f;
    bool active = false;
  };
  static constexpr int32_t status_count = 37;

  unit_t(system_t* battle, int32_t side);
  ~unit_t() override;

  static std::shared_ptr<unit_t> construct_player(system_t* battle,
                                                  const std::shared_ptr<usual::unit_t>& record,
                                                  int32_t oracle);
  static std::shared_ptr<unit_t> construct_enemy(system_t* battle, const raceinf_t* race,
                                                 const enemyinf_t* enemy, int32_t level, bool boss,
                                                 bool variant2, bool tally_variant);

  // Placement on the entry grid.
  void set_cell(point_t cell);
  void set_destination(point_t cell);
  void move_to_field(const std::shared_ptr<field::field_t>& field, point_t cell);
  void warp_to(point_t cell);
  std::shared_ptr<field::field_t> get_field() const { return field.lock(); }

  // Orders and actions.
  bool order_move(point_t cell, int32_t kind);
  void order_attack(const std::shared_ptr<unit_t>& target, int32_t flag, int32_t start);
  void clear_order();
  void stop_walk();
  bool start_action(int32_t action, int32_t flag);
  void cancel_action(bool full_reset);
  point_t get_order_cell() const { return path.cell; }
  std::shared_ptr<unit_t> get_target() const { return path.target.lock(); }

  // Predicates.
  bool is_alive() const { return hp >= 1.0f; }
  bool is_hurt() const { return hp < max_hp; }
  bool is_moving() const;
  bool in_forced_move() const;
  bool is_action_effective(const actioninf_t* action) const;
  bool is_free() const;
  bool can_act() const;
  // Alive, or its defeat sequence is pending or has begun and not reached its end mark.
  bool counts_as_living() const;
  bool is_special_race() const;
  int32_t race_id() const { return race ? race->race : 0; }

  // Hit points and gauges, kept within their limits by the units.
  void set_hp(float value);
  void add_hp(float amount);
  void set_gauge(int32_t value);
  void add_gauge(int32_t delta);
  void set_float_gauge(float value);
  float status_value(int32_t index, float fallback) const;
  float bonus_flat(int32_t index, float fallback) const;
  float bonus_rate(int32_t index, float fallback) const;

  // Presentation.
  void set_facing(int32_t direction, bool immediate);
  void update_field_presence();
  D3DXVECTOR3 get_overlay_position(float offset) const;
  bool play_voice(int32_t category, float volume);
  void play_win_motion();
  int32_t add_fade_request(float opacity);
  void set_fade_request(int32_t key, float opacity);
  void remove_fade_request(int32_t key);

  system_t* system;
  int32_t serial = 0;
  bool is_party = false;
  bool is_boss = false;
  bool is_variant2 = false;    // placed by a random encounter
  bool tally_variant = false;  // part of the key its defeat is tallied under
  const raceinf_t* race = nullptr;
  const unitinf_t* info = nullptr;
  const enemyinf_t* enemy_row = nullptr;
  std::weak_ptr<usual::unit_t> owner;  // the player's character, for the player's unit
  std::unique_ptr<additional_t> additional;
  std::unique_ptr<manipulator_t> controller;
  units_t* list = nullptr;
  bool on_active_field = false;
  std::weak_ptr<field::field_t> field;
  std::weak_ptr<field::enter_t> grid;
  point_t cell{INT_MIN, INT_MIN};
  int32_t facing = -1;
  int32_t facing_req = -1;
  bool dying = false;
  bool death_pending = false;
  bool death_motion_started = false;
  bool death_finished = false;
  bool victory_pose = false;
  bool undying = false;  // set by a debug word: the unit no longer dies
  int32_t level = 1;
  float hp = 0.0f;
  float max_hp = 0.0f;
  int32_t gauge = 0;
  int32_t gauge_max = 0;
  float fgauge = 0.0f;
  float fgauge_max = 0.0f;
  path_t path;
  battle_record_t battle;
  std::array<status_entry_t, status_count> status{};
  std::map<int32_t, float> fade_requests;
};

// The first unit of race 800 in a range of weak references, or the range's end.
template <typename It>
It find_treasure_box_unit(It first, It last) {
  for (; first != last; ++first) {
    const auto unit = first->lock();
    if (unit && unit->race_id() == RACE_TreasureBox) return first;
  }
  return last;
}

}  // namespace orvane::battle
