// The rows of the race, player, enemy, unit and drop tables as the memory images their files
// hold; the bytes the battle reads stay where they are, unnamed until the battle names them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gamedata/drop_items.h"
#include "gamedata/item_id.h"
#include "gamedata/key_less.h"
#include "gamedata/record_layout.h"

namespace orvane {

#pragma pack(push, 4)

struct raceinf_t {
  int32_t race;
  char name[16];
  int32_t size_class;   // one number with the unit row's bound
  float walking_speed;  // cells per second
  uint8_t battle_data28[8];
  // HP growth: hp(1) = A, hp(L) = RoundHalfAway(L x C + B x A + hp(L - 1) + D).
  float hp_a, hp_b, hp_c, hp_d;
  // Power growth: power(1) = E, power(L) = RoundHalfAway((G x E + power(L - 1) x F + H) / p) x p,
  // p = 10 to the power -`power_digits` (the number of decimals kept).
  float power_e, power_f, power_g, power_h;
  int32_t power_digits;
  // The experience curve: v(L) = exp_cap from level 99 on, below it v(L + 1) x exp_step_factor +
  // exp_step_offset; a defeat is worth exp_base x v x exp_scale + (exp_base + v).
  float exp_cap, exp_step_factor, exp_step_offset, exp_base, exp_scale;
  uint8_t battle_data92[4];

  using _less_race = key_less<&raceinf_t::race>;
};

struct playerinf_t {
  uint32_t race;  // styled: race | 0x3000000 is the PlusMode row
  float exp_start;
  float exp_growth;
  float exp_offset;
  item_id first_item;
  item_id second_item;
  uint8_t battle_data24[4];
  int32_t tab_images[2];  // image ids: the character's two pictures over the status menu's tabs
  int32_t portrait;       // an image id
  uint8_t battle_data40[12];

  using _less_race = key_less<&playerinf_t::race>;
};

struct enemyinf_t {
  static constexpr uint32_t kDropEstimateFlags = 1u << 6 | 1u << 9;

  uint32_t race;
  uint32_t flags;  // bit 2 position by action shapes; bit 6 self-aimed actions ignore distance
  uint8_t battle_data8[36];
  int32_t controller_kind;  // 1 a spawner, else the enemy controller
  float interval;           // seconds between actions; 1 when not above 0
  // In cells; the summons read the same float as their limit (0 none) and the drop estimate as its
  // factor (used when above 0).
  float sight_range;
  float alert_range;  // cells
  int32_t default_action;
  // Four weighted actions: `action` and `weight` the first.
  int32_t action;
  float weight;
  int32_t action2;
  float weight2;
  int32_t action3;
  float weight3;
  int32_t action4;
  float weight4;

  // Summons count against `summon_limit()` while the switch is on (the controller kind's bytes).
  bool summon_limit_on() const { return controller_kind == 1; }
  float summon_limit() const { return sight_range; }
  float drop_estimate_factor() const { return sight_range; }

  using _less_race = key_less<&enemyinf_t::race>;
};

namespace battle {
struct unitinf_t {
  uint32_t race;
  int32_t voice_group;  // 0: none
  float scale;          // the skin's base scale and the half size of the ground shadow
  float height;         // of the figure, in world units
  uint8_t unit_data16[4];
  int32_t bound;      // the id of the unit's bound shape (its size class)
  int32_t skin_type;  // 0 a sprite, 1 a model
  char skin_name[32];

  using _less_race = key_less<&unitinf_t::race>;
};
}  // namespace battle

struct dropinf_t {
  uint32_t race;     // the low 16 bits of an enemy's race
  item_id items[6];  // a zero 16-bit id is an empty entry
  float rates[6];    // percent; not above 0: not dropped
  float smallest;    // number of drops
  float largest;

  using _less_race = key_less<&dropinf_t::race>;

  // The row after its race key.
  drop_items_t drops() const;
  // Adds to each taking part item the middle of the roll range times its percent and the factor.
  static void accumulate_expected(expected_drops_t& expected, float factor,
                                  const drop_items_t& drops);
};

#pragma pack(pop)

inline constexpr field_layout_t kRaceLayout[] = {
    ORVANE_FIELD(raceinf_t, race),
    ORVANE_FIELD(raceinf_t, name),
    ORVANE_FIELD(raceinf_t, size_class),
    ORVANE_FIELD(raceinf_t, walking_speed),
    ORVANE_FIELD(raceinf_t, battle_data28),
    ORVANE_FIELD(raceinf_t, hp_a),
    ORVANE_FIELD(raceinf_t, hp_b),
    ORVANE_FIELD(raceinf_t, hp_c),
    ORVANE_FIELD(raceinf_t, hp_d),
    ORVANE_FIELD(raceinf_t, power_e),
    ORVANE_FIELD(raceinf_t, power_f),
    ORVANE_FIELD(raceinf_t, power_g),
    ORVANE_FIELD(raceinf_t, power_h),
    ORVANE_FIELD(raceinf_t, power_digits),
    ORVANE_FIELD(raceinf_t, exp_cap),
    ORVANE_FIELD(raceinf_t, exp_step_factor),
    ORVANE_FIELD(raceinf_t, exp_step_offset),
    ORVANE_FIELD(raceinf_t, exp_base),
    ORVANE_FIELD(raceinf_t, exp_scale),
    ORVANE_FIELD(raceinf_t, battle_data92),
};
static_assert(sizeof(raceinf_t) == 96 && is_tight_layout(kRaceLayout, 96));
static_assert(offsetof(raceinf_t, exp_cap) == 72 && offsetof(raceinf_t, exp_scale) == 88);

inline constexpr field_layout_t kPlayerLayout[] = {
    ORVANE_FIELD(playerinf_t, race),          ORVANE_FIELD(playerinf_t, exp_start),
    ORVANE_FIELD(playerinf_t, exp_growth),    ORVANE_FIELD(playerinf_t, exp_offset),
    ORVANE_FIELD(playerinf_t, first_item),    ORVANE_FIELD(playerinf_t, second_item),
    ORVANE_FIELD(playerinf_t, battle_data24), ORVANE_FIELD(playerinf_t, tab_images),
    ORVANE_FIELD(playerinf_t, portrait),      ORVANE_FIELD(playerinf_t, battle_data40),
};
static_assert(sizeof(playerinf_t) == 52 && is_tight_layout(kPlayerLayout, 52));
static_assert(offsetof(playerinf_t, tab_images) == 28 && offsetof(playerinf_t, portrait) == 36);

inline constexpr field_layout_t kEnemyLayout[] = {
    ORVANE_FIELD(enemyinf_t, race),         ORVANE_FIELD(enemyinf_t, flags),
    ORVANE_FIELD(enemyinf_t, battle_data8), ORVANE_FIELD(enemyinf_t, controller_kind),
    ORVANE_FIELD(enemyinf_t, interval),     ORVANE_FIELD(enemyinf_t, sight_range),
    ORVANE_FIELD(enemyinf_t, alert_range),  ORVANE_FIELD(enemyinf_t, default_action),
    ORVANE_FIELD(enemyinf_t, action),       ORVANE_FIELD(enemyinf_t, weight),
    ORVANE_FIELD(enemyinf_t, action2),      ORVANE_FIELD(enemyinf_t, weight2),
    ORVANE_FIELD(enemyinf_t, action3),      ORVANE_FIELD(enemyinf_t, weight3),
    ORVANE_FIELD(enemyinf_t, action4),      ORVANE_FIELD(enemyinf_t, weight4),
};
static_assert(sizeof(enemyinf_t) == 96 && is_tight_layout(kEnemyLayout, 96));
static_assert(offsetof(enemyinf_t, controller_kind) == 44 && offsetof(enemyinf_t, interval) == 48 &&
              offsetof(enemyinf_t, alert_range) == 56 &&
              offsetof(enemyinf_t, default_action) == 60 && offsetof(enemyinf_t, action) == 64 &&
              offsetof(enemyinf_t, weight4) == 92);

inline constexpr field_layout_t kUnitLayout[] = {
    ORVANE_FIELD(battle::unitinf_t, race),        ORVANE_FIELD(battle::unitinf_t, voice_group),
    ORVANE_FIELD(battle::unitinf_t, scale),       ORVANE_FIELD(battle::unitinf_t, height),
    ORVANE_FIELD(battle::unitinf_t, unit_data16), ORVANE_FIELD(battle::unitinf_t, bound),
    ORVANE_FIELD(battle::unitinf_t, skin_type),   ORVANE_FIELD(battle::unitinf_t, skin_name),
};
static_assert(sizeof(battle::unitinf_t) == 60 && is_tight_layout(kUnitLayout, 60));
static_assert(offsetof(battle::unitinf_t, height) == 12 &&
              offsetof(battle::unitinf_t, bound) == 20 &&
              offsetof(battle::unitinf_t, skin_name) == 28);

inline constexpr field_layout_t kDropLayout[] = {
    ORVANE_FIELD(dropinf_t, race),    ORVANE_FIELD(dropinf_t, items),
    ORVANE_FIELD(dropinf_t, rates),   ORVANE_FIELD(dropinf_t, smallest),
    ORVANE_FIELD(dropinf_t, largest),
};
static_assert(sizeof(dropinf_t) == 60 && is_tight_layout(kDropLayout, 60));
static_assert(offsetof(dropinf_t, items) == 4 && offsetof(dropinf_t, largest) == 56);

// The numbers of each row held to what the game can use, as its table is read (row_holds.cpp).
void hold_row(raceinf_t& row, const char* file);
void hold_row(playerinf_t& row, const char* file);
void hold_row(enemyinf_t& row, const char* file);
void hold_row(dropinf_t& row, const char* file);
namespace battle {
void hold_row(unitinf_t& row, const char* file);
}  // namespace battle

}  // namespace orvane
