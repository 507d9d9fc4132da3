// Drawing the rest of the slot screen: the page tabs and command items with their marks, and over
// the frame the title, the caption, the bin and the dragged cell.
#include <cmath>

#include "media/fonts/d3d_font.h"
#include "saveload/save_load_menu.h"
#include "saveload/slot_cell_paint.h"

namespace {

constexpr D3DCOLOR kCurrentMark = 0x3C00FFA0;
constexpr D3DCOLOR kSlotScreenDrawSourceMark = 0x3CC0FF00;
constexpr D3DCOLOR kTextOutline = 0x80000000;
constexpr D3DCOLOR kCaptionOutline = 0xFF000000;
constexpr D3DCOLOR kCaptionColour = 0xFFC8FFFF;

void PaintCellMark(const menu2::CMenu2Item::SDrawParam& params, D3DCOLOR colour) {
  paint_quad({params.x, params.y, params.x + params.width, params.y + params.height}, nullptr,
             colour);
}

// The item's text over a one-pixel outline on its four sides, then the default draw.
void DrawMarkedItem(const menu2::CMenu2& menu, const menu2::CMenu2Item::SDrawParam& params,
                    bool outlined) {
  if (outlined) {
    static constexpr float kSides[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& side : kSides) params.item->DrawText(kTextOutline, params, side);
  }
  menu2::CDefaultDraw()(menu, params);
}

// The picture with its top-left at (x, y), at its size times the scale.
void PaintPicture(const menu2::UiImage& picture, float x, float y, double scale) {
  if (picture == nullptr) return;
  const auto width = static_cast<float>(picture->sourceWidth * scale);
  const auto height = static_cast<float>(picture->sourceHeight * scale);
  paint_quad({x, y, x + width, y + height}, picture.get(), 0xFFFFFFFF);
}

}  // namespace

void save_load_menu_t::draw_page_tab(const menu2::CMenu2& bar,
                                     const menu2::CMenu2Item::SDrawParam& params) {
  if (params.item == nullptr) return;
  const int32_t page = params.item->value;
  const bool holds_source = source_slot >= 0 && source_slot / kSlotsPerPage == page;
  const bool current = page == current_page;
  if (holds_source) PaintCellMark(params, kSlotScreenDrawSourceMark);
  if (!holds_source && current) PaintCellMark(params, kCurrentMark);
  DrawMarkedItem(bar, params, current);
}

void save_load_menu_t::draw_command_item(const menu2::CMenu2& bar,
                                         const menu2::CMenu2Item::SDrawParam& params) {
  if (params.item == nullptr) return;
  const bool marked = is_command_marked(params.item->value);
  if (marked) PaintCellMark(params, kCurrentMark);
  DrawMarkedItem(bar, params, marked);
}

bool save_load_menu_t::is_command_marked(int32_t command) const {
  return command == mode || (command == 1 && mode == 4) || (command == 2 && mode == 5);
}

void save_load_menu_t::draw_frame_extras(const menu2::CMenu2& frame_widget) {
  PaintPicture(title_image, title_x, title_y, geometry.scale);
  if (!caption.empty() && caption_font != nullptr) {
    int32_t width = 0, height = 0;
    caption_font->GetTextExtent(caption.c_str(), &width, &height);
    const auto x = static_cast<int32_t>(std::trunc(geometry.caption_centre_x)) - width / 2;
    paint_text(*caption_font, caption.c_str(), x, static_cast<int32_t>(geometry.caption_top),
               kCaptionColour, outline_t::four, kCaptionOutline);
  }
  PaintPicture(bin_image, static_cast<float>(bin_rect.left), static_cast<float>(bin_rect.top),
               geometry.scale);
  draw_drag_ghost(frame_widget);
}
