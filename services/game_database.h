// What the widget toolkit and the scenario call of the game database: the interface image table,
// item records with their names and icons, the interface texts, the player's stock and releasing
// the player data.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvane {

// A record of the interface image table "btlImage", kept sorted by `image_id`.
struct imageinf_t {
  uint32_t image_id = 0;
  float origin_x = 0.0f;  // image pixels
  float origin_y = 0.0f;
  float left = 0.0f;  // the source rectangle; NaN is the picture's edge
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  char file[64] = {};  // relative to the interface image folder
};

struct iteminf_t;
struct itemiconinf_t;
struct weaponinf_t;
struct decorinf_t;

// The extra item record of a usable item ("btlItem").
struct itemexinf_t {
  uint32_t id = 0;  // the item id's bits
  uint32_t order_number = 0;
  uint32_t count_limit = 0;       // the most a battle takes along; shown with interface text 39
  uint32_t battle_usable = 0;     // not 0: the item may be set in a battle slot
  uint32_t stock_values[4] = {};  // copied into the battle slot that holds the item
  uint32_t data32[6] = {};
  int32_t effect_set = 0;
};

// One item id resolved to its records (null when the id is in none of their tables).
struct item_t {
  uint32_t id = 0;
  const iteminf_t* info = nullptr;
  const weaponinf_t* weapon = nullptr;
  const decorinf_t* decor = nullptr;
  const itemexinf_t* extra = nullptr;
};

// The order of maps keyed by items: by the records' sort numbers (an item record's second 32-bit
// field) when both have one and they differ; otherwise by the id (number, style, plus level, all
// signed) and, for equal ids, by record address.
bool operator<(const item_t& a, const item_t& b);

namespace usual {
class user_t;
}

}  // namespace orvane

// The stock of one item in the player data.
struct ITEMSTOCK {
  int32_t total = 0;  // free or lent out
  int32_t count = 0;  // free
  int32_t rentals[3] = {};
  int32_t external[4] = {};
  bool recipe = false;
  bool had = false;

  // Adds the other entry field by field (the words wrap as 32-bit words do); a flag is set when
  // either entry has it.
  ITEMSTOCK& add(const ITEMSTOCK& other) {
    const auto sum = [](int32_t& into, int32_t value) {
      into = static_cast<int32_t>(static_cast<uint32_t>(into) + static_cast<uint32_t>(value));
    };
    sum(total, other.total);
    sum(count, other.count);
    for (int i = 0; i < 3; ++i) sum(rentals[i], other.rentals[i]);
    for (int i = 0; i < 4; ++i) sum(external[i], other.external[i]);
    recipe = recipe || other.recipe;
    had = had || other.had;
    return *this;
  }
};

using StockSum = ITEMSTOCK(orvane::usual::user_t* user, const orvane::item_t& item, int32_t player,
                           bool styleFilter, bool plusFilter);

struct game_database_services {
  // The "btlImage" records sorted by image id, its pending loaders run first.
  std::span<const orvane::imageinf_t> (*btl_images)();

  orvane::item_t (*resolve_item)(uint32_t itemId);
  // The display name with the plus level appended; empty for an id in no table.
  std::string (*item_name)(const orvane::item_t& item);
  // The item's description lines, from its weapon record, its effect records and the item itself.
  std::vector<std::string> (*item_description_lines)(const orvane::item_t& item);
  // The icon record of exactly this item, or the best match for the id; null when none.
  const orvane::itemiconinf_t* (*find_itemiconinf_exact)(const orvane::item_t& item);
  const orvane::itemiconinf_t* (*best_itemiconinf)(uint32_t itemId);
  // The icon file name, and the small icon's ("_s" appended); empty without an icon record.
  std::string (*item_icon_name)(const orvane::item_t& item);
  std::string (*item_small_icon_name)(const orvane::item_t& item);

  // The interface text of the number from "btlText"; empty and not found when missing.
  std::string (*get_btl_text)(int32_t number, bool* found);

  orvane::usual::user_t* (*current_user)();
  // The player's stock of the item; with both filters off, summed over every variant of its id.
  StockSum* sum_stock;
  // Releases the player data.
  void (*clear_users)();
};

// The one table; interim bodies until the game database installs its own.
game_database_services& GameDatabaseServices();

// The interface text of the number, or the fallback when "btlText" has none.
std::string btl_text(int32_t number, const char* fallback);
