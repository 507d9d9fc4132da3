/*
 * Adds up a unit's drawn position from its world position and the centre of its running offsets.
 * Each advance moves the offsets along their courses and drops the finished ones, marking the kept
 * centre stale through `changed`; the next point() then computes it anew.
 */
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
  // With no offsets the kept centre is ignored, whatever it last held.
  if (entries.empty()) return position;
  return position + (changed ? centre() : cached_centre);
}

namespace {

void move_to(unit_offsets_t& offsets, D3DXVECTOR3& current, const D3DXVECTOR3& value) {
  // An unmoved offset, as during its hold, leaves the kept centre valid.
  if (current == value) return;
  current = value;
  offsets.changed = true;
}

// One offset's course by its elapsed time; true once it is back at nothing.
bool run_course(unit_offsets_t& offsets, unit_offsets_t::offset_t& entry) {
  // A finished phase is zeroed and its time taken off `elapsed`, so one long step can cross
  // several: with rise 0.2, hold 0.1, back 0.4 and elapsed 0.5, 0.2 remains for the return, giving
  // half the target.
  if (entry.rise > 0.0) {
    if (entry.elapsed < entry.rise) {
      move_to(offsets, entry.current,
              entry.target * static_cast<float>(entry.elapsed / entry.rise));
      return false;
    }
    move_to(offsets, entry.current, entry.target);
    entry.elapsed -= entry.rise;
    entry.rise = 0.0;
  }
  if (entry.hold > 0.0) {
    move_to(offsets, entry.current, entry.target);
    if (entry.elapsed < entry.hold) return false;
    entry.elapsed -= entry.hold;
    entry.hold = 0.0;
  }
  // Without a return the offset ends still at its target and vanishes when advance() erases it.
  if (!(entry.back > 0.0)) return true;
  if (entry.elapsed < entry.back) {
    move_to(offsets, entry.current,
            entry.target * static_cast<float>(1.0 - entry.elapsed / entry.back));
    return false;
  }
  move_to(offsets, entry.current, D3DXVECTOR3(0, 0, 0));
  entry.back = 0.0;
  return true;
}

}  // namespace

void unit_offsets_t::advance(double step) {
  if (step == 0.0) return;
  bool finished = false;
  for (auto& [id, entry] : entries) {
    entry.elapsed += step;
    if (run_course(*this, entry)) finished = true;
  }
  if (!finished) return;
  std::erase_if(entries, [](const auto& item) {
    const offset_t& entry = item.second;
    return !(entry.rise > 0.0) && !(entry.hold > 0.0) && !(entry.back > 0.0);
  });
  // Removal alone shifts the centre: of offsets 0 and 2, dropping the 0 moves it from 1 to 2.
  changed = true;
}

}  // namespace orvane::battle
