// A screen's frame of item texts: 1,000 items resolved with their display names and first
// description lines, against the bare lookups that resolve the same items. Prints the ratio of
// the best times.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_data_files.h"
#include "bench/best_ratio.h"
#include "core/path_table.h"
#include "gamedata/ability_records.h"
#include "gamedata/action_records.h"
#include "gamedata/btl_config.h"
#include "gamedata/item_descriptions.h"
#include "gamedata/item_display_name.h"
#include "gamedata/item_records.h"
#include "gamedata/resolved_item.h"

namespace {

using namespace orvane;

// FrameItems picks numbers from 1 to 2000 only. Those up to 1200 fall in one of the three ranges
// below, and the rest have nothing but their item row.
constexpr int16_t kItems = 3000;   // numbers 1..3000, each normal and rare
constexpr int16_t kWeapons = 600;  // numbers 1..600
constexpr int16_t kDecors = 300;   // numbers 601..900
constexpr int16_t kUsables = 300;  // numbers 901..1200
constexpr int kFrameItems = 1000;

// Builds one row of an effect set. Fields not assigned here stay zero from the value
// initialisation. `next` holds the id of the row that follows in the set, and 0 ends the chain.
availinf_t Effect(int32_t id, int32_t kind, double type, double first, double second,
                  int32_t next) {
  availinf_t row{};
  row.id = id;
  row.kind = kind;
  row.flags = 0x10200;  // described, size M
  row.values[0] = type;
  row.values[1] = first;
  row.values[2] = second;
  row.values[5] = 9;
  row.values[6] = 0.5;
  row.values[7] = 0.4;
  row.next = next;
  return row;
}

// Items of every kind, weapons with skills, decorations and usable items with effect sets of
// three rows, the configuration and the interface texts, as the game's data folder holds them.
void WriteTables(bench_data_files_t& files) {
  // 6,000 rows in ascending order of number, then style. The third part of the id is 0 in each row
  // written here, so the frame's ids with another value there match no row exactly.
  std::vector<iteminf_t> items;
  for (int16_t number = 1; number <= kItems; ++number) {
    for (int8_t style = 0; style < 2; ++style) {
      iteminf_t row{};
      row.id = {number, style, 0};
      std::snprintf(row.name, sizeof row.name, "item number %d", number);
      row.kind = number <= kWeapons ? 3 : 1;
      items.push_back(row);
    }
  }
  files.write("item", bench_data_files_t::bytes_of(items));
  files.write_table("btlRecipe", std::vector<recipeinf_t>{});
  std::vector<weaponinf_t> weapons;
  for (int16_t number = 1; number <= kWeapons; ++number) {
    weaponinf_t row{};
    row.id = {number, 0, 0};
    row.race = number % 2 ? 10 : 20;
    // Multiples of seven get no attack: number 7 has 0, number 8 has 18.
    row.attack = number % 7 ? 10.0f + number : 0.0f;
    row.critical = 0.05f;
    row.charge = 1.5f;
    // Stays within 1 to 50, the ids written to btlAction below: number 49 gives 50, number 50
    // gives 1.
    row.actions[0] = 1 + number % 50;
    // The remainder is taken before the multiplication, so this is the first id of one of the 100
    // sets in btlAvail: number 150 gives 1 + 50 * 3 = 151. Decorations and usable items use the
    // same formula.
    row.effect_set = 1 + number % 100 * 3;
    weapons.push_back(row);
  }
  files.write_table("btlWeapon", weapons);
  std::vector<decorinf_t> decors;
  for (int16_t number = kWeapons + 1; number <= kWeapons + kDecors; ++number) {
    decors.push_back({{number, 0, 0}, 0, 1 + number % 100 * 3});
  }
  files.write_table("btlDecor", decors);
  std::vector<itemexinf_t> usables;
  for (int16_t number = kWeapons + kDecors + 1; number <= kWeapons + kDecors + kUsables; ++number) {
    itemexinf_t row{};
    // This table keys its rows by the packed bits of the id, not by the three parts.
    row.id = item_id{number, 0, 0}.bits();
    row.effect_set = 1 + number % 100 * 3;
    usables.push_back(row);
  }
  files.write_table("btlItem", usables);
  std::vector<availinf_t> effects;
  // Sets start at 1, 4, 7 up to 298 and take three consecutive ids each, so the rows come out in
  // ascending order from 1 to 300. The step must match the factor 3 in the `effect_set` formulas
  // above.
  for (int32_t set = 1; set < 300; set += 3) {
    effects.push_back(Effect(set, 15, 0, 0, 0, set + 1));
    // The type alternates between 2 and 5, since set % 6 is 1 or 4 for these starts.
    effects.push_back(Effect(set + 1, 10, 1 + set % 6, 0.25, 0.5, set + 2));
    effects.push_back(Effect(set + 2, 12, 0, 0, 0, 0));
  }
  files.write_table("btlAvail", effects);
  std::vector<actioninf_t> actions;
  for (int32_t id = 1; id <= 50; ++id) {
    actioninf_t row{};
    row.id = id;
    row.ability = 1 + id * 3;
    actions.push_back(row);
  }
  files.write_table("btlAction", actions);
  // Zero everywhere except the marker positions, which hold NaN, and the two entries set by index
  // after them.
  std::vector<float> config(btl_config_t::kExpectedCount, 0.0f);
  for (uint32_t marker : btl_config_t::kMarkers) config[marker] = std::nanf("");
  config[56] = 0.1f;
  config[57] = 5.0f;
  files.write("btlConfig", bench_data_files_t::bytes_of(config));
  // 255 slots of 64 bytes each. Only slot 190 gets a text, and the zero fill terminates it.
  std::string texts(255 * 64, '\0');
  std::memcpy(&texts[190 * 64], "ATK", 3);
  files.write("btlText", texts);
}

// The frame's items: every kind, rare and plus variants among them.
std::vector<item_id> FrameItems() {
  std::vector<item_id> ids;
  for (int i = 0; i < kFrameItems; ++i) {
    // 37 shares no factor with 2000, so the 1,000 numbers are all different and jump about the
    // tables: i = 1 gives 38, i = 55 gives 36.
    const auto number = static_cast<int16_t>(1 + (i * 37) % 2000);
    ids.push_back({number, static_cast<int8_t>(i % 3 == 0), static_cast<int8_t>(i % 5)});
  }
  return ids;
}

}  // namespace

int main() {
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  bench_data_files_t files;
  WriteTables(files);
  const std::vector<item_id> ids = FrameItems();
  // Returns the byte total so that the texts built are used.
  const auto frame = [&ids] {
    size_t bytes = 0;
    for (const item_id id : ids) {
      const item_t item = resolve_item(id);
      bytes += item_name(item).size() + first_description_text(item).size();
    }
    return bytes;
  };
  // Resolves the same ids as `frame`, so the lookup cost is in both times: a ratio of 3 means the
  // texts add twice the cost of the lookups.
  const auto bare = [&ids] {
    size_t found = 0;
    for (const item_id id : ids) {
      const item_t item = resolve_item(id);
      found += (item.info != nullptr) + (item.weapon != nullptr) + (item.decor != nullptr) +
               (item.extra != nullptr);
    }
    return found;
  };
  // The tables' first use stays out of both.
  std::printf("%zu bytes of text, %zu rows found\n", frame(), bare());
  const best_times_t best = BestTimes(frame, bare);
  std::printf("names and first lines %.3f ms, bare lookups %.3f ms\n", best.a * 1e3, best.b * 1e3);
  std::printf("item texts / bare lookups time: %.2f (goal 3 or less)\n", best.ratio());
  return 0;
}
