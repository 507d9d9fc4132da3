// `orvane::field::draw_list_t`: the field mode's drawables, projected to the screen with one call
// a frame, sorted far to near and drawn; and drawn again, fog off, in each model pass.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/field/drawable.h"

namespace orvane::field {

class draw_list_t {
 public:
  struct entry_t {
    drawable_t* drawable = nullptr;
    D3DXVECTOR3 screen;  // the position projected by the last sort
  };

  draw_list_t() = default;
  // Lets every drawable go.
  ~draw_list_t();
  draw_list_t(const draw_list_t&) = delete;
  draw_list_t& operator=(const draw_list_t&) = delete;

  // Appends the drawable; false when it is null or already in a list.
  bool add(drawable_t* drawable);
  // Every listed drawable leaves the list.
  void clear();
  // With `sort` set: positions projected with the device's viewport and transforms and the list
  // sorted by depth, greatest first; then every shown drawable draws, in list order.
  void sort_and_draw();
  // Every shown drawable draws its part of the pass with fog off; fog comes back afterwards. True.
  bool draw_pass(int32_t pass);

  std::vector<entry_t> entries;
  bool sort = true;

 private:
  void project_and_sort();
};

}  // namespace orvane::field
