/*
 * Keeps a column of icons in step with the conditions of one unit. request only queues ids;
 * advance later asks the unit about each and fills or clears that id's quad, then restack assigns
 * rows if anything changed. hit_test reads the same row table to turn a point into a packed id and
 * row, which show_balloon unpacks. A change of unit needs a request(0), since advance checks only
 * the ids that were queued.
 */
#include "battle/hud/status_icons.h"

#include <cmath>

#include "battle/unit.h"
#include "gamedata/btl_text.h"
#include "menu2/widget_tree.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kFirstIconImage = 314;
constexpr uint32_t kFirstBalloonText = 218;

}  // namespace

status_icons_t::status_icons_t(const hud_layout_t& layout) : s(layout.s) {
  first = whole_point(layout.left + 20 * s, layout.top + 136 * s);
  cell = whole(32 * s);
  row_step = whole(29 * s);
  // The rectangle reaches 16 around first and then down by kRows steps: at scale 1 it is 32 + 14 *
  // 29 = 438 high.
  hit_left = first.x - 16 * s;
  hit_top = first.y - 16 * s;
  hit_right = first.x + 16 * s;
  hit_bottom = first.y + 16 * s + kRows * row_step;
}

void status_icons_t::request(int32_t status) {
  if (status == 0) {
    for (int32_t id = 1; id < kIcons; ++id) pending.push_back(id);
  } else if (status > 0 && status < kIcons) {
    pending.push_back(status);
  }
}

bool status_icons_t::status_active(int32_t status) const {
  // No unit counts as no condition, so queued ids then clear their icons.
  return unit && unit->has_status(status);
}

void status_icons_t::advance() {
  bool changed = false;
  while (!pending.empty()) {
    const int32_t id = pending.front();
    pending.pop_front();
    image_quad_t& quad = quads[static_cast<size_t>(id)];
    if (status_active(id)) {
      // An icon already up is left alone, so duplicate requests cause no restack.
      if (quad.source == nullptr) {
        quad.assign_image(hud_image(kFirstIconImage + static_cast<uint32_t>(id)), first, s);
        changed = true;
      }
    } else if (quad.source != nullptr) {
      quad.clear();
      changed = true;
    }
  }
  if (changed) restack();
}

// Rows are taken in id order, so an icon that ends closes its gap.
void status_icons_t::restack() {
  rows_shown = 0;
  for (int32_t id = 0; id < kIcons; ++id) {
    image_quad_t& quad = quads[static_cast<size_t>(id)];
    if (quad.source == nullptr || rows_shown >= kRows) continue;
    quad.offset_x = column_step * static_cast<float>(rows_shown);
    quad.offset_y = row_step * static_cast<float>(rows_shown);
    quad.dirty = true;
    row_ids[static_cast<size_t>(rows_shown++)] = id;
  }
  content = true;
}

bool status_icons_t::in_rectangle(screen_point_t point) const {
  return point.x >= hit_left && point.x < hit_right && point.y >= hit_top && point.y < hit_bottom;
}

int32_t status_icons_t::hit_test(screen_point_t point) const {
  if (!in_rectangle(point) || row_step <= 0.0f) return -1;
  // With a row step of 29, a point 60 below hit_top gives row 2. The rectangle is taller than 14
  // rows, hence the check against kRows.
  const auto row = static_cast<int32_t>(std::floor((point.y - hit_top) / row_step));
  if (row < 0 || row >= kRows || row >= rows_shown) return -1;
  return row_ids[static_cast<size_t>(row)] | (row << 16);
}

uint32_t status_icons_t::show_balloon(int32_t hit) const {
  if (hit < 0) return 0;
  // Undoes hit_test's packing: id 5 in row 2 arrives as 131077.
  const int32_t id = hit & 0xFFFF;
  const auto row = static_cast<float>(hit >> 16);
  const std::string text = btl_text(kFirstBalloonText + static_cast<uint32_t>(id), "");
  return menu2::GetMenuRoot()->ShowTextBalloon(text.c_str(), first.x + row * column_step,
                                               first.y + row * row_step);
}

void status_icons_t::draw() {
  if (!shown || !content) return;
  for (image_quad_t& quad : quads) quad.draw(true);
}

}  // namespace orvane::battle
