// The icon grid: icons of an item-to-count map laid out row by row, a button with an item balloon
// over each, and drawing them all under one device state.
#include "menu2/balloon_factories.h"
#include "menu2/flat_quad_states.h"
#include "menu2/item_icons.h"

namespace orvane {

icon_layout_t make_icon_layout(screen_point_t position, float scale) {
  icon_layout_t layout;
  layout.scale = scale;
  // Icons are placed by their centres, half a cell in from the corner. Position (100, 40) at scale
  // 2 puts the first centre at (132, 72) and the next one 64 to the right.
  layout.first_x = position.x + 16.0f * scale;
  layout.first_y = position.y + 16.0f * scale;
  layout.column_step = layout.row_step = 32.0f * scale;
  layout.columns = 10;
  layout.rows = 3;
  layout.numbered = true;
  return layout;
}

void layout_item_icons(icon_layout_t& layout, const item_counts_t& counts) {
  // The old icons live until the return, so no new icon can be given the address of an old one,
  // which is what the button keys are made from.
  const std::vector<std::unique_ptr<item_icon_t>> previous = std::move(layout.icons);
  layout.icons.clear();
  int32_t column = 0, row = 0;
  screen_point_t centre{layout.first_x, layout.first_y};
  for (const auto& [item, count] : counts) {
    // The wrap waits for the next entry, so a full last row alone does not end the loop: with 10
    // columns and 3 rows, entry 31 raises the row to 3 and stops it.
    if (column >= layout.columns) {
      column = 0;
      if (++row >= layout.rows) break;
      centre.x = layout.first_x;
      centre.y += layout.row_step;
    }
    if (!is_no_item(item)) {
      std::unique_ptr<item_icon_t> icon =
          layout.numbered
              ? std::make_unique<numbered_item_icon_t>(count, item, centre, layout.scale)
              : std::make_unique<item_icon_t>(item, centre, layout.scale);
      icon->set_offset(screen_point_t{layout.offset_x, layout.offset_y});
      icon->set_alpha(layout.alpha);
      layout.icons.push_back(std::move(icon));
    }
    centre.x += layout.column_step;
    ++column;
  }
}

void add_icon_buttons(icon_layout_t& layout, buttons_t& buttons, uint32_t flags) {
  for (const std::unique_ptr<item_icon_t>& icon : layout.icons) {
    const image_quad_t hit_area(
        solid_source_t(icon->hit_left, icon->hit_top, icon->hit_right, icon->hit_bottom, 0));
    // The address is unique among living icons, which makes it usable as a key. The hit square is
    // read now, so the button has to be made after the icon is placed.
    buttons.buttons.push_back(button_t::with_id(reinterpret_cast<button_t::key_t>(icon.get()),
                                                flags, make_item_balloon(icon->item, false),
                                                {hit_area}));
  }
}

void remove_icon_buttons(icon_layout_t& layout, buttons_t& buttons) {
  for (const std::unique_ptr<item_icon_t>& icon : layout.icons) {
    const auto key = reinterpret_cast<button_t::key_t>(icon.get());
    // The search starts afresh after each erase, as erasing can invalidate the iterator, and runs
    // until the key is gone, so buttons added twice for one icon are removed too.
    for (auto found = buttons.find(key); found != buttons.end(); found = buttons.find(key))
      buttons.erase(found);
  }
}

void draw_item_icons(icon_layout_t& layout) {
  const flat_quad_states_t states;
  for (const std::unique_ptr<item_icon_t>& icon : layout.icons) icon->draw_2d(false);
}

}  // namespace orvane
