// The sprite skins' sprite_skin_files by sprite file.
#include "battle/units/skin/sprite_skin_cache.h"

#include "battle/units/skin/file_cache.h"

namespace orvane::battle {

namespace {

// The static is built on the first call, so this works whatever order the program's other static
// objects are constructed in.
file_cache_t<sprite_skin_cache_entry_t>& sprite_skin_files() {
  static file_cache_t<sprite_skin_cache_entry_t> entries;
  return entries;
}

}  // namespace

std::shared_ptr<sprite_skin_cache_entry_t> sprite_skin_cache_entry(const std::string& file) {
  return sprite_skin_files().entry(file);
}

// A skin that still holds an entry's shared pointer keeps that entry alive after this.
void clear_sprite_skin_cache() { sprite_skin_files().clear(); }

}  // namespace orvane::battle
