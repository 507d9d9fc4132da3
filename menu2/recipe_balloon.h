// `orvane::recipe_balloon_t`: the help balloon's content for a recipe: a table of the required
// items, each with its icon, name, the count the player owns and the count needed, under a title
// and column headings. Measured and laid out once; drawing replays the texts and icon quads.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "menu2/content_balloon.h"
#include "menu2/image_quad.h"
#include "menu2/shared_font.h"
#include "services/game_database.h"

namespace orvane {

// Required items with the count needed of each.
using recipe_requirements_t = std::vector<std::pair<item_t, int32_t>>;

class recipe_balloon_t : public base_balloon_t {
 public:
  struct text_t {
    D3DCOLOR colour = 0;
    SharedFont font;
    int32_t x = 0, y = 0;  // from the content origin
    std::string text;
  };

  recipe_balloon_t(int32_t anchor_x, int32_t anchor_y, const recipe_requirements_t& requirements);

  void draw(int32_t x, int32_t y) override;

  SharedFont main_font, small_font;
  int32_t h = 0, hs = 0;    // the fonts' heights
  int32_t row_pitch = 0;    // R: also the name column's x and the first row's y
  int32_t owned_right = 0;  // column positions from the name column
  int32_t separator_x = 0;
  int32_t needed_right = 0;
  float icon_offset_x = 0.0f, icon_offset_y = 0.0f;
  std::vector<image_quad_t> icons;  // their offsets follow the content origin
  std::vector<text_t> texts;

 private:
  void add_text(const SharedFont& font, D3DCOLOR colour, int32_t x, int32_t y, std::string text);
  void add_right_aligned(const SharedFont& font, int32_t right, int32_t y, std::string text);
  void add_row(const item_t& item, int32_t needed, int32_t y);
  void add_icon(const item_t& item, int32_t y);
};

}  // namespace orvane
