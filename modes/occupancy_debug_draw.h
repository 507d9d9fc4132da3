// The developer display's markers of occupied entry cells ('o'): a small quad at the corner of every
// cell someone stands on, and one in another colour where someone reserved the cell; rebuilt when the
// grid's revision moves.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/debug_draw.h"
#include "modes/field_records.h"

namespace orvane::field {

inline constexpr D3DCOLOR standing_marker_colour = 0x8000ff00;
inline constexpr D3DCOLOR reserved_marker_colour = 0x8000ffff;
inline constexpr float occupancy_marker_size = 2.5f;

// The markers of layer 0, then those of layer 1.
void occupied_cells(const enter_grid& grid, system::debug_draw_vertices& vertices,
                    system::debug_draw_indices& indices);

class debug_draw_functor_t {
 public:
  debug_draw_functor_t(std::weak_ptr<const field_grid> field, std::weak_ptr<const enter_grid> grid)
      : field_(std::move(field)), grid_(std::move(grid)) {}

  void operator()();

  const system::debug_draw_vertices& vertices() const { return vertices_; }
  const system::debug_draw_indices& indices() const { return indices_; }

 private:
  std::weak_ptr<const field_grid> field_;
  std::weak_ptr<const enter_grid> grid_;
  uint32_t built_revision_ = 0;
  system::debug_draw_vertices vertices_;
  system::debug_draw_indices indices_;
};

}  // namespace orvane::field
