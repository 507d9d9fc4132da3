// The item menu list the guild's script builds its choice windows from: the placeable furniture
// whose model can be had, the houses or the floor tiles, each with the item's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pellix {

struct ItemMenuEntry {
  int32_t id;
  std::string name;
};

const std::vector<ItemMenuEntry>& ItemMenuList();

// Each empties the list, fills it and gives the entry count.
int32_t CreateItemMenu(bool rare);
int32_t CreateHouseMenu();
int32_t CreateTileMenu();

// The entry's id and name; 0 and null outside the list.
int32_t ItemMenuId(int32_t index);
const char* ItemMenuName(int32_t index);

}  // namespace pellix
