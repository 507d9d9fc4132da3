// The map, bound and voice tables, each read from its one file on first use, with their lookups.
#pragma once

#include <cstdint>
#include <string_view>

#include "gamedata/field_voice_records.h"
#include "gamedata/fld.h"

namespace orvane {

using map_table_t = fld_t<field::mapinf_t, field::mapinf_t::_less_name>;
using bound_table_t = fld_t<field::boundinf_t, fld_detail::no_operate>;
using voice_table_t = fld_t<sound::voiceinf_t, sound::voiceinf_t::_less_id>;

extern map_table_t map_table;      // "btlMap"
extern bound_table_t bound_table;  // "btlBound", in file order
extern voice_table_t voice_table;  // "btlVoice"

const field::mapinf_t* find_mapinf(std::string_view name);
// The voice of the 64-bit id whose low half is `first` and high half `second`.
const sound::voiceinf_t* find_voiceinf(uint32_t first, uint32_t second);

}  // namespace orvane
