#include "battle/units.h"

#include <algorithm>

#include "services/battle_units.h"

namespace orvane::battle {

units_t::~units_t() { clear(); }

units_t::vector_t& units_t::vector_in_use() {
  if (pending_) return *pending_;
  if (depth_ > 0) return pending_.emplace(live_);
  return live_;
}

bool units_t::add(const std::shared_ptr<unit_t>& unit) {
  if (!unit || unit->list != nullptr) return false;
  unit->list = this;
  vector_in_use().push_back(unit);
  footprints_->dirty = true;
  return true;
}

bool units_t::remove(unit_t* unit) {
  if (unit == nullptr || unit->list != this) return false;
  unit->list = nullptr;
  vector_t& units = vector_in_use();
  const auto found = std::find_if(units.begin(), units.end(),
                                  [unit](const auto& held) { return held.get() == unit; });
  if (found != units.end()) units.erase(found);
  footprints_->dirty = true;
  return true;
}

void units_t::clear() {
  vector_t& units = vector_in_use();
  for (const auto& unit : units) detach(*unit);
  units.clear();
  footprints_->dirty = true;
}

void units_t::detach(unit_t& unit) { unit.list = nullptr; }

void units_t::leave_iteration() {
  if (depth_ > 0) --depth_;
  if (depth_ > 0 || !pending_) return;
  live_ = std::move(*pending_);
  pending_.reset();
}

void units_t::update(double step) { BattleUnitsServices().update_units(*this, step); }

bool g_walk_debug_shown = false;

void units_t::register_debug_draw(system::debug_draw_registry_t& registry) {
  constexpr char kWalkKey = 'w';
  const bool shown = registry.has_walk_entry() ? registry.is_walk_shown() : g_walk_debug_shown;
  registry.remove_walk_entry();
  registry.add(kWalkKey, footprint_debug_callback(footprints_), true);
  registry.set_shown(kWalkKey, shown);
}

}  // namespace orvane::battle
