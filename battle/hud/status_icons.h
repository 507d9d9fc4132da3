// `battle::status_icons_t`: the column of the shown unit's status-condition icons at the left edge
// of the battle screen, restacked when a condition starts or ends, with a help balloon per row.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

#include "battle/hud/hud_layout.h"
#include "menu2/image_quad.h"

namespace orvane::battle {

class unit_t;

class status_icons_t {
 public:
  static constexpr int32_t kIcons = 15;  // ids 1 to 14 are used
  static constexpr int32_t kRows = 14;

  explicit status_icons_t(const hud_layout_t& layout);

  // 0 queues every id, 1 to 14 that id; anything else is ignored.
  void request(int32_t status);
  void advance();
  // The status id in the low 16 bits and the row in the high 16 bits, or -1.
  int32_t hit_test(screen_point_t point) const;
  bool in_rectangle(screen_point_t point) const;
  // The balloon token, 0 when none was asked for.
  uint32_t show_balloon(int32_t hit) const;
  void draw();

  float s;
  bool shown = true;
  std::shared_ptr<unit_t> unit;
  screen_point_t first;
  float cell = 32.0f;
  float column_step = 0.0f, row_step = 29.0f;
  float hit_left = 0, hit_top = 0, hit_right = 0, hit_bottom = 0;
  bool content = false;
  std::deque<int32_t> pending;
  std::array<image_quad_t, kIcons> quads;
  // The status id shown in each row, in row order.
  std::array<int32_t, kRows> row_ids{};
  int32_t rows_shown = 0;

 private:
  bool status_active(int32_t status) const;
  void restack();
};

}  // namespace orvane::battle
