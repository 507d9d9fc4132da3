// Filling a slot cell from its save: thumbnail and text, label, date, tag and where each text goes.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "media/fonts/d3d_font.h"
#include "platform/text/sjis_text.h"
#include "saveload/save_load_menu.h"
#include "saveload/slot_cell.h"
#include "saveload/thumbnail_files.h"

namespace {

constexpr D3DCOLOR kChoosableColour = 0xFFFFFFFF;
constexpr D3DCOLOR kGreyColour = 0xFF808080;

struct extent_t {
  int32_t width = 0, height = 0;
};

extent_t Measure(const SharedFont& font, const std::string& text) {
  extent_t extent;
  if (font != nullptr && !text.empty())
    font->GetTextExtent(text.c_str(), &extent.width, &extent.height);
  return extent;
}

bool ChoosableByMode(int32_t mode, int32_t slot, bool has_data) {
  if (has_data) return mode == 1 ? slot < kSlotCount : slot < kOrdinarySlotCount;
  return (mode == 4 || mode == 5) && slot < kOrdinarySlotCount;
}

}  // namespace

void save_load_menu_t::fill_slot_cell(int32_t slot, slot_cell_t& cell, menu2::CMenu2& grid,
                                      int16_t tag) {
  SaveSlotInfo info;
  cell.has_data = read_slot(slot, info);
  cell.slot = slot;
  cell.tag = tag;
  cell.choosable = false;
  cell.thumbnail.reset();
  auto& runs = cell.runs;
  for (auto& run : runs) run = {};
  if (cell.has_data) {
    D3DTexture* texture = nullptr;
    std::string text;
    if (LoadThumbnail(static_cast<PathKey>(path_key), slot, &texture, &text) == 0 &&
        texture != nullptr)
      cell.thumbnail = menu2::UiImage(texture, [](D3DTexture* record) { record->Release(); });
    const auto& font = run_fonts[kRunThumbnailText];
    if (!text.empty())
      text = cut_to_width(
          std::move(text), geometry.thumbnail_text_width,
          [&font](std::string_view part) { return Measure(font, std::string(part)).width; });
    runs[kRunLabel].text.assign(info.header.label,
                                strnlen(info.header.label, sizeof info.header.label));
    runs[kRunThumbnailText].text = std::move(text);
    runs[kRunDate].text = slot_date_text(info.time);
  } else {
    runs[kRunLabel].text = SjisText("データ無し");
  }
  cell.choosable = mode == 0 ? can_choose(slot, info) : ChoosableByMode(mode, slot, cell.has_data);
  cell.tag_image = tag == kSlotTagQuick ? quick_image : tag == kSlotTagNewest ? new_image : nullptr;
  char number[16];
  std::snprintf(number, sizeof number, "%03d", slot + 1);
  runs[kRunNumber].text = number;
  if (cell.tag_image == nullptr && (tag == kSlotTagQuick || tag == kSlotTagNewest))
    runs[kRunTag].text = tag == kSlotTagQuick ? "Quick" : "New";
  place_runs(cell);
  if (cell.thumbnail == nullptr) empty_thumbnail();

  const D3DCOLOR colour = cell.choosable ? kChoosableColour : kGreyColour;
  auto item = menu2::CMenu2Item::ConstructColored(runs[kRunLabel].text.c_str(),
                                                  cell.choosable ? 0 : menu2::kItemRefusesDecide,
                                                  colour, static_cast<int32_t>(cells.size()));
  grid.AddItem(item);
}

void save_load_menu_t::place_runs(slot_cell_t& cell) const {
  const auto& g = geometry;
  const double s = g.scale, m = g.margin, W = g.cell_width, H = g.cell_height;
  auto& runs = cell.runs;
  runs[kRunNumber].x = g.margin;
  runs[kRunNumber].y = static_cast<float>(2 * m - (g.number_font - g.label_font));
  // The label starts at its indent, or after the number where the number's font is wider than
  // the indent leaves room for: the two never run into each other.
  const extent_t number = Measure(run_fonts[kRunNumber], runs[kRunNumber].text);
  runs[kRunLabel].x = std::max(static_cast<float>(g.label_indent + m),
                               runs[kRunNumber].x + static_cast<float>(number.width));
  runs[kRunLabel].y = static_cast<float>(2 * m);
  runs[kRunThumbnailText].x = static_cast<float>(g.text_indent + m);
  runs[kRunThumbnailText].y = static_cast<float>(((H - m) - 2 * m) / 2 + 2.75 * s);
  const extent_t date = Measure(run_fonts[kRunDate], runs[kRunDate].text);
  runs[kRunDate].x = static_cast<float>((W - g.thumbnail_width - 2 * m) - date.width);
  runs[kRunDate].y = static_cast<float>(H - m - date.height);
  const extent_t tag = Measure(run_fonts[kRunTag], runs[kRunTag].text);
  runs[kRunTag].x = g.margin;
  runs[kRunTag].y = static_cast<float>(H - m - tag.height);
}

const menu2::UiImage& save_load_menu_t::empty_thumbnail() {
  // Looked for once: a missing picture is not searched for again on every frame.
  if (!empty_thumbnail_loaded_) empty_thumbnail_image = picture("thumbnail_empty");
  empty_thumbnail_loaded_ = true;
  return empty_thumbnail_image;
}
