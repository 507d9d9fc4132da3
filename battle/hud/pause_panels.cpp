/*
 * Draws centred pause pictures and, for the items panel, two rows of item icons with their
 * buttons. An items panel is tied to the item box for its whole life: the constructor adds a
 * pending delivery and the destructor ends it unlit, so the item box must outlive the panel.
 */
#include "battle/hud/pause_panels.h"

#include "battle/hud/item_box_panel.h"
#include "menu2/widget_tree.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kButtonFlags = 1;

screen_point_t centred_position(const hud_layout_t& layout, const imageinf_t* image) {
  // Without a picture there is no size to centre. Otherwise a back_width of 1024 and a picture 400
  // wide at scale 1 give x = 312.
  if (image == nullptr) return {0.0f, 0.0f};
  return whole_point((layout.back_width - image_width(image) * layout.s) * 0.5,
                     (layout.back_height - image_height(image) * layout.s) * 0.5);
}

}  // namespace

pause_panel_t::pause_panel_t(const hud_layout_t& layout, uint32_t image_id)
    : s(layout.s),
      image(hud_image(image_id)),
      position(centred_position(layout, image)),
      quad(image, position, layout.s) {}

void pause_panel_t::draw(float alpha) {
  quad.set_alpha(alpha);
  quad.draw(true);
}

items_pause_panel_t::items_pause_panel_t(const hud_layout_t& layout, item_box_panel_t& item_box,
                                         const std::array<const item_tally_t*, 2>& tallies)
    : pause_panel_t(layout, kImage), item_box(item_box), buttons(buttons_t::create(nullptr)) {
  const std::array<float, 2> row_y{73, 169};
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i] = make_icon_layout({position.x + 76 * s, position.y + row_y[i] * s}, s);
    // A null tally is allowed and skips the icon layout for that row.
    if (tallies[i] != nullptr) layout_item_icons(rows[i], *tallies[i]);
    add_icon_buttons(rows[i], *buttons, kButtonFlags);
  }
  if (buttons->enabled != 0) menu2::GetMenuRoot()->BringToFront(buttons.get());
  item_box.expect_delivery();
}

items_pause_panel_t::~items_pause_panel_t() {
  // Matches the constructor's expect_delivery; without it the pending count would stay one too
  // high and the indicator would remain lit.
  item_box.deliver(false);
  for (icon_layout_t& row : rows) remove_icon_buttons(row, *buttons);
}

// The icons' alpha is set only when it changed: they rebuild their digits on every change.
void items_pause_panel_t::draw(float alpha) {
  if (alpha != applied_alpha) {
    applied_alpha = alpha;
    quad.set_alpha(alpha);
    for (icon_layout_t& row : rows) {
      if (row.alpha == alpha) continue;
      row.alpha = alpha;
      for (auto& icon : row.icons) icon->set_alpha(alpha);
    }
  }
  quad.draw(true);
  for (icon_layout_t& row : rows) draw_item_icons(row);
}

}  // namespace orvane::battle
