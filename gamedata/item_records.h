// The rows of the item, recipe, icon, weapon, decoration, extra-item and fixture tables as the
// memory images their files hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gamedata/item_id.h"
#include "gamedata/key_less.h"
#include "gamedata/record_layout.h"
#include "services/game_database.h"

namespace orvane {

struct availinf_t;

#pragma pack(push, 4)

struct iteminf_t {
  item_id id;
  int32_t sort_number;
  int32_t flags;  // 2: not for sale; 4: not offered by the fixture selector
  char name[32];
  char name2[32];
  int16_t kind;
  uint16_t subtype;
  int32_t grade;
  int32_t buy_price;
  int32_t sell_price;
  int32_t yield;              // pieces one synthesis makes
  item_count_t materials[4];  // an empty entry names no material
  char description[256];

  // The most of the item the player may hold: 9999 for plain materials, else 999.
  int32_t max_count() const;
  // 0 for a weapon slot, 1 for a decoration slot, -1 for no equipment.
  int32_t equip_side() const;

  using _less_item = key_less<&iteminf_t::id, item_order>;
};

// The grade held to the stars a panel can show, prices and counts to what the player may hold, as
// the table is read (item_row_rules.cpp).
void hold_row(iteminf_t& row, const char* file);

// A recipe book; the rows with a sort number also give an item row, and every row an icon row.
struct recipeinf_t {
  item_id id;
  int32_t sort_number;  // 0: the book makes no item row
  int32_t flags;
  char name[32];
  char name2[32];
  int32_t grade;
  int32_t buy_price;
  int32_t sell_price;
  item_id taught[8];  // a zero 16-bit id is an empty entry
  char icon[32];
  char description[256];

  using _less_item = key_less<&recipeinf_t::id, item_order>;
};

struct itemiconinf_t {
  item_id id;
  char icon[32];

  using _less_item = key_less<&itemiconinf_t::id, item_order>;
};

// Several rows may share an item id with different races; the order leaves the race out.
struct weaponinf_t {
  item_id id;
  int32_t value4;
  int32_t race;  // 10 or 20 for one player character, -1 for both
  float attack;
  float gauge_factor;  // times `charge`: the float gauge gained per hit
  float critical;
  float charge;
  float value28;
  int32_t actions[3];  // the attack pattern; the first is the normal attack
  int32_t value44[3];
  int32_t effect_set;  // the weapon's abilities
  // Set: the float gauge holds three times as much (the first) or twice as much (the second).
  int32_t gauge_flags[2];
  // Per equipment slot 0..3: yaw, pitch and roll of the model, then a mirror flag (not 0: mirrored
  // in x).
  float slot_poses[16];
  uint8_t data132[72];
  int32_t value204;
  char model_name[32];
  char texture_name[32];
  int32_t value272;
  char text276[32];
  char text308[32];
  uint64_t value340[4];

  using _less_item = key_less<&weaponinf_t::id, item_order>;
};

struct decorinf_t {
  item_id id;
  int32_t value4;
  int32_t effect_set;  // the decoration's abilities

  // The leaf abilities of the effect set, as a rare decoration's for style 1.
  std::vector<const availinf_t*> avails(int8_t style) const;

  using _less_item = key_less<&decorinf_t::id, item_order>;
};

// Furniture placed in the guild hall.
struct fixtureinf_t {
  item_id id;
  int32_t placement;  // the kind: 1 furniture, 2 wall fixture, 3 floor decoration, 4 floor tile
  uint32_t flags;     // 0x01 indoors, 0x02 outdoors, 0x04 takes children, 0x08 stands on one, ...
  int32_t width;      // cells across the front
  int32_t depth;      // cells from front to back
  float height;       // world units
  int32_t event;      // the event number of the fixture's actions

  using _less_item = key_less<&fixtureinf_t::id, item_order>;
};

#pragma pack(pop)

// The extra-item row (`itemexinf_t`, the effects of a usable item): its item id and effect set.
inline item_id extra_item_id(const itemexinf_t& row) { return item_id::from_bits(row.id); }
inline item_id item_id_of(const itemexinf_t& row) { return extra_item_id(row); }
inline int32_t extra_effect_set(const itemexinf_t& row) { return row.effect_set; }
using itemexinf_less = key_less<&extra_item_id, item_order>;

inline constexpr field_layout_t kItemLayout[] = {
    ORVANE_FIELD(iteminf_t, id),          ORVANE_FIELD(iteminf_t, sort_number),
    ORVANE_FIELD(iteminf_t, flags),       ORVANE_FIELD(iteminf_t, name),
    ORVANE_FIELD(iteminf_t, name2),       ORVANE_FIELD(iteminf_t, kind),
    ORVANE_FIELD(iteminf_t, subtype),     ORVANE_FIELD(iteminf_t, grade),
    ORVANE_FIELD(iteminf_t, buy_price),   ORVANE_FIELD(iteminf_t, sell_price),
    ORVANE_FIELD(iteminf_t, yield),       ORVANE_FIELD(iteminf_t, materials),
    ORVANE_FIELD(iteminf_t, description),
};
static_assert(sizeof(iteminf_t) == 384 && is_tight_layout(kItemLayout, 384));

inline constexpr field_layout_t kRecipeLayout[] = {
    ORVANE_FIELD(recipeinf_t, id),          ORVANE_FIELD(recipeinf_t, sort_number),
    ORVANE_FIELD(recipeinf_t, flags),       ORVANE_FIELD(recipeinf_t, name),
    ORVANE_FIELD(recipeinf_t, name2),       ORVANE_FIELD(recipeinf_t, grade),
    ORVANE_FIELD(recipeinf_t, buy_price),   ORVANE_FIELD(recipeinf_t, sell_price),
    ORVANE_FIELD(recipeinf_t, taught),      ORVANE_FIELD(recipeinf_t, icon),
    ORVANE_FIELD(recipeinf_t, description),
};
static_assert(sizeof(recipeinf_t) == 408 && is_tight_layout(kRecipeLayout, 408));

inline constexpr field_layout_t kItemIconLayout[] = {
    ORVANE_FIELD(itemiconinf_t, id),
    ORVANE_FIELD(itemiconinf_t, icon),
};
static_assert(sizeof(itemiconinf_t) == 36 && is_tight_layout(kItemIconLayout, 36));

inline constexpr field_layout_t kWeaponLayout[] = {
    ORVANE_FIELD(weaponinf_t, id),           ORVANE_FIELD(weaponinf_t, value4),
    ORVANE_FIELD(weaponinf_t, race),         ORVANE_FIELD(weaponinf_t, attack),
    ORVANE_FIELD(weaponinf_t, gauge_factor), ORVANE_FIELD(weaponinf_t, critical),
    ORVANE_FIELD(weaponinf_t, charge),       ORVANE_FIELD(weaponinf_t, value28),
    ORVANE_FIELD(weaponinf_t, actions),      ORVANE_FIELD(weaponinf_t, value44),
    ORVANE_FIELD(weaponinf_t, effect_set),   ORVANE_FIELD(weaponinf_t, gauge_flags),
    ORVANE_FIELD(weaponinf_t, slot_poses),   ORVANE_FIELD(weaponinf_t, data132),
    ORVANE_FIELD(weaponinf_t, value204),     ORVANE_FIELD(weaponinf_t, model_name),
    ORVANE_FIELD(weaponinf_t, texture_name), ORVANE_FIELD(weaponinf_t, value272),
    ORVANE_FIELD(weaponinf_t, text276),      ORVANE_FIELD(weaponinf_t, text308),
    ORVANE_FIELD(weaponinf_t, value340),
};
static_assert(sizeof(weaponinf_t) == 372 && is_tight_layout(kWeaponLayout, 372));
static_assert(offsetof(weaponinf_t, gauge_flags) == 60 && offsetof(weaponinf_t, model_name) == 208);

inline constexpr field_layout_t kDecorLayout[] = {
    ORVANE_FIELD(decorinf_t, id),
    ORVANE_FIELD(decorinf_t, value4),
    ORVANE_FIELD(decorinf_t, effect_set),
};
static_assert(sizeof(decorinf_t) == 12 && is_tight_layout(kDecorLayout, 12));

// The extra item's words, its id read as an item id.
inline constexpr field_layout_t kItemExLayout[] = {
    {"id", 0, field_type::item, 4},          ORVANE_FIELD(itemexinf_t, order_number),
    ORVANE_FIELD(itemexinf_t, count_limit),  ORVANE_FIELD(itemexinf_t, battle_usable),
    ORVANE_FIELD(itemexinf_t, stock_values), ORVANE_FIELD(itemexinf_t, data32),
    ORVANE_FIELD(itemexinf_t, effect_set),
};
static_assert(sizeof(itemexinf_t) == 60 && is_tight_layout(kItemExLayout, 60));
static_assert(offsetof(itemexinf_t, order_number) == 4 && offsetof(itemexinf_t, count_limit) == 8 &&
              offsetof(itemexinf_t, battle_usable) == 12 &&
              offsetof(itemexinf_t, stock_values) == 16 && offsetof(itemexinf_t, effect_set) == 56);

inline constexpr field_layout_t kFixtureLayout[] = {
    ORVANE_FIELD(fixtureinf_t, id),    ORVANE_FIELD(fixtureinf_t, placement),
    ORVANE_FIELD(fixtureinf_t, flags), ORVANE_FIELD(fixtureinf_t, width),
    ORVANE_FIELD(fixtureinf_t, depth), ORVANE_FIELD(fixtureinf_t, height),
    ORVANE_FIELD(fixtureinf_t, event),
};
static_assert(sizeof(fixtureinf_t) == 28 && is_tight_layout(kFixtureLayout, 28));
static_assert(offsetof(fixtureinf_t, width) == 12 && offsetof(fixtureinf_t, height) == 20 &&
              offsetof(fixtureinf_t, event) == 24);

// The numbers of each row held to what the game can use, as its table is read (row_holds.cpp).
void hold_row(recipeinf_t& row, const char* file);
void hold_row(itemiconinf_t& row, const char* file);
void hold_row(weaponinf_t& row, const char* file);
void hold_row(decorinf_t& row, const char* file);
void hold_row(itemexinf_t& row, const char* file);
void hold_row(fixtureinf_t& row, const char* file);

}  // namespace orvane
