// Occupants on the entry grid: placing a footprint on a layer, taking it off, and the state of a
// cell or a shape for an occupant.
#include <algorithm>

#include "battle/field/enter.h"

namespace orvane::field {

namespace {

using entries_t = std::vector<std::weak_ptr<enter_occupant_t>>;

// Takes the occupant's entry out of the list; when expired entries stood before it, every
// expired entry of the list goes too. False when the occupant was not listed.
bool take_out(entries_t& entries, const enter_occupant_t* occupant) {
  bool expired_seen = false;
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    const auto listed = entry->lock();
    if (!listed) {
      expired_seen = true;
      continue;
    }
    if (listed.get() != occupant) continue;
    entries.erase(entry);
    if (expired_seen) std::erase_if(entries, [](const auto& e) { return e.expired(); });
    return true;
  }
  return false;
}

point_set_t moved(const point_set_t& points, point_t to) {
  point_set_t cover = points;
  for (point_t& p : cover) p = {p.x + to.x, p.y + to.y};
  return cover;
}

}  // namespace

void enter_t::bump_revision() {
  if (++grid_->revision == 0) grid_->revision = 1;
}

void enter_t::leave(object_t* occupant, int layer, point_t cell) {
  take_out(at(cell).occupants[layer], occupant);
  auto& occupied = occupant->occupied_[layer];
  occupied.erase(std::lower_bound(occupied.begin(), occupied.end(), cell));
}

void enter_t::place(object_t* occupant, int layer, point_t cell) {
  if (occupant->footprint_->empty) return remove_layer(occupant, layer);
  // Footprints have no facing: direction 0 is the cover.
  const point_set_t cover = moved(*occupant->footprint_->sets[0], cell);
  auto& occupied = occupant->occupied_[layer];
  bool changed = false;
  for (size_t i = occupied.size(); i-- > 0;) {
    if (std::binary_search(cover.begin(), cover.end(), occupied[i])) continue;
    leave(occupant, layer, occupied[i]);
    changed = true;
  }
  const std::weak_ptr<enter_occupant_t> self = occupant->weak_from_this();
  for (const point_t& c : cover) {
    const auto place_at = std::lower_bound(occupied.begin(), occupied.end(), c);
    if ((place_at != occupied.end() && *place_at == c) || !inside(c)) continue;
    at(c).occupants[layer].push_back(self);
    occupied.insert(place_at, c);
    changed = true;
  }
  if (changed) bump_revision();
}

void enter_t::remove_layer(object_t* occupant, int layer) {
  auto& occupied = occupant->occupied_[layer];
  if (occupied.empty()) return;
  for (const point_t& cell : occupied) take_out(at(cell).occupants[layer], occupant);
  occupied.clear();
  bump_revision();
}

void enter_t::remove(object_t* occupant) {
  if (occupant == nullptr) return;
  remove_layer(occupant, 0);
  remove_layer(occupant, 1);
}

const entries_t* enter_t::cell_layer(point_t cell, int layer) const {
  return inside(cell) ? &at(cell).occupants[layer] : nullptr;
}

int enter_t::cell_state(int layer, const object_t* occupant, point_t cell) const {
  if (!is_open(cell)) return 0;
  const entries_t& entries = at(cell).occupants[layer];
  if (occupant == nullptr || entries.empty()) return 2;
  if (entries.size() == 1 && entries.front().lock().get() == occupant) return 2;
  for (const auto& entry : entries) {
    // Only occupants of this grid are listed on it.
    const auto listed = std::static_pointer_cast<const object_t>(entry.lock());
    if (listed && listed->side != occupant->side) return 0;
  }
  return 1;
}

int enter_t::shape_state(const bound_shape_t* shape, point_t cell, const object_t* occupant,
                         int layer) const {
  if (shape->origin_only) return cell_state(layer, occupant, cell);
  const point_set_t& points = *shape->sets[0];
  int state = 2;
  for (const point_t& p : points) {
    const int s = cell_state(layer, occupant, {cell.x + p.x, cell.y + p.y});
    if (s == 0) return 0;
    state = std::min(state, s);
  }
  return state;
}

}  // namespace orvane::field
