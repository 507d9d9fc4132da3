// `orvane::usual::show_item_detail_t`: the panel that describes one item beside a list: its large
// icon, grade stars, number and name, alchemy rate, influence and harvest lines, attribute tags with
// help balloons (buttons of the caller's button set), and its description or the recipes it teaches.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "menu2/buttons.h"
#include "menu2/image_quad.h"
#include "menu2/shared_font.h"
#include "services/game_database.h"
#include "services/game_modes.h"

namespace orvane::usual {

class show_item_detail_t {
 public:
  struct kinddata_t : virtual_t {
    image_quad_t icon;
  };

  show_item_detail_t(float scale, float anchor_x, float anchor_y);
  ~show_item_detail_t();
  show_item_detail_t(const show_item_detail_t&) = delete;
  show_item_detail_t& operator=(const show_item_detail_t&) = delete;

  // Fills the panel; an item without an item row empties it. The tag buttons go into `widget`.
  void set_item(const item_t& item, const ITEMSTOCK* stock,
                const std::shared_ptr<buttons_t>& widget, bool show_icon);
  void clear();
  void draw();

  // What the panel shows, for its owner's layout and for tests.
  const std::string& number_text() const { return texts_[0]; }
  const std::string& name_text() const { return texts_[1]; }
  const std::string& rate_text() const { return texts_[2]; }
  const std::string& description() const { return description_; }
  const std::vector<std::pair<SharedFont, std::string>>& lines() const { return lines_; }
  size_t star_count() const { return stars_.size(); }
  float star_spacing() const { return star_spacing_; }
  const std::vector<uint32_t>& tag_images() const { return tag_ids_; }
  bool shows_icon() { return !kind_.icon.empty(); }
  float icon_scale() const;

  const float scale;
  const screen_point_t anchor;

 private:
  screen_point_t panel_point(float a, float b) const;
  SharedFont line_font(int32_t height);
  void add_line(std::string text);
  void make_influence_lines(const item_t& item);
  void make_harvest_line(const item_t& item);
  void make_description(const item_t& item);
  void make_rate(const item_t& item, const ITEMSTOCK* stock);
  void make_tags(const item_t& item, std::vector<button_t>& buttons);
  void make_stars(const item_t& item);
  void make_icon(const item_t& item, bool show_icon);
  void unlink_widget();

  screen_point_t icon_position_, stars_position_, number_position_, name_position_;
  screen_point_t lines_position_, rate_position_, tags_position_;
  float description_left_, description_top_, description_right_, description_bottom_;
  float star_step_;
  float line_step_;
  float tag_step_;
  SharedFont number_font_;
  SharedFont rate_font_;
  int32_t line_font_height_;
  int32_t long_line_ = 20;
  int32_t line_width_;
  std::map<int32_t, SharedFont> line_fonts_;
  kinddata_t kind_;
  std::vector<image_quad_t> stars_;
  float star_spacing_ = 0.0f;
  std::string texts_[3];
  std::vector<image_quad_t> tags_;
  std::vector<uint32_t> tag_ids_;
  std::vector<std::pair<SharedFont, std::string>> lines_;
  std::string description_;
  std::weak_ptr<buttons_t> widget_;
};

}  // namespace orvane::usual
