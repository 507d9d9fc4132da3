// `orvane::battle::unit_t`: one fighter on a battle field (the player's character, an enemy or a
// treasure box), an occupant of the field's entry grid. Its operations forward to the battle units'
// services, which the units install.
#pragma once

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/control/manipulator.h"
#include "battle/field/bound_ref.h"
#include "battle/field/enter.h"
#include "battle/field/point.h"
#include "battle/order_record.h"
#include "battle/rate_decks.h"
#include "battle/step_timer.h"
#include "battle/unit_offsets.h"
#include "battle/weak_ref.h"
#include "gamedata/action_records.h"
#include "gamedata/race_records.h"
#include "platform/d3dx/d3dx_math.h"
#include "services/game_database.h"
#include "services/scene_renderer.h"

namespace orvane {
struct weaponinf_t;
}
namespace orvane::usual {
class unit_t;
}
namespace orvane::field {
class field_t;
class drawable_t;
}  // namespace orvane::field

namespace orvane::battle {

class system_t;
class units_t;
class skin_t;
struct chomor_t;
struct hit_record_t;

inline constexpr int32_t RACE_TreasureBox = 800;

class unit_t : public field::enter_t::object_t {
 public:
  static constexpr int32_t status_count = 37;  // index 0 unused, 1..36 the item effect types

  // An extra record a unit may carry (a treasure box's contents); the unit owns it.
  class additional_t {
   public:
    virtual ~additional_t() = default;
  };

  // A function run with the unit after a delay on its clock; the effect it answers (an index of
  // 0 for none) follows the unit's skin.
  struct timed_function_t {
    std::function<effect_handle_t(unit_t&)> function;
    double delay = 0.0;  // of the next function of its sequence, once it has run
  };
  // Functions run one after another, each after the delay of the one before.
  struct timed_sequence_t {
    double delay = 0.0;  // until the first function is due
    std::deque<timed_function_t> functions;
  };

  // Skin and presentation.
  struct body_t {
    std::shared_ptr<skin_t> skin;
    bool sprite_skin = false;
    unit_offsets_t offsets;
    bool camera_focus = false;
    std::map<int32_t, float> fade_requests;
    float opacity = 1.0f;
    int32_t hidden = 0;
    float shadow_size = 0.0f;
    int32_t alpha = 255;
    int32_t shadow_alpha = 0;
    int32_t motion_index = -1;
    bool motion_flag = false;
    int32_t idle_motion = 0;
    bool idle_motion_pending = false;
    float motion_rate = 1.0f;
    float rate_scale = 1.0f;
    float rate_base = 1.0f;
    float height = 0.0f;
    float rise_speed = 0.0f;
    float gravity = 9.8f;
    std::list<timed_sequence_t> timers;
    std::deque<effect_handle_t> attached_effects;
  };

  // The events and records of a running action; their fields come with the action timelines and
  // the skill events.
  struct skill_event_t {
    double delay = 0.0;  // on the unit's clock
    const action2inf_t* row = nullptr;
  };
  // What a running skill changed, given back when it ends or is cancelled.
  struct skill_effects_t {
    int32_t fade_tween = 0;     // the fade layer's tween the skill keeps, 0 none
    int32_t speed_request = 0;  // the skill's speed request of the game mode, 0 none
    bool camera_target_changed = false;
    bool yaw_changed = false;
    bool pitch_changed = false;
    bool distance_changed = false;
    int32_t start_item = 0;  // a weapon swap: the item the skill started with, 0 none
    int32_t current_item = 0;
    std::shared_ptr<void> linked_object;  // a screen effect the action named
  };
  // The open cells an action strikes at random: per key, the chosen cells and the pattern laid
  // round them, kept until the action ends.
  struct scatter_cells_t {
    int32_t counter = 0;  // the key of the next strike, advanced by the action runner
    std::map<int32_t, std::vector<point_t>> open_cells;
    std::map<int32_t, std::vector<point_t>> patterns;
  };
  // Who a post-action record is kept for: the target, the acting unit, and whether it drains.
  struct pa_key_t {
    const unit_t* target = nullptr;
    const unit_t* attacker = nullptr;
    bool drain = false;
    auto operator<=>(const pa_key_t&) const = default;
  };
  // What one action did to each target, shared by its hit events; each record shows its total
  // when the last event lets it go.
  using post_action_t = hit_record_t;
  using post_actions_t = std::map<pa_key_t, std::shared_ptr<post_action_t>>;
  // One timed hit event of a running action.
  struct queued_action_t {
    double delay = 0.0;  // on the unit's clock; not finite: run when the action ends
    int32_t serial = 0;  // the unit's action serial when the action started
    const actioninf_t* action = nullptr;
    uint32_t flags = 0;  // of the event's timeline row
    int32_t effect_code = 0;
    std::string sound;                  // "*" the unit's default
    int32_t critical_effect_code = -1;  // -1 none
    int32_t target_avails = 0;          // the effect set each target takes
    int32_t self_avails = 0;            // the effect set the acting unit takes once
    bool has_drain = false;
    double time = 0.0;       // from the action's start
    double rest_time = 0.0;  // to the action's end
    int32_t hit_index = 0;   // 1-based
    int32_t hit_count = 0;
    point_t origin_cell{INT_MIN, INT_MIN};
    int32_t origin_facing = -1;
    point_t aim_cell{INT_MIN, INT_MIN};
    int32_t aim_direction = -1;
    const action2inf_t* row = nullptr;
    bool bomb_hit = false;
    std::shared_ptr<post_actions_t> post_actions;
  };
  using action_event_t = queued_action_t;
  // A move the unit does not walk: carried between two grid points on a hop.
  struct forced_move_t {
    double elapsed = 0.0;
    double duration = 0.0;
    float height = 0.0f;
    float start_x = 0.0f, start_z = 0.0f;  // grid units
    float end_x = 0.0f, end_z = 0.0f;
    point_t destination{INT_MIN, INT_MIN};
    int32_t mode = 0;  // 0 set down at the end; above 0 the cell follows and the end warps
  };
  // A sound waiting on the unit's voice clock.
  struct voice_t {
    std::string name;
    float volume = 1.0f;
  };

  // The running skill or action.
  struct skill_state_t {
    const actioninf_t* action = nullptr;
    bool hit_landed = false;
    std::deque<skill_event_t> events;
    std::unique_ptr<skill_effects_t> effects;
    double real_elapsed = NAN;
    const actioninf_t* chain_action = nullptr;
    double freeze_time = 0.0;
    double elapsed = 0.0;
    double lock_time = DBL_MAX;
    int32_t combo_requests = 0;
    int32_t combo_done = 0;
    int32_t serial = 0;
    point_t start_cell{INT_MIN, INT_MIN};
    D3DXVECTOR3 start_point{0, 0, 0};
    int32_t facing = -1;
    point_t cell{INT_MIN, INT_MIN};
    int32_t direction = -1;
    int32_t follow_up = 0;
    field::bound_ref_t range_shape;
    int32_t summon_count = 0;
    std::map<int32_t, float> knock_distances;
    std::unique_ptr<scatter_cells_t> scatter_cells;
    std::shared_ptr<int32_t> drains;  // the absorbs of the action pending together
    std::shared_ptr<post_actions_t> post_actions;
  };

  // The current order and the walking state.
  struct path_t {
    bool active = false;
    std::array<int32_t, 3> attack_pattern{};  // the weapon's or the enemy's, set by the refresh
    const actioninf_t* normal_attack = nullptr;
    point_t cell{INT_MIN, INT_MIN};  // the order's destination
    int32_t mode = 4;                // the order kind
    weak_ref_t<unit_t> target;
    const actioninf_t* pending_action = nullptr;  // started once the walk settles
    field::bound_ref_t path_shape;
    field::bound_ref_t path_shape2;
    bool replan = false;
    std::array<int32_t, 4> plan_key{INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    int32_t attack_flags = 0;  // of the attack order
    float move_speed = 1.0f;
    bool walking = false;
    point_t walk_key{INT_MIN, INT_MIN};  // the order cell of the last step lookup
    // Walk and slide points in grid units (cell x + 0.5 is the centre of cell x, y the row).
    D3DXVECTOR2 walk_next_centre{0, 0};
    D3DXVECTOR2 walk_position{0, 0};
    point_t walk_next{INT_MIN, INT_MIN};
    float step_correction = 1.0f;
    bool walk_relookup = false;
    int32_t walk_count = 0;  // +1 whenever a walk ends
    bool sliding = false;
    point_t slide_key_order{INT_MIN, INT_MIN};
    D3DXVECTOR2 slide_target{-FLT_MAX, 0};  // x -FLT_MAX: none
    point_t slide_key{INT_MIN, INT_MIN};
    point_t slide_destination{INT_MIN, INT_MIN};
    std::deque<point_t> walk_history3;
    std::deque<point_t> walk_history4;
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

  // One application of a status, running until its end on the status clock.
  struct status_application_t {
    float value0 = 0.0f;
    float value1 = 0.0f;
    float value2 = 1.0f;
    double end_time = 0.0;
  };
  struct status_entry_t {
    float value0 = 0.0f;
    float value1 = 0.0f;
    float value2 = 1.0f;
    double visual_timer = 0.0;
    bool active = false;
    std::deque<status_application_t> applications;  // in end-time order
  };
  using status_entries_t = std::array<status_entry_t, status_count>;
  struct paralysis_t {
    double elapsed = 0.0;
    double interval = 0.5;
    bool paralysed = false;
  };
  struct confusion_t {
    point_t cell{INT_MIN, INT_MIN};
    bool order_pending = false;
    path_t saved_order;
    std::vector<uint8_t> chance_deck;  // drawn from the back, refilled when empty
  };
  struct statuses_t {
    double clock = 0.0;
    double ring_timer = 0.0;
    bool undying = false;  // hit points do not fall below 1
    std::unique_ptr<status_entries_t> entries;
    std::unique_ptr<double> poison_clock;
    std::unique_ptr<paralysis_t> paralysis;
    std::unique_ptr<confusion_t> confusion;
  };

  struct bonus_t {
    float flat = 0.0f;
    float rate = 0.0f;
    bool present = false;
  };
  using bonus_table_t = std::array<bonus_t, status_count>;

  // The player's record: the character behind the unit and what its equipment gives.
  struct player_t {
    const playerinf_t* player_row = nullptr;
    std::array<double, 5> influences{};  // the guild hall's influences 1..5
    float critical_percent = 0.0f;
    int32_t oracle = 0;
    std::shared_ptr<usual::unit_t> owner;
    float attack = 0.0f;
    float weapon_attack = 0.0f;
    float critical_base = 0.0f;
    float gauge_rate = 0.0f;
    bonus_table_t bonus_table{};
    bool rebirth_spent = false;
    item_t weapon;
    item_t decoration;
  };

  struct enemy_t {
    const enemyinf_t* row = nullptr;
    int32_t fade_key = 0;
    double fade_time = 0.0;
  };

  unit_t(system_t* battle, int32_t side);
  ~unit_t() override;

  // Both on the btlUnit row that the caller looked up by styled race id: skin, footprint, shadow
  // and hit decks come from it.
  static std::shared_ptr<unit_t> construct_player(system_t* battle, const unitinf_t* info,
                                                  const std::shared_ptr<usual::unit_t>& record,
                                                  int32_t oracle);
  static std::shared_ptr<unit_t> construct_enemy(system_t* battle, const unitinf_t* info,
                                                 const raceinf_t* race, const enemyinf_t* enemy,
                                                 int32_t level, bool boss, bool variant2,
                                                 bool tally_variant);

  // Placement on the entry grid.
  void set_cell(point_t cell);
  void set_destination(point_t cell);
  void move_to_field(const std::shared_ptr<field::field_t>& field, point_t cell);
  void warp_to(point_t cell);

  // Orders and actions.
  bool order_move(point_t cell, int32_t kind);
  // True when the order was cleared instead (no target, or the unit itself); flags bit 0 forgets
  // the last plan of an order on the same target.
  bool order_attack(const std::shared_ptr<unit_t>& target, const actioninf_t* pending_action,
                    int32_t flags);
  void clear_order();
  void stop_walk();
  bool start_action(int32_t action, int32_t flag);
  void cancel_action(bool full_reset);
  point_t get_order_cell() const { return path.active ? path.cell : cell; }
  // The current order as a record; active when the order is and its target lives or its cell is
  // not the unit's.
  order_record_t snapshot_order() const;

  // Predicates; alive means at least 1 hit point.
  bool is_alive() const { return hp >= 1.0f; }
  bool is_hurt() const { return max_hp > hp; }
  bool can_act_basic() const { return is_alive() && skill.action == nullptr && !acting; }
  bool can_act() const;
  bool is_available() const;
  bool is_free() const;
  bool is_idle_alive() const;
  bool is_moving() const { return path.walking || path.sliding; }
  bool in_forced_move() const { return forced_move != nullptr; }
  bool is_resurrecting() const { return acting && action_kind == 1; }
  bool has_target() const { return !path.target.expired(); }
  bool is_special_enemy() const { return is_boss || is_variant2; }
  bool status_active(int32_t index) const {
    return status.entries && index >= 0 && index < status_count && (*status.entries)[index].active;
  }
  // The condition held for good by its status flag (the refresh flags a present defence, armor or
  // invincibility bonus, as the easy difficulty's armor) or for a while by its status entry; other
  // bonuses work unseen.
  bool has_status(int32_t index) const;
  bool is_paralysed() const;
  bool is_focused() const;
  bool is_damage_paused() const;
  bool is_invulnerable() const { return is_damage_paused() || is_status_immune(); }
  bool is_action_effective(const actioninf_t* action) const;
  // The first unit the action would hit now; empty when none stands in its reach.
  std::shared_ptr<unit_t> find_action_targets(const actioninf_t& action);
  // Alive, or its defeat sequence is pending or has begun and not reached its end mark.
  bool counts_as_living() const;
  bool is_special_race() const;
  int32_t race_id() const { return race ? race->race : 0; }

  // Accessors.
  std::shared_ptr<unit_t> get_target() const { return path.target.lock(); }
  // The order's target while it lives, for a look within one call (weak_ref_t::peek).
  unit_t* peek_target() const { return path.target.peek(); }
  std::shared_ptr<field::field_t> get_field() const { return field.lock(); }
  // Marker `index` (0 or 1) at grid position (x, y) in its list's marker set while the walk debug
  // draw is shown; hidden, the marker goes.
  void set_marker(int32_t index, float x, float y, D3DCOLOR colour);
  // Both markers out of the list's marker set.
  void remove_markers();
  point_t get_move_cell() const;
  const enemyinf_t* enemy_row() const { return enemy ? enemy->row : nullptr; }
  std::shared_ptr<usual::unit_t> lock_owner() const { return player ? player->owner : nullptr; }

  // Derived values, hit points and gauges, kept within their limits.
  void refresh_derived(bool initial);
  bool set_level(int32_t value);
  void set_hp(float value);
  void add_hp(float amount);
  void add_hp_direct(float amount);
  void kill();
  void set_gauge(int32_t value);
  void add_gauge(int32_t delta);
  void set_float_gauge(float value);
  void add_float_gauge(float delta);
  // The active status entry's value (strengthened by "food_up"), else the default; the equipment
  // bonus's flat value or rate, else the default. Read directly: the controllers ask in every step.
  float status_value(int32_t index, float fallback) const;
  float bonus_flat(int32_t index, float fallback) const;
  float bonus_rate(int32_t index, float fallback) const;

  // Status entries.
  bool add_status(int32_t index, float value0, float value1, float value2, double duration);
  void clear_status(int32_t index);
  bool is_status_immune() const;
  void reset_statuses();
  // The entries, all 37 made on first use.
  status_entries_t& status_entries() {
    if (!status.entries) status.entries = std::make_unique<status_entries_t>();
    return *status.entries;
  }

  // Runs the function with the unit after the delay on its clock.
  void add_timed_effect(std::function<effect_handle_t(unit_t&)> function, double delay);

  // Presentation.
  // The skin turned to the direction at once or smoothly; `clear_request` drops a requested turn.
  void set_facing(int32_t direction, bool immediate, bool clear_request = false);
  void update_field_presence();
  D3DXVECTOR3 get_overlay_position(float offset) const;
  // Where the skin stands on the field; the origin while the unit has no skin.
  D3DXVECTOR3 skin_position() const;
  // The row's model at the equipment slot in place of the previous row's; false for a sprite skin.
  bool attach_equipment_model(int32_t slot, const weaponinf_t& row, const weaponinf_t* previous);
  // Every model hung on a model skin taken off with its trails; a sprite skin is left alone.
  void remove_appended_models();
  // Whether the screen point (x, y) lies on the figure the skin draws.
  bool hit_test(const float* point);
  // The skin as its field draws it, kept alive with the skin; null while the unit has none.
  std::shared_ptr<const field::drawable_t> skin_drawable() const;
  bool play_voice(int32_t category, float volume, float pan = 0.0f);
  bool play_win_motion();
  int32_t add_fade_request(float opacity);
  bool set_fade_request(int32_t key, float opacity);
  void remove_fade_request(int32_t key);

  system_t* system;
  int32_t serial = 0;
  int32_t team = 0;
  bool is_party = false;
  bool is_boss = false;
  bool is_variant2 = false;  // the styled race's variant is 2 (a random encounter)
  const raceinf_t* race = nullptr;
  const unitinf_t* info = nullptr;
  std::unique_ptr<additional_t> additional;
  rate_decks_t* decks = nullptr;
  step_timer_t step;
  std::unique_ptr<manipulator_t> controller;
  units_t* list = nullptr;
  body_t body;
  bool on_active_field = false;
  std::weak_ptr<field::field_t> field;
  std::weak_ptr<field::enter_t> grid;
  point_t cell{INT_MIN, INT_MIN};
  int32_t facing = -1;
  int32_t facing_req = -1;
  bool facing_req_now = false;
  bool dying = false;
  bool death_pending = false;
  bool death_motion_started = false;
  bool death_finished = false;
  int32_t death_hold = 0;
  double death_time = NAN;
  int32_t death_fade_key = 0;
  bool stagger_pending = false;
  double stagger_time = 0.0;
  bool acting = false;
  int32_t action_kind = 0;  // 0 a hit reaction, 1 a resurrection
  bool reaction_motion_played = false;
  bool reaction_motion_found = false;
  double reaction_time_left = 0.0;
  double reaction_elapsed = 0.0;
  float reaction_speed = 0.0f;
  std::function<void()> reaction_done;
  bool knocked = false;
  bool knocked_airborne = false;
  int32_t knock_arc = 0;
  double knock_elapsed = 0.0;
  D3DXVECTOR3 knock_position{0, 0, 0};
  D3DXVECTOR3 knock_start{0, 0, 0};
  D3DXVECTOR3 knock_mid{0, 0, 0};
  D3DXVECTOR3 knock_end{0, 0, 0};
  double knock_rise_time = 0.0;
  double knock_fall_time = 0.0;
  double knock_fall_time2 = 0.0;
  float knock_half1 = 0.0f;
  float knock_half2 = 0.0f;
  float knock_coef1 = 0.0f;
  float knock_coef2 = 0.0f;
  float knock_peak1 = 0.0f;
  float knock_peak2 = 0.0f;
  double knock_slide_time = 0.0;
  double knock_slide_clock = 0.0;
  skill_state_t skill;
  std::deque<queued_action_t> queued_actions;
  std::map<double, voice_t> voice_queue;
  double voice_clock = 0.0;
  path_t path;
  bool victory_pose = false;
  // Seconds since the last action ended; -DBL_MAX while one runs.
  double time_since_action = 0.0;
  std::weak_ptr<chomor_t> guard;  // the last-attack record guarding the unit
  std::map<int32_t, double> voice_cooldowns;
  std::unique_ptr<forced_move_t> forced_move;
  std::unique_ptr<double> extra_timer;
  int32_t level = 1;
  float hp = 0.0f;
  float max_hp = 0.0f;
  int32_t gauge = 0;
  int32_t gauge_max = 0;
  float fgauge = 0.0f;
  float fgauge_max = 0.0f;
  float power = 0.0f;
  float crit_resist = 0.0f;
  float crit_base = 0.0f;
  bool hp_shown = false;
  bool hp_dirty = false;  // its defeat gives no reward
  float ratio_a = 1.0f;
  float ratio_b = 1.0f;
  int32_t step_mark = 0;
  int32_t step_count = 0;
  bool tally_variant = false;  // part of the key its defeat is tallied under
  std::unique_ptr<player_t> player;
  std::unique_ptr<enemy_t> enemy;
  statuses_t status;
  bonus_t* bonuses;  // the player record's table, or the shared table of zeros
  bool has_bonuses = false;
  std::unique_ptr<std::array<uint8_t, status_count>> status_visual_flags;
  double auto_heal_timer = 0.0;
  std::array<int32_t, 2> markers{};  // walk debug markers: 1 the walk position, 0 the slide end
  battle_record_t battle;

  // The bonus table of every unit without a player record: all zero, never written.
  static bonus_t* zero_bonuses();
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
