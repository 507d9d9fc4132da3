// The rows of the item, recipe and icon tables as the memory images their files hold.
#pragma once

#include <cstdint>

#include "gamedata/item_id.h"
#include "gamedata/key_less.h"
#include "gamedata/record_layout.h"

namespace orvane {

#pragma pack(push, 4)

struct iteminf_t {
  item_id id;
  int32_t sort_number;
  int32_t value8;
  char name[32];
  char name2[32];
  int16_t kind;
  uint16_t subtype;
  int32_t grade;
  int32_t value84;
  int32_t price;
  int32_t value92;
  item_count_t materials[4];
  char description[256];

  using _less_item = key_less<&iteminf_t::id, item_order>;
};

// A recipe book; the rows with a sort number also give an item row, and every row an icon row.
struct recipeinf_t {
  item_id id;
  int32_t sort_number;  // 0: the book makes no item row
  int32_t value8;
  char name[32];
  char name2[32];
  int32_t grade;
  int32_t value84;
  int32_t price;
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

#pragma pack(pop)

inline constexpr field_layout_t kItemLayout[] = {
    ORVANE_FIELD(iteminf_t, id),          ORVANE_FIELD(iteminf_t, sort_number),
    ORVANE_FIELD(iteminf_t, value8),      ORVANE_FIELD(iteminf_t, name),
    ORVANE_FIELD(iteminf_t, name2),       ORVANE_FIELD(iteminf_t, kind),
    ORVANE_FIELD(iteminf_t, subtype),     ORVANE_FIELD(iteminf_t, grade),
    ORVANE_FIELD(iteminf_t, value84),     ORVANE_FIELD(iteminf_t, price),
    ORVANE_FIELD(iteminf_t, value92),     ORVANE_FIELD(iteminf_t, materials),
    ORVANE_FIELD(iteminf_t, description),
};
static_assert(sizeof(iteminf_t) == 384 && is_tight_layout(kItemLayout, 384));

inline constexpr field_layout_t kRecipeLayout[] = {
    ORVANE_FIELD(recipeinf_t, id),          ORVANE_FIELD(recipeinf_t, sort_number),
    ORVANE_FIELD(recipeinf_t, value8),      ORVANE_FIELD(recipeinf_t, name),
    ORVANE_FIELD(recipeinf_t, name2),       ORVANE_FIELD(recipeinf_t, grade),
    ORVANE_FIELD(recipeinf_t, value84),     ORVANE_FIELD(recipeinf_t, price),
    ORVANE_FIELD(recipeinf_t, taught),      ORVANE_FIELD(recipeinf_t, icon),
    ORVANE_FIELD(recipeinf_t, description),
};
static_assert(sizeof(recipeinf_t) == 408 && is_tight_layout(kRecipeLayout, 408));

inline constexpr field_layout_t kItemIconLayout[] = {
    ORVANE_FIELD(itemiconinf_t, id),
    ORVANE_FIELD(itemiconinf_t, icon),
};
static_assert(sizeof(itemiconinf_t) == 36 && is_tight_layout(kItemIconLayout, 36));

}  // namespace orvane
