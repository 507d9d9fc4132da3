// The ten blend presets every drawing routine picks from, and reading, matching and applying the
// device's blend as a shared `orvane::graphic::raw_blend_t`.
#pragma once

#include <array>
#include <cstdint>

#include "media/graphic/graphic_records.h"

namespace orvane::graphic {

inline constexpr size_t blend_preset_count = 10;

// Index = id. Presets 0 and 1 are both plain alpha blending; 1 is the default blend.
const std::array<blend_ptr, blend_preset_count>& blend_presets();

// The first of presets 1 to 9 with these three values (so never preset 0), else a new record, id -1.
void find_blend(uint32_t source, uint32_t destination, uint32_t operation, blend_ptr& out);
// Reads SRCBLEND, DESTBLEND and BLENDOP and stores their record; false when a read fails (or there
// is no device), leaving `out` as it was.
bool capture_blend(blend_ptr& out);
// Sets SRCBLEND, DESTBLEND and BLENDOP in that order; the result of the last call.
HRESULT apply_blend(const raw_blend_t& blend);
// A static copy of {SRCALPHA, INVSRCALPHA, ADD, 1}, apart from the presets.
blend_ptr default_blend();

}  // namespace orvane::graphic
