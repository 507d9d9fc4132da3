// The units' footprints on the developer display ('w'): the units keep the shared record and mark it
// dirty when a footprint changes; the entry's callback rebuilds the quads then and draws them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "modes/debug_draw.h"

namespace orvane::battle {

struct footprint_t {
  float center_x = 0;
  float center_z = 0;
  float width = 0;  // along x
  float depth = 0;  // along z
  D3DCOLOR colour = 0;
};

struct footprint_record_t {
  bool dirty = true;
  std::vector<footprint_t> footprints;
  system::debug_draw_vertices vertices;
  system::debug_draw_indices indices;
};

// One quad per footprint, centred on it, in its colour.
void footprint_quads(const std::vector<footprint_t>& footprints,
                     system::debug_draw_vertices& vertices, system::debug_draw_indices& indices);

// Rebuilds a dirty record, then draws it.
void draw_footprints(footprint_record_t& record);

// The callback of the entry 'w', sharing the record with the units.
std::function<void()> footprint_debug_callback(std::shared_ptr<footprint_record_t> record);

}  // namespace orvane::battle
