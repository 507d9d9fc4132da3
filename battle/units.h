// `orvane::battle::units_t`: the units of one battle field. A list may change while it is walked (a
// unit falls during its own step, a spawner adds one): changes made while an iteration is open go to
// a pending copy, which replaces the live vector when the outermost iteration ends.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "battle/unit.h"
#include "modes/debug_draw_registry.h"
#include "modes/footprint_debug_draw.h"

namespace orvane::battle {

class units_t {
 public:
  using vector_t = std::vector<std::shared_ptr<unit_t>>;

  explicit units_t(system_t* battle) : battle_(battle) {}
  ~units_t();
  units_t(const units_t&) = delete;
  units_t& operator=(const units_t&) = delete;

  // False for an empty pointer or a unit that already belongs to a list.
  bool add(const std::shared_ptr<unit_t>& unit);
  // False when the unit belongs to another list.
  bool remove(unit_t* unit);
  void clear();

  // The live vector; walk it between enter_iteration and leave_iteration (or an iteration_t).
  const vector_t& units() const { return live_; }
  // The vector a change goes to: the pending copy while an iteration is open.
  vector_t& vector_in_use();
  void enter_iteration() { ++depth_; }
  // Lowers the depth; at 0 a pending copy replaces the live vector.
  void leave_iteration();
  int depth() const { return depth_; }

  // Advances every unit by one fixed step.
  void update(double step);
  // The walk debug draw 'w' over the units' footprints, keeping the shown state of one before.
  void register_debug_draw(system::debug_draw_registry_t& registry);

  system_t* battle() const { return battle_; }
  const std::shared_ptr<footprint_record_t>& footprints() const { return footprints_; }

 private:
  void detach(unit_t& unit);

  system_t* battle_;
  vector_t live_;
  std::optional<vector_t> pending_;
  int depth_ = 0;
  std::shared_ptr<footprint_record_t> footprints_ = std::make_shared<footprint_record_t>();
};

// Whether the walk debug draw was shown when the last field that had it stopped being current.
extern bool g_walk_debug_shown;

// An open iteration of a unit list for one scope.
class units_iteration_t {
 public:
  explicit units_iteration_t(units_t& units) : units_(units) { units_.enter_iteration(); }
  ~units_iteration_t() { units_.leave_iteration(); }
  units_iteration_t(const units_iteration_t&) = delete;
  units_iteration_t& operator=(const units_iteration_t&) = delete;

 private:
  units_t& units_;
};

}  // namespace orvane::battle
