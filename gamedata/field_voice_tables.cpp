// The field and voice tables, registered at start after the race-keyed tables.
#include "gamedata/field_voice_tables.h"

namespace orvane {

map_table_t map_table(map_table_t::loader(true, "btlMap", true));
bound_table_t bound_table(bound_table_t::loader(true, "btlBound", true));
voice_table_t voice_table(voice_table_t::loader(true, "btlVoice", true));

const field::mapinf_t* find_mapinf(std::string_view name) { return map_table.find(name); }

const sound::voiceinf_t* find_voiceinf(uint32_t first, uint32_t second) {
  return voice_table.find(sound::voiceinf_t::id_of(first, second));
}

}  // namespace orvane
