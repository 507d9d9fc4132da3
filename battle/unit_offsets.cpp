#include "battle/unit_offsets.h"

#include <vector>

namespace orvane::battle {

void unit_offsets_t::add(double rise, double hold, double back, const D3DXVECTOR3& target) {
  const int32_t id = entries.empty() ? 1 : entries.rbegin()->first + 1;
  offset_t& entry = entries[id];
  entry.target = target;
  entry.rise = rise;
  entry.hold = hold;
  entry.back = back;
}

const D3DXVECTOR3& unit_offsets_t::centre() {
  std::vector<D3DXVECTOR3> currents;
  currents.reserve(entries.size());
  for (const auto& [id, entry] : entries) currents.push_back(entry.current);
  float radius = 0.0f;
  cached_centre = D3DXVECTOR3(0, 0, 0);
  if (!currents.empty()) {
    D3DXComputeBoundingSphere(currents.data(), static_cast<uint32_t>(currents.size()),
                              sizeof(D3DXVECTOR3), &cached_centre, &radius);
  }
  changed = false;
  return cached_centre;
}

D3DXVECTOR3 unit_offsets_t::point() {
  if (entries.empty()) return position;
  return position + (changed ? centre() : cached_centre);
}

void unit_offsets_t::advance(double) {}

}  // namespace orvane::battle
