// `orvane::item_balloon_t`: the help balloon's content for an item: its name, its rarity, its
// description lines and an optional extra line, laid out once when it is made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu2/content_balloon.h"
#include "menu2/shared_font.h"
#include "services/game_database.h"

namespace orvane {

class item_balloon_t : public base_balloon_t {
 public:
  // With `with_extra_line`, an item with an extra record shows its number through interface text
  // 39.
  item_balloon_t(int32_t anchor_x, int32_t anchor_y, const item_t& item, bool with_extra_line);

  void draw(int32_t x, int32_t y) override;

  SharedFont font;  // one font for every line
  std::string name;
  std::string rarity;  // interface text 130 for a rare item
  std::string extra_line;
  std::vector<std::string> description;
  int32_t line_pitch = 0;
  int32_t name_x = 0, name_y = 0;
  int32_t rarity_x = 0, rarity_y = 0;
  int32_t description_x = 0, description_y = 0;
  int32_t step_x = 0, step_y = 0;
  int32_t extra_x = 0, extra_y = 0;
};

// The extra line: interface text 39 with the third word of the extra record; empty without a
// record, or (logged) when the text is not a pattern for one number.
std::string item_extra_line(const item_t& item);

}  // namespace orvane
