// The row of the guild hall's item menu (the choice the right button opens) that offers an item,
// and the row of the question that follows it which puts the piece where the hall shows it.
#pragma once

#include <cstdint>
#include <vector>

#include "guild/item_menus.h"
#include "menu2/ui_window.h"

namespace guild_test {

// The row found by its value: the script gives each offered piece the code of its place in the
// item menu's list plus one, and offers only some of them. -1 when the choice has no such row.
inline int ItemMenuRow(const UiWindow& choice, int32_t item) {
  const std::vector<pellix::ItemMenuEntry>& list = pellix::ItemMenuList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].id != item) continue;
    for (size_t row = 0; row < choice.items.size(); ++row)
      if (choice.items[row]->userValue == static_cast<int32_t>(i + 1)) return static_cast<int>(row);
  }
  return -1;
}

// The question's row whose code puts the piece there; -1 when the window has none.
inline int PlaceHereRow(const UiWindow& question) {
  constexpr int32_t kPlaceHere = 1;
  for (size_t i = 0; i < question.items.size(); ++i)
    if (question.items[i]->userValue == kPlaceHere) return static_cast<int>(i);
  return -1;
}

}  // namespace guild_test
