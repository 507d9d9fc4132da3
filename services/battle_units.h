// What the battle system and the game modes call of the battle units: making units, placing them on
// the entry grid, their orders, predicates, hit points and gauges, presentation, the per-step update
// of a unit list, and the unit caches.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_math.h"

namespace orvane {
struct actioninf_t;
struct availinf_t;
struct point_t;
struct raceinf_t;
struct enemyinf_t;
struct weaponinf_t;
namespace usual {
class unit_t;
}
namespace field {
class drawable_t;
class field_t;
}  // namespace field
namespace battle {
class system_t;
class unit_t;
class units_t;
struct unitinf_t;
}  // namespace battle
}  // namespace orvane

struct battle_units_services {
  using unit_t = orvane::battle::unit_t;
  using point_t = orvane::point_t;

  // Construction on the btlUnit row the caller looked up by styled race id; both raise the global
  // creation counter. The player's unit stands on side 1, an enemy or treasure box on side 2; an
  // enemy's tally flag is part of the key its defeat is tallied under.
  std::shared_ptr<unit_t> (*make_player_unit)(orvane::battle::system_t* battle,
                                              const orvane::battle::unitinf_t* info,
                                              const std::shared_ptr<orvane::usual::unit_t>& record,
                                              int32_t oracle);
  std::shared_ptr<unit_t> (*make_enemy_unit)(orvane::battle::system_t* battle,
                                             const orvane::battle::unitinf_t* info,
                                             const orvane::raceinf_t* race,
                                             const orvane::enemyinf_t* enemy, int32_t level,
                                             bool boss, bool variant2, bool tally_variant);

  // The entry grid: layer 0 at the unit's cell, layer 1 at its destination (INT_MIN x: none), a
  // move to another field's grid, a warp, and leaving both layers (the unit's destruction).
  void (*set_cell)(unit_t& unit, const point_t& cell);
  void (*set_destination)(unit_t& unit, const point_t& cell);
  void (*move_to_field)(unit_t& unit, const std::shared_ptr<orvane::field::field_t>& field,
                        const point_t& cell);
  void (*warp_to)(unit_t& unit, const point_t& cell);
  void (*leave_grid)(unit_t& unit);

  // Orders: kinds 0 follow, 1 click, 2 direction walk, 4 controller walk, 5 stop then act, 7 walk
  // to a link or stop.
  bool (*order_move)(unit_t& unit, const point_t& cell, int32_t kind);
  bool (*order_attack)(unit_t& unit, const std::shared_ptr<unit_t>& target,
                       const orvane::actioninf_t* pending_action, int32_t flags);
  void (*clear_order)(unit_t& unit);
  void (*stop_walk)(unit_t& unit);
  bool (*start_action)(unit_t& unit, int32_t action, int32_t flag);
  void (*cancel_action)(unit_t& unit, bool full_reset);

  // With the heal bit the unit must be hurt; a status bit counts when the unit lacks that status;
  // an action with neither is always effective.
  bool (*is_action_effective)(const orvane::actioninf_t* action, const unit_t& unit);
  // The first unit the action would hit now from where the unit stands; empty when none.
  std::shared_ptr<unit_t> (*find_action_targets)(unit_t& unit, const orvane::actioninf_t& action);

  // What an action brings when it is used: the voice category its user speaks (0 none), the sound
  // played when that voice does not ("*" the default sound, empty none), and the seconds before it
  // may be used again.
  int32_t (*action_voice_category)(const orvane::actioninf_t* action);
  std::string (*action_sound_name)(const orvane::actioninf_t* action);
  float (*action_cooldown)(const orvane::actioninf_t* action);

  // Derived values (at construction with `initial`, else keeping the share of hit points), the
  // level, hit points and gauges within their limits.
  void (*refresh_derived)(unit_t& unit, bool initial);
  bool (*set_level)(unit_t& unit, int32_t level);
  void (*set_hp)(unit_t& unit, float hp);
  void (*add_hp)(unit_t& unit, float amount);
  void (*add_hp_direct)(unit_t& unit, float amount);
  void (*kill)(unit_t& unit);
  void (*set_gauge)(unit_t& unit, int32_t value);
  void (*add_gauge)(unit_t& unit, int32_t delta);
  void (*set_float_gauge)(unit_t& unit, float value);
  void (*add_float_gauge)(unit_t& unit, float delta);
  // Status entries 1..36: applied (false when the unit is immune to an ailment), cleared, all
  // freed.
  bool (*add_status)(unit_t& unit, int32_t index, float value0, float value1, float value2,
                     double duration);
  void (*clear_status)(unit_t& unit, int32_t index);
  void (*reset_statuses)(unit_t& unit);
  // An item of these avails used on the unit (a defeated one only when forced); whether any
  // applied.
  bool (*use_item)(unit_t& unit, const std::vector<const orvane::availinf_t*>& avails, bool force);

  // Presentation: the facing (shown at once or turned to), the point above the unit for markers,
  // voices by category, the victory pose, fade requests by key.
  void (*set_facing)(unit_t& unit, int32_t facing, bool immediate, bool clear_request);
  // Shows the unit while it stands on the battle's current field, hides it otherwise.
  void (*update_field_presence)(unit_t& unit);
  D3DXVECTOR3 (*overlay_position)(const unit_t& unit, float offset);
  // Whether the screen point (x, y) lies on the unit's drawn figure.
  bool (*hit_test)(unit_t& unit, const float* point);
  bool (*play_voice)(unit_t& unit, int32_t category, float volume, float pan);
  bool (*play_win_motion)(unit_t& unit);
  int32_t (*add_fade_request)(unit_t& unit, float opacity);
  // False for an unknown key.
  bool (*set_fade_request)(unit_t& unit, int32_t key, float opacity);
  void (*remove_fade_request)(unit_t& unit, int32_t key);

  // The row's model hung at the equipment slot's point in place of the previous row's; false when
  // the skin shows no equipment. Throws when the skin table names no point for the slot.
  bool (*attach_equipment_model)(unit_t& unit, int32_t slot, const orvane::weaponinf_t& row,
                                 const orvane::weaponinf_t* previous);
  // Every model hung on a model skin taken off with its trails.
  void (*remove_appended_models)(unit_t& unit);

  // The unit's skin as its field draws it; null while units have no skins.
  orvane::field::drawable_t* (*skin_drawable)(const unit_t& unit);

  // Advances every unit of a list by the frame's step.
  void (*update_units)(orvane::battle::units_t& units, double step);

  // Plays a named sample once through the unit voice player (kind 0 a cue); false when nothing
  // played.
  bool (*play_voice_sample)(const char* name, int32_t kind, float volume, float pan);
  // Forgets the decoded unit voices (playing ones keep their own copies); run when a game mode is
  // destroyed.
  void (*reset_unit_voices)();
  // Empty the units' shared map, the skins' shared map and the sprite- and model-skin caches.
  void (*clear_unit_cache)();
  void (*clear_skin_caches)();
};

// The one table; the game modes' voice reset does nothing until the units install their bodies.
battle_units_services& BattleUnitsServices();
