// `orvane::battle::units_t`: the units of one battle field. A list may change while it is walked (a
// unit falls during its own step, a spawner adds one): changes made while an iteration is open go to
// a pending copy, which replaces the live vector when the outermost iteration ends. The list keeps
// its units' skins in the battle's draw list, their ground shadows and the markers of walking
// units on the developer display ('w').
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "battle/field/debug_boxes.h"
#include "battle/unit.h"
#include "media/device/d3d_texture.h"
#include "modes/debug_draw_registry.h"
#include "modes/field_records.h"
#include "modes/footprint_debug_draw.h"

namespace orvane::battle {

class units_t {
 public:
  using vector_t = std::vector<std::shared_ptr<unit_t>>;

  // One shadow vertex: position, colour, texture coordinates (FVF 0x142).
  struct shadow_vertex_t {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
  };

  // `grid` places the walk markers (none without it).
  explicit units_t(system_t* battle, std::shared_ptr<const field::field_grid> grid = nullptr);
  ~units_t();
  units_t(const units_t&) = delete;
  units_t& operator=(const units_t&) = delete;

  // False for an empty pointer or a unit that already belongs to a list; the unit's skin joins the
  // battle's draw list.
  bool add(const std::shared_ptr<unit_t>& unit);
  // The unit's skin leaves the draw list in any case; false when the unit belongs to another list.
  bool remove(unit_t* unit);
  bool remove_shared(const std::shared_ptr<unit_t>& unit) { return remove(unit.get()); }
  // Every unit leaves the list and its skin the draw list.
  void clear();

  // The live vector; walk it between enter_iteration and leave_iteration (or an iteration_t).
  const vector_t& units() const { return live_; }
  // The vector a change goes to: the pending copy while an iteration is open.
  vector_t& vector_in_use();
  void enter_iteration() { ++depth_; }
  // Lowers the depth; at 0 a pending copy replaces the live vector.
  void leave_iteration();
  int depth() const { return depth_; }

  // Advances every unit by the frame's step.
  void update(double step);
  // The walk debug draw 'w' over this list's markers, keeping the shown state of the one before.
  void register_debug_draw(system::debug_draw_registry_t& registry);
  // While the walk debug draw is shown: moves the handle's marker to the grid point, or adds one
  // (2.5 x 2.5 in the colour) when the handle is 0. Otherwise the marker goes and the handle is 0.
  int32_t update_marker(int32_t handle, float grid_x, float grid_z, D3DCOLOR colour);
  // The handle's marker leaves the set (marked changed); an unknown handle does nothing, and 0 (no
  // marker, the handle of every unit while the walk display is off) is not looked up.
  void erase_marker(int32_t handle) {
    if (handle != 0) markers_.erase(handle);
  }

  system_t* battle() const { return battle_; }
  const field::debug_boxes_t& markers() const { return markers_; }
  const std::shared_ptr<footprint_record_t>& footprints() const { return footprints_; }

  // What the shadow draw keeps between frames (draw_unit_shadows).
  struct shadows_t {
    D3DTexture* texture = nullptr;  // one reference while held
    std::vector<shadow_vertex_t> vertices;
    std::vector<uint16_t> indices;
    std::vector<int32_t> alphas;    // the alpha each quad's colours were written with
    int32_t blend_operations = -1;  // whether the device blends by operation; -1 before asked
  };
  shadows_t& shadows() { return shadows_; }

 private:
  void detach(unit_t& unit);
  bool walk_shown() const;

  system_t* battle_;
  std::shared_ptr<const field::field_grid> grid_;
  system::debug_draw_registry_t* registry_ = nullptr;
  field::debug_boxes_t markers_;
  std::shared_ptr<footprint_record_t> footprints_ = std::make_shared<footprint_record_t>();
  vector_t live_;
  std::optional<vector_t> pending_;
  int depth_ = 0;
  shadows_t shadows_;
};

// The ground shadows of the list's units in one draw; nothing while the list is walked.
void draw_unit_shadows(units_t& units);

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
