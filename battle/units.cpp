/*
 * Holds a battle field's units and keeps each unit's list pointer and its skin's place in the draw
 * list in step with membership. Changes go through vector_in_use, which hands out the live vector,
 * or a pending copy while the iteration depth is above zero. leave_iteration folds that copy back.
 * The walk markers take a separate path: update_marker edits the boxes, and the registered
 * callback turns changed boxes into footprints when it draws.
 */
#include "battle/units.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "battle/mode/battle_system.h"
#include "services/battle_units.h"

namespace orvane::battle {

namespace {

constexpr char kWalkKey = 'w';
constexpr float kMarkerSize = 2.5f;

field::draw_list_t* draw_list_of(system_t* battle) {
  return battle != nullptr ? &battle->drawables : nullptr;
}

field::drawable_t* skin_of(const unit_t& unit) { return BattleUnitsServices().skin_drawable(unit); }

// The markers' boxes as the footprint drawing takes them.
void refill_footprints(field::debug_boxes_t::body_t& boxes, footprint_record_t& record) {
  record.footprints.clear();
  for (const auto& [id, box] : boxes.boxes)
    record.footprints.push_back({box.position.x, box.position.z, box.width, box.depth, box.colour});
  // The changed state passes from the boxes to the record, so the boxes are not copied again until
  // a marker changes.
  record.dirty = true;
  boxes.dirty = false;
}

}  // namespace

units_t::units_t(system_t* battle, std::shared_ptr<const field::field_grid> grid)
    : battle_(battle), grid_(std::move(grid)) {}

// Every unit it holds, live or pending, is detached without a copy being made.
units_t::~units_t() {
  for (const auto& unit : live_) detach(*unit);
  if (pending_) {
    for (const auto& unit : *pending_) detach(*unit);
  }
  if (shadows_.texture != nullptr) shadows_.texture->Release();
}

units_t::vector_t& units_t::vector_in_use() {
  // The first change in an iteration copies the live vector and later ones reuse the copy, so a
  // walker's iterators into live_ stay valid.
  if (pending_) return *pending_;
  if (depth_ == 0) return live_;
  try {
    return pending_.emplace(live_);
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("empty.");
  }
}

bool units_t::add(const std::shared_ptr<unit_t>& unit) {
  if (!unit || unit->list != nullptr) return false;
  unit->list = this;
  vector_in_use().push_back(unit);
  field::drawable_t* skin = skin_of(*unit);
  field::draw_list_t* draws = draw_list_of(battle_);
  // A skin that is already in a draw list is left there.
  if (skin != nullptr && draws != nullptr && skin->list == nullptr) draws->add(skin);
  return true;
}

bool units_t::remove(unit_t* unit) {
  if (unit == nullptr) return false;
  field::drawable_t::unregister(skin_of(*unit), draw_list_of(battle_));
  if (unit->list != this) return false;
  // The pointer is emptied at once even during an iteration, so a walker can still meet this unit
  // in live_ with no list.
  unit->list = nullptr;
  vector_t& units = vector_in_use();
  const auto found = std::find_if(units.begin(), units.end(),
                                  [unit](const auto& held) { return held.get() == unit; });
  if (found != units.end()) units.erase(found);
  return true;
}

void units_t::clear() {
  vector_t& units = vector_in_use();
  for (const auto& unit : units) detach(*unit);
  units.clear();
}

void units_t::detach(unit_t& unit) {
  field::drawable_t::unregister(skin_of(unit), draw_list_of(battle_));
  unit.list = nullptr;
}

void units_t::leave_iteration() {
  if (depth_ > 0) --depth_;
  // With two nested iterations the first leave lowers the depth to 1 and keeps the copy pending;
  // the second reaches 0 and replaces live_.
  if (depth_ > 0 || !pending_) return;
  live_ = std::move(*pending_);
  pending_.reset();
}

void units_t::update(double step) { BattleUnitsServices().update_units(*this, step); }

bool g_walk_debug_shown = false;

void units_t::register_debug_draw(system::debug_draw_registry_t& registry) {
  // Asked before the callback is set, so that the saved shown state goes only to a new entry and
  // an existing one keeps its own.
  const bool had_entry = registry.has_walk_entry();
  registry.set_callback(kWalkKey, [boxes = markers_.body, record = footprints_] {
    if (boxes->dirty) refill_footprints(*boxes, *record);
    draw_footprints(*record);
  });
  if (!had_entry) registry.set_shown(kWalkKey, g_walk_debug_shown);
  registry_ = &registry;
}

bool units_t::walk_shown() const { return registry_ != nullptr && registry_->is_walk_shown(); }

int32_t units_t::update_marker(int32_t handle, float grid_x, float grid_z, D3DCOLOR colour) {
  if (!walk_shown() || !grid_) {
    erase_marker(handle);
    return 0;
  }
  // With a cell width of 2 and an origin of 10, grid x 3 lands at 16.
  const D3DXVECTOR3 point{grid_->cell_x * grid_x + grid_->origin_x, 0.0f,
                          grid_->cell_z * grid_z + grid_->origin_z};
  // A handle that cannot be moved gets a new marker, so the caller must keep the returned handle
  // in place of the old one.
  if (handle != 0 && markers_.move(handle, point)) return handle;
  return markers_.add(point, kMarkerSize, kMarkerSize, colour);
}

}  // namespace orvane::battle
