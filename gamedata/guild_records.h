// The records of the guild hall's own lists, as their files hold them; the fixture and item lists
// share the records of the item tables.
#pragma once

#include <cstdint>

#include "gamedata/item_id.h"
#include "gamedata/record_layout.h"

namespace orvane {

#pragma pack(push, 4)

// A thing the guild hall can show: furniture, sprites, models, event markers, the camera.
struct gldobjectinf_t {
  uint32_t id;
  uint32_t flags;  // bit 0 becomes a model's render flag
  uint32_t kind;   // 1 event, 2 sprite, 3 model, 6 camera
  char file[64];
  char animation[32];  // started when the object is made; empty for none
  int32_t directions;
  float size;
  float shadow_radius;
  float lift;
  float height;
};

// A map of the guild: the second map it links to and the fixture that builds it.
struct gldmapinf_t {
  uint32_t id;
  uint32_t second_map;  // 0 for none
  item_id fixture;
  uint8_t reserved[64];
  char definition[64];
};

// The cells in front of a door or building: four (dx, dy) pairs, -1 for an unused one.
struct gldareachangeinf_t {
  item_id fixture;
  int32_t cells[8];
};

// An effect of placed furniture: its emitter and where it stands on the object.
struct gldeffectinf_t {
  item_id item;
  char emitter[32];
  float offset[3];
  float size;
};

// What the alchemy pot makes of an item: rates in percent and one influence.
struct alchemyinf_t {
  item_id item;
  double success_rate;
  double rare_rate;
  int32_t influence_kind;  // 0 none, 1 to 5
  double influence;
};

// What a plant yields: a roll between two bounds and the candidates, ending at the first 0.
struct gldharvestinf_t {
  item_id item;
  int32_t bounds[2];
  item_id candidates[20];
};

// A name the map definitions may write in place of a number.
struct glddefineinf_t {
  int32_t value;
  char name[32];
};

#pragma pack(pop)

inline constexpr field_layout_t kGuildObjectLayout[] = {
    ORVANE_FIELD(gldobjectinf_t, id),        ORVANE_FIELD(gldobjectinf_t, flags),
    ORVANE_FIELD(gldobjectinf_t, kind),      ORVANE_FIELD(gldobjectinf_t, file),
    ORVANE_FIELD(gldobjectinf_t, animation), ORVANE_FIELD(gldobjectinf_t, directions),
    ORVANE_FIELD(gldobjectinf_t, size),      ORVANE_FIELD(gldobjectinf_t, shadow_radius),
    ORVANE_FIELD(gldobjectinf_t, lift),      ORVANE_FIELD(gldobjectinf_t, height),
};
static_assert(sizeof(gldobjectinf_t) == 128 && is_tight_layout(kGuildObjectLayout, 128));

inline constexpr field_layout_t kGuildMapLayout[] = {
    ORVANE_FIELD(gldmapinf_t, id),         ORVANE_FIELD(gldmapinf_t, second_map),
    ORVANE_FIELD(gldmapinf_t, fixture),    ORVANE_FIELD(gldmapinf_t, reserved),
    ORVANE_FIELD(gldmapinf_t, definition),
};
static_assert(sizeof(gldmapinf_t) == 140 && is_tight_layout(kGuildMapLayout, 140));

inline constexpr field_layout_t kAreaChangeLayout[] = {
    ORVANE_FIELD(gldareachangeinf_t, fixture),
    ORVANE_FIELD(gldareachangeinf_t, cells),
};
static_assert(sizeof(gldareachangeinf_t) == 36 && is_tight_layout(kAreaChangeLayout, 36));

inline constexpr field_layout_t kGuildEffectLayout[] = {
    ORVANE_FIELD(gldeffectinf_t, item),
    ORVANE_FIELD(gldeffectinf_t, emitter),
    ORVANE_FIELD(gldeffectinf_t, offset),
    ORVANE_FIELD(gldeffectinf_t, size),
};
static_assert(sizeof(gldeffectinf_t) == 52 && is_tight_layout(kGuildEffectLayout, 52));

inline constexpr field_layout_t kAlchemyLayout[] = {
    ORVANE_FIELD(alchemyinf_t, item),      ORVANE_FIELD(alchemyinf_t, success_rate),
    ORVANE_FIELD(alchemyinf_t, rare_rate), ORVANE_FIELD(alchemyinf_t, influence_kind),
    ORVANE_FIELD(alchemyinf_t, influence),
};
static_assert(sizeof(alchemyinf_t) == 32 && is_tight_layout(kAlchemyLayout, 32));

inline constexpr field_layout_t kHarvestLayout[] = {
    ORVANE_FIELD(gldharvestinf_t, item),
    ORVANE_FIELD(gldharvestinf_t, bounds),
    ORVANE_FIELD(gldharvestinf_t, candidates),
};
static_assert(sizeof(gldharvestinf_t) == 92 && is_tight_layout(kHarvestLayout, 92));

inline constexpr field_layout_t kGuildDefineLayout[] = {
    ORVANE_FIELD(glddefineinf_t, value),
    ORVANE_FIELD(glddefineinf_t, name),
};
static_assert(sizeof(glddefineinf_t) == 36 && is_tight_layout(kGuildDefineLayout, 36));

// The numbers of each row held to what the guild hall can use, as its list is read
// (guild_row_holds.cpp).
void hold_row(gldobjectinf_t& row, const char* file);
void hold_row(gldmapinf_t& row, const char* file);
void hold_row(gldareachangeinf_t& row, const char* file);
void hold_row(gldeffectinf_t& row, const char* file);
void hold_row(alchemyinf_t& row, const char* file);
void hold_row(gldharvestinf_t& row, const char* file);

}  // namespace orvane
