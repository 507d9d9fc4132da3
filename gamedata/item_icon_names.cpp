// Icon names read from the icon table, bounded by their field.
#include "gamedata/item_icon_names.h"

#include <cstring>

#include "gamedata/item_tables.h"

namespace orvane {

std::string item_icon_name(item_id id) {
  const itemiconinf_t* row = find_itemiconinf(id);
  return row ? std::string(row->icon, strnlen(row->icon, sizeof row->icon)) : std::string();
}

std::string item_small_icon_name(item_id id) {
  std::string name = item_icon_name(id);
  return name.empty() ? name : name + "_s";
}

}  // namespace orvane
