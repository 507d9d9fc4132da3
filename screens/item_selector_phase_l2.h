// `orvane::usual::item_selector_phase_l2_t`: the item list page whose rows carry the item's icon, a
// rare mark and a marker for the list's reference item, and whose detail area lists under the
// detail panel the materials of a known recipe with the player's stock of each and, for materials
// that can themselves be made, a recipe balloon. The synthesis and status item pages derive from
// it.
#pragma once

#include <memory>

#include "menu2/shared_font.h"
#include "modes/key_records.h"
#include "screens/item_selector_phase_l1.h"

namespace orvane::usual {

class item_selector_phase_l2_t : public item_selector_phase_l1_t {
 public:
  item_selector_phase_l2_t(book_style_dialog_t* book, const item_page_desc_t& contents,
                           const page_desc_t& desc);
  ~item_selector_phase_l2_t() override;

  // The list's row drawing.
  void draw_row(const menu2::CMenu2& menu, const menu2::CMenu2Item::SDrawParam& param);
  void show_item(const item_t& item, const itemdat_t& entry) override;

  screen_point_t materials_origin;
  screen_point_t material_step;
  screen_point_t number_offset;
  screen_point_t icon_offset;
  float icon_scale;
  screen_point_t name_offset;
  screen_point_t needed_offset;
  screen_point_t owned_offset;
  screen_point_t balloon_offset;
  screen_point_t balloon_size;
  float number_column;
  float separator_column;
  screen_point_t row_icon_offset;
  float row_icon_scale;
  float name_column;
  float amount_column;
  screen_point_t rare_mark_offset;
  float rare_mark_scale;
  screen_point_t marker_offset;
  float marker_scale;
  id_virtual_t balloon_key{0};
  SharedFont material_font;

 private:
  void add_material_line(const item_t& material, int32_t needed, int32_t line);
};

}  // namespace orvane::usual
