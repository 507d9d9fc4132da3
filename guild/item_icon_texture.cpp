// Item icon textures.
#include "guild/item_icon_texture.h"

#include <cstring>
#include <string>

#include "gamedata/item_tables.h"
#include "guild/guild_texture.h"

namespace pellix {

// Finds the icon row by its exact key and loads the picture named there; strnlen bounds the name,
// since the field may fill its array without a terminator.
std::shared_ptr<D3DTexture> GetItemIconTexture(uint32_t key) {
  const orvane::itemiconinf_t* row =
      orvane::find_itemiconinf_exact(orvane::item_id::from_bits(key));
  if (row == nullptr) return nullptr;
  const std::string name = "icon\\" + std::string(row->icon, strnlen(row->icon, sizeof(row->icon)));
  return LoadGuildTexture(name.c_str());
}

}  // namespace pellix
