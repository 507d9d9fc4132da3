// The best match of the item-keyed tables, for an item id that no row has exactly: among the rows
// of the same 16-bit number (all rows for number 0), the one that differs least.
#pragma once

#include <algorithm>
#include <array>
#include <tuple>

#include "gamedata/item_id.h"

namespace orvane {

// The item id of a row; records that keep it elsewhere than in `id` give an overload of their own.
template <typename Record>
item_id item_id_of(const Record& row) {
  return row.id;
}

namespace best_match_detail {
inline int16_t number_of(item_id id) { return id.id; }
template <typename Record>
int16_t number_of(const Record& row) {
  return item_id_of(row).id;
}
}  // namespace best_match_detail

// How the race argument meets a row: rows with a race field match on it; rows without one match
// only race -1; recipe, icon and fixture rows never match.
struct race_field_rule {
  int race;
  template <typename Record>
  bool operator()(const Record& row) const {
    return row.race == race;
  }
};
struct no_race_field_rule {
  int race;
  template <typename Record>
  bool operator()(const Record&) const {
    return race == -1;
  }
};
struct never_race_rule {
  template <typename Record>
  bool operator()(const Record&) const {
    return false;
  }
};

// [first, last) sorted by the item order of `id`. Score: 4 for another race, 2 for another style,
// 1 for another plus level; a score of 0 wins at once, else the earliest row of the lowest score.
template <typename Record, typename RaceRule>
const Record* best_match(const Record* first, const Record* last, item_id key, RaceRule matches) {
  if (!key.is_none()) {
    const auto by_number = [](const auto& a, const auto& b) {
      return best_match_detail::number_of(a) < best_match_detail::number_of(b);
    };
    std::tie(first, last) = std::equal_range(first, last, key, by_number);
  }
  std::array<const Record*, 8> first_of_score{};
  for (const Record* row = first; row != last; ++row) {
    const item_id id = item_id_of(*row);
    const int score =
        (matches(*row) ? 0 : 4) + (id.style != key.style ? 2 : 0) + (id.plus != key.plus ? 1 : 0);
    if (score == 0) return row;
    if (first_of_score[score] == nullptr) first_of_score[score] = row;
  }
  for (const Record* row : first_of_score) {
    if (row != nullptr) return row;
  }
  return nullptr;
}

}  // namespace orvane
