// The row of the guild hall's item menu (the choice the right button opens) that offers an item.
#pragma once

#include <cstdint>
#include <vector>

#include "guild/item_menus.h"

namespace guild_test {

// Rows follow the menu's list; -1 when it offers no such item.
inline int ItemMenuRow(int32_t item) {
  const std::vector<pellix::ItemMenuEntry>& list = pellix::ItemMenuList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].id == item) return static_cast<int>(i);
  return -1;
}

}  // namespace guild_test
