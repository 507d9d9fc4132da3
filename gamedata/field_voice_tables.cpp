// The lookups of the map and voice tables.
#include "gamedata/field_voice_tables.h"

namespace orvane {

const field::mapinf_t* find_mapinf(std::string_view name) { return map_table.find(name); }

const sound::voiceinf_t* find_voiceinf(uint32_t first, uint32_t second) {
  return voice_table.find(sound::voiceinf_t::id_of(first, second));
}

}  // namespace orvane
