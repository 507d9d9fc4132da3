// Item icons: the small picture of an item (or of an interface image) with a square hit area,
// optionally with its count in digit images at the lower right; and the icon grid that lays out an
// item-to-count map, gives each icon a button with an item balloon, and draws them all.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "menu2/buttons.h"
#include "menu2/image_quad.h"
#include "services/game_database.h"
#include "services/game_modes.h"

namespace orvane {

// Item 0 in any style or plus level is no item.
inline bool is_no_item(const item_t& item) { return (item.id & 0xFFFF) == 0; }

class item_icon_t : public virtual_t {
 public:
  item_icon_t() = default;
  item_icon_t(const item_t& item, screen_point_t position, float scale);

  // The item's small icon at the scale, else its large icon scaled so that its larger side is
  // 32 x scale; nothing for item 0 or an item without an icon record. The offset stays as stored,
  // while the quad starts at offset 0.
  void set_item(const item_t& item, screen_point_t position, float scale);
  // An interface image in place of an item picture.
  void set_image(uint32_t image_id, screen_point_t position, float scale);
  void clear();

  // Each answers false and changes nothing when the value is the one stored.
  virtual bool set_offset(screen_point_t offset);
  virtual bool set_alpha(float value);
  // With the standard alpha blend, no lighting, fog or depth.
  virtual void draw_2d(bool keep_device_state);
  virtual void draw();

  item_t item;
  image_source_t image;
  float offset_x = 0.0f, offset_y = 0.0f;
  float alpha = 1.0f;
  image_quad_t quad;
  float hit_left = 0.0f, hit_top = 0.0f, hit_right = 0.0f, hit_bottom = 0.0f;

 private:
  void set_hit_square(screen_point_t position, float scale);
};

class image_item_icon_t : public item_icon_t {
 public:
  image_item_icon_t(uint32_t image_id, screen_point_t position, float scale);
};

// The count in the digit images 160 to 169, right-aligned near the icon's lower right.
class numbered_item_icon_t : public item_icon_t {
 public:
  static constexpr uint32_t kFirstDigitImage = 160;

  numbered_item_icon_t(int32_t count, const item_t& item, screen_point_t position, float scale);

  // Builds the digits again only for a new count.
  void set_count(int32_t count);

  bool set_offset(screen_point_t offset) override;
  bool set_alpha(float value) override;
  void draw_2d(bool keep_device_state) override;
  void draw() override;

  float scale = 1.0f;
  int32_t count = 0;
  std::vector<image_quad_t> digits;  // most significant first
};

// The digit images, looked up at the first count ever shown and kept (null where missing).
const std::array<const imageinf_t*, 10>& digit_images();

using item_counts_t = std::map<item_t, int32_t>;

// An icon grid and the icons it last laid out.
struct icon_layout_t {
  float scale = 1.0f;
  float first_x = 0.0f, first_y = 0.0f;  // the centre of the first icon
  float column_step = 0.0f, row_step = 0.0f;
  int32_t columns = 0, rows = 0;
  float offset_x = 0.0f, offset_y = 0.0f;  // given to every icon
  float alpha = 1.0f;
  bool numbered = false;
  std::vector<std::unique_ptr<item_icon_t>> icons;
};

// Ten columns and three rows of numbered icons 32 x scale apart, the first cell's corner at the
// position.
icon_layout_t make_icon_layout(screen_point_t position, float scale);
// An icon per entry in map order, row by row; item 0 leaves its cell empty and entries beyond the
// grid are dropped. The previous icons are destroyed: their buttons must have been removed.
void layout_item_icons(icon_layout_t& layout, const item_counts_t& counts);
// The same for a map keyed by item ids (anything with `bits()`), each resolved first.
template <typename IdCounts>
requires requires(const typename IdCounts::key_type& id) { id.bits(); }
void layout_item_icons(icon_layout_t& layout, const IdCounts& counts) {
  item_counts_t resolved;
  for (const auto& [id, count] : counts)
    resolved.emplace(GameDatabaseServices().resolve_item(id.bits()), count);
  layout_item_icons(layout, resolved);
}
// A transparent button over each icon's hit square, keyed by the icon, with its item balloon.
void add_icon_buttons(icon_layout_t& layout, buttons_t& buttons, uint32_t flags);
void remove_icon_buttons(icon_layout_t& layout, buttons_t& buttons);
void draw_item_icons(icon_layout_t& layout);

}  // namespace orvane
