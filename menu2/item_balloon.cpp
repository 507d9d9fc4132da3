/*
 * Lays out and draws an item's text balloon. The constructor fetches the texts once and derives
 * line positions, width and height from the font; draw then places the stored lines relative to
 * the point it is given, without measuring again. Name, rarity, description and extra line follow
 * from top to bottom, and an empty rarity or extra line is left out.
 */
#include "menu2/item_balloon.h"

#include <algorithm>
#include <optional>

#include "core/integer_format.h"
#include "core/log.h"
#include "media/fonts/d3d_font.h"
#include "menu2/balloon_fonts.h"

namespace orvane {

namespace {

constexpr int32_t kRarityText = 130;
constexpr int32_t kExtraLineText = 39;
constexpr uint32_t kRareStyle = 1;
constexpr D3DCOLOR kRarityColour = 0xFFC5B923;

uint32_t StyleOf(const item_t& item) { return (item.id >> 16) & 0xFF; }

}  // namespace

std::string item_extra_line(const item_t& item) {
  if (item.extra == nullptr) return std::string();
  const std::string pattern = btl_text(kExtraLineText, "");
  const auto value = static_cast<int32_t>(item.extra->count_limit);
  // The text comes from the table: it places one number and nothing else.
  const std::optional<std::string> line = FormatOneInteger(pattern, value);
  if (!line) {
    LogPrintf("warning: interface text %d is not a pattern for one number: %s", kExtraLineText,
              pattern.c_str());
    return std::string();
  }
  return *line;
}

item_balloon_t::item_balloon_t(int32_t x, int32_t y, const item_t& item, bool with_extra_line) {
  anchor_x = x;
  anchor_y = y;
  const game_database_services& database = GameDatabaseServices();
  font = balloon_main_font();
  name = database.item_name(item);
  if (StyleOf(item) == kRareStyle) rarity = btl_text(kRarityText, "");
  if (with_extra_line) extra_line = item_extra_line(item);
  description = database.item_description_lines(item);

  const int32_t cell = font != nullptr ? static_cast<int32_t>(font->cellHeight) : 0;
  // Rounds 1.2 times the cell height to the nearest whole pixel: a cell of 12 gives 14.4, so a
  // pitch of 14. Without a font both are 0.
  line_pitch = static_cast<int32_t>(cell * static_cast<double>(1.2f) + 0.5);
  rarity_y = line_pitch;
  // The description moves down one line when the rarity line takes the second row.
  description_y = rarity.empty() ? line_pitch : 2 * line_pitch;
  step_y = line_pitch;
  const auto lines = static_cast<int32_t>(description.size());
  extra_y = description_y + lines * line_pitch;

  width =
      std::max({text_width(font, name), text_width(font, rarity), text_width(font, extra_line)});
  for (const std::string& line : description) width = std::max(width, text_width(font, line));
  // The last description line counts as a cell, not a full pitch. With cell 12, pitch 14, three
  // lines and no rarity or extra line, this is 14 + 28 + 12 = 54; with no description it comes to
  // 12, the name alone.
  height = description_y + (lines - 1) * line_pitch + cell + (extra_line.empty() ? 0 : cell);
}

void item_balloon_t::draw(int32_t x, int32_t y) {
  draw_text(font, kBalloonTitleColour, name, x + name_x, y + name_y);
  if (!rarity.empty()) draw_text(font, kRarityColour, rarity, x + rarity_x, y + rarity_y);
  if (!extra_line.empty())
    draw_text(font, kBalloonTextColour, extra_line, x + extra_x, y + extra_y);
  for (size_t i = 0; i < description.size(); ++i) {
    const auto n = static_cast<int32_t>(i);
    draw_text(font, kBalloonTextColour, description[i], x + description_x + n * step_x,
              y + description_y + n * step_y);
  }
}

}  // namespace orvane
