// `orvane::field::enter_t`: a field's entry grid of 2.5-unit cells, open or closed, with the
// occupants standing on each cell (layer 0) and those that reserved it (layer 1).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/bound_shape.h"
#include "battle/field/collision.h"
#include "battle/field/debug_boxes.h"
#include "battle/field/point.h"
#include "core/value.h"
#include "modes/debug_draw_registry.h"
#include "modes/field_records.h"

namespace orvane::field {

class enter_t : public std::enable_shared_from_this<enter_t> {
 public:
  // Whatever stands on the grid: every battle unit. Held by shared pointer; the grid keeps weak
  // ones, which expire when the occupant dies and are cleaned up the next time their cell changes.
  class object_t : public enter_occupant_t, public std::enable_shared_from_this<object_t> {
   public:
    object_t();
    ~object_t() override;
    object_t(const object_t&) = delete;
    object_t& operator=(const object_t&) = delete;

    int32_t side = 1;  // 1 the player's, 2 enemies and treasure boxes; a side may share a cell
    // The cells this occupant covers; never null, one bound reference held.
    const bound_shape_t* footprint() const { return footprint_; }
    void set_footprint(const bound_shape_t* shape) { footprint_ = shape; }
    // Per layer, the cells on which it is listed, sorted by y, then x.
    const std::vector<point_t>& occupied(int layer) const { return occupied_[layer]; }

   private:
    friend class enter_t;
    const bound_shape_t* footprint_;
    std::array<std::vector<point_t>, 2> occupied_;
  };

  // Cells take their geometry from the field, which fills it before the build.
  enter_t(std::shared_ptr<const field_grid> geometry, system::debug_draw_registry_t* registry);
  ~enter_t();
  enter_t(const enter_t&) = delete;
  enter_t& operator=(const enter_t&) = delete;

  // Classifies every cell from the walk mesh (or none) and the side document; the open count.
  int32_t build(const collision_t* walk_mesh, const j2b::value_t& side_document);
  // Sets the cells of one side-document list ("enter" or "keepout") open or closed.
  void apply_cells(const std::string& key, const j2b::value_t& side_document, bool open);

  // The cell's occupants of the layer, or null outside the grid.
  const std::vector<std::weak_ptr<enter_occupant_t>>* cell_layer(point_t cell, int layer) const;
  void place(object_t* occupant, int layer, point_t cell);
  void remove_layer(object_t* occupant, int layer);
  void remove(object_t* occupant);

  // 0 closed, outside or taken by another side; 1 taken by the same side; 2 free or only the
  // occupant's own.
  int cell_state(int layer, const object_t* occupant, point_t cell) const;
  // The worst cell state over the shape placed at the cell.
  int shape_state(const bound_shape_t* shape, point_t cell, const object_t* occupant,
                  int layer) const;
  // How far the shape can walk in a straight line from one cell toward another; the start when no
  // step of the way was ever clear.
  point_t walk_line(point_t from, point_t to, const bound_shape_t* shape) const;

  bool inside(point_t cell) const;
  bool is_open(point_t cell) const;
  int32_t open_count() const { return open_count_; }
  uint32_t revision() const { return grid_->revision; }
  // Cells and revision, shared with the developer display.
  std::shared_ptr<const enter_grid> grid() const { return grid_; }
  system::debug_draw_registry_t* registry() const { return registry_; }

  // The developer display's ground boxes of the grid.
  std::array<debug_boxes_t, 2> debug_boxes;

 private:
  grid_cell_t& at(point_t cell) { return grid_->cells[index(cell)]; }
  const grid_cell_t& at(point_t cell) const { return grid_->cells[index(cell)]; }
  size_t index(point_t cell) const;
  void open_from_walk_mesh(const collision_t& walk_mesh);
  void close_border();
  int32_t count_open() const;
  // Takes the occupant off one cell it is listed on.
  void leave(object_t* occupant, int layer, point_t cell);
  void bump_revision();

  std::shared_ptr<const field_grid> geometry_;
  system::debug_draw_registry_t* registry_;
  std::shared_ptr<enter_grid> grid_ = std::make_shared<enter_grid>();
  int32_t open_count_ = 0;
};

}  // namespace orvane::field
