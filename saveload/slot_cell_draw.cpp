// Drawing a slot cell: the marks of the slots an operation holds, the thumbnail at its brightness,
// the texts in their run colours with their outlines, and the tag picture; also the dragged cell.
#include <algorithm>
#include <cmath>

#include "media/fonts/d3d_font.h"
#include "platform/dinput/input_feed.h"
#include "saveload/save_load_menu.h"
#include "saveload/slot_cell_paint.h"

namespace {

constexpr D3DCOLOR kGhostShade = 0x64000000;
constexpr D3DCOLOR kTargetMark = 0x64FF0000;
constexpr D3DCOLOR kSourceMark = 0x3CC0FF00;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
constexpr D3DCOLOR kInactiveGhostText = 0xFF7F7F7F;

uint8_t Channel(double value) { return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0)); }

// Alpha 255 a, red, green and blue t b.
D3DCOLOR Tint(double a, double b, double t) {
  const uint8_t grey = Channel(t * b);
  return static_cast<D3DCOLOR>(Channel(255.0 * a)) << 24 | grey << 16 | grey << 8 | grey;
}

}  // namespace

void save_load_menu_t::draw_slot_cell(const menu2::CMenu2&,
                                      const menu2::CMenu2Item::SDrawParam& params) {
  slot_cell_t* cell = params.item != nullptr ? cell_of(*params.item) : nullptr;
  if (cell == nullptr) return;
  cell->drawn_x = params.x;
  cell->drawn_y = params.y;
  cell->drawn_width = params.width;
  cell->drawn_height = params.height;
  const auto state = static_cast<size_t>(std::clamp(params.state, 0, 2));
  paint_cell(*cell, params.x, params.y, params.state, params.item->colours[state], false);
}

void save_load_menu_t::paint_cell(const slot_cell_t& cell, float x, float y, int32_t state,
                                  D3DCOLOR colour, bool ghost) {
  const auto& g = geometry;
  const bool lit = cell.has_data || cell.choosable || ghost || dragging();
  if (ghost) paint_quad({x, y, x + g.cell_width, y + g.cell_height}, nullptr, kGhostShade);
  if (!ghost) {
    const bool target = target_slot >= 0 && cell.slot == target_slot;
    const bool source = (source_slot >= 0 && cell.slot == source_slot) ||
                        (pending_slot >= 0 && cell.slot == pending_slot);
    if (target || source) {
      const D3DCOLOR mark = target ? kTargetMark : kSourceMark;
      paint_quad({x, y, x + g.cell_width, y + g.cell_height}, nullptr,
                 state == 2 ? menu2::HalveColour(mark) : mark);
    }
  }

  const menu2::UiImage& thumbnail = cell.thumbnail != nullptr ? cell.thumbnail : empty_thumbnail();
  if (thumbnail != nullptr) {
    const float left = x + g.thumbnail_x, top = y + g.thumbnail_y;
    const double a = ghost ? 0.5 : 1.0;
    const double b = lit && !cell.choosable ? 0.4 : 1.0;
    const double t = state == 2 ? 128.0 : 255.0;
    paint_quad({left, top, left + g.thumbnail_width, top + g.thumbnail_height}, thumbnail.get(),
               Tint(a, b, t));
  }

  D3DCOLOR text_colour = colour;
  if (text_colour == 0) text_colour = state == 2 ? kInactiveGhostText : kWhite;
  const bool outlines = state != 2 && lit && cell.choosable;
  for (size_t run = 0; run < kRunCount; ++run) {
    const text_run_t& text = cell.runs[run];
    const SharedFont& font = run_fonts[run];
    if (text.text.empty() || font == nullptr) continue;
    const bool outlined = outlines && run_outlines[run] != 0;
    paint_text(*font, text.text.c_str(), static_cast<int32_t>(std::trunc(x + text.x)),
               static_cast<int32_t>(std::trunc(y + text.y)),
               text_colour == kWhite ? run_colours[run] : text_colour,
               outlined ? outline_t::eight : outline_t::none, run_outlines[run]);
  }

  if (cell.tag_image != nullptr) {
    const float left = x + g.tag_x, bottom = y + g.tag_y;
    const auto width = static_cast<float>(cell.tag_image->sourceWidth * g.scale);
    const auto height = static_cast<float>(cell.tag_image->sourceHeight * g.scale);
    paint_quad({left, bottom - height, left + width, bottom}, cell.tag_image.get(), kWhite);
  }
}

void save_load_menu_t::draw_drag_ghost(const menu2::CMenu2& widget) {
  if (!dragging() || !const_cast<menu2::CMenu2&>(widget).IsFirstOfGroup()) return;
  const auto dragged = std::find_if(cells.rbegin(), cells.rend(), [this](const slot_cell_t& cell) {
    return cell.slot == dragged_slot;
  });
  POINT pointer{};
  if (dragged == cells.rend() || !GetInputCursorPos(&pointer)) return;
  paint_cell(*dragged, static_cast<float>(pointer.x) + drag_offset_x,
             static_cast<float>(pointer.y) + drag_offset_y, 0, 0, true);
}
