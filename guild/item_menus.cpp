// The item menu list.
#include "guild/item_menus.h"

#include <cstring>

#include "core/whole_file.h"
#include "gamedata/guild_tables.h"
#include "guild/guild_field_map.h"
#include "guild/object_factory.h"

namespace pellix {

namespace {

// Keeps one list for the whole program, which the Create functions refill from the item table and
// ItemMenuId and ItemMenuName read by index. A Create call must come before the reads, and an
// index holds only until the next one. Furniture is listed only when its model file exists, while
// houses and tiles are picked by kind and subtype alone.
constexpr int16_t kFurnitureKind = 4;
constexpr int16_t kBuildingKind = 5;
constexpr uint16_t kHouseSubtype = 500;
constexpr uint16_t kTileSubtype = 501;

std::vector<ItemMenuEntry>& List() {
  static std::vector<ItemMenuEntry> list;
  return list;
}

// The bound on the length covers a name that fills its array with no terminator.
std::string NameOf(const orvane::iteminf_t& row) {
  return std::string(row.name, strnlen(row.name, sizeof(row.name)));
}

// An item can be shown in the hall when its object's model file is there.
bool ModelExists(uint32_t key) {
  const orvane::gldobjectinf_t* object = FindGldObjectRow(key);
  if (object == nullptr) return false;
  const std::string file(object->file, strnlen(object->file, sizeof(object->file)));
  const std::string path = GuildMeshPath(file.c_str());
  return !path.empty() && FileExists(nullptr, path.c_str(), nullptr);
}

int32_t ListBuildings(uint16_t subtype) {
  std::vector<ItemMenuEntry>& list = List();
  list.clear();
  for (const orvane::iteminf_t& row : orvane::guild_items.rows) {
    if (row.kind == kBuildingKind && row.subtype == subtype)
      list.push_back({static_cast<int32_t>(row.id.bits()), NameOf(row)});
  }
  return static_cast<int32_t>(list.size());
}

}  // namespace

const std::vector<ItemMenuEntry>& ItemMenuList() { return List(); }

int32_t CreateItemMenu(bool rare) {
  std::vector<ItemMenuEntry>& list = List();
  list.clear();
  for (const orvane::iteminf_t& row : orvane::guild_items.rows) {
    if (row.kind != kFurnitureKind) continue;
    // The key is a copy, so setting the style leaves the table row alone. The model check and the
    // listed id both use the changed key, while the name still comes from the row.
    orvane::item_id key = row.id;
    if (rare) key.style = 1;
    if (ModelExists(key.bits())) list.push_back({static_cast<int32_t>(key.bits()), NameOf(row)});
  }
  return static_cast<int32_t>(list.size());
}

int32_t CreateHouseMenu() { return ListBuildings(kHouseSubtype); }
int32_t CreateTileMenu() { return ListBuildings(kTileSubtype); }

int32_t ItemMenuId(int32_t index) {
  const std::vector<ItemMenuEntry>& list = List();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return 0;
  return list[static_cast<size_t>(index)].id;
}

// The pointer belongs to the list entry, so it must not be kept past the next Create call.
const char* ItemMenuName(int32_t index) {
  const std::vector<ItemMenuEntry>& list = List();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].name.c_str();
}

}  // namespace pellix
