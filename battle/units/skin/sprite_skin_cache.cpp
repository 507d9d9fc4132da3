// The sprite skins' cache by sprite file.
#include "battle/units/skin/sprite_skin_cache.h"

#include <unordered_map>

namespace orvane::battle {

namespace {

std::unordered_map<std::string, std::shared_ptr<sprite_skin_cache_entry_t>>& entries() {
  static std::unordered_map<std::string, std::shared_ptr<sprite_skin_cache_entry_t>> map;
  return map;
}

}  // namespace

std::shared_ptr<sprite_skin_cache_entry_t> sprite_skin_cache_entry(const std::string& file) {
  std::shared_ptr<sprite_skin_cache_entry_t>& entry = entries()[file];
  if (!entry) entry = std::make_shared<sprite_skin_cache_entry_t>();
  return entry;
}

void clear_sprite_skin_cache() { entries().clear(); }

}  // namespace orvane::battle
