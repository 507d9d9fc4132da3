// The pause panels drawn in the middle of the screen over the dimmed battle: the plain pause
// picture, and the items panel with two grids of the items gathered so far in this battle.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "battle/hud/hud_calls.h"
#include "battle/hud/hud_layout.h"
#include "menu2/buttons.h"
#include "menu2/image_quad.h"
#include "menu2/item_icons.h"

namespace orvane::battle {

class item_box_panel_t;

class pause_panel_t {
 public:
  pause_panel_t(const hud_layout_t& layout, uint32_t image_id);
  virtual ~pause_panel_t() = default;
  pause_panel_t(const pause_panel_t&) = delete;
  pause_panel_t& operator=(const pause_panel_t&) = delete;

  virtual void draw(float alpha);

  float s;
  const imageinf_t* image;
  screen_point_t position;
  image_quad_t quad;
};

class std_pause_panel_t : public pause_panel_t {
 public:
  static constexpr uint32_t kImage = 339;
  explicit std_pause_panel_t(const hud_layout_t& layout) : pause_panel_t(layout, kImage) {}
};

class items_pause_panel_t : public pause_panel_t {
 public:
  static constexpr uint32_t kImage = 343;

  // Opening the panel starts a pending delivery of the item box; closing it ends that unlit.
  items_pause_panel_t(const hud_layout_t& layout, item_box_panel_t& item_box,
                      const std::array<const item_tally_t*, 2>& tallies);
  ~items_pause_panel_t() override;

  void draw(float alpha) override;

  item_box_panel_t& item_box;
  std::shared_ptr<buttons_t> buttons;
  std::array<icon_layout_t, 2> rows;
  float applied_alpha = 1.0f;
};

}  // namespace orvane::battle
