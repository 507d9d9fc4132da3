// What sprite skins learn of a sprite file, kept per file for the battle's data: the direction
// mode of each frame name and the length of each animation.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "battle/units/skin/sprite_direction.h"

namespace orvane::battle {

struct sprite_skin_cache_entry_t {
  std::map<std::string, sprite_direction_mode> modes;
  std::map<std::string, double> lengths;  // seconds
};

// The entry of the sprite file, made on first use. Skins share it with the cache.
std::shared_ptr<sprite_skin_cache_entry_t> sprite_skin_cache_entry(const std::string& file);
// Forgets every entry (with the battle's data).
void clear_sprite_skin_cache();

}  // namespace orvane::battle
