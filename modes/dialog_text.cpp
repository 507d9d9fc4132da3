/*
 * Turns a text, a position and an alignment into font draws at whole pixels. The measured extent
 * gives an offset that is added to the position, and the outlined form draws its copies before the
 * text itself. Lists settle that offset once, when an entry is added, and drawing them only
 * replays the stored positions. The colour is a field of the font, set before drawing and not
 * restored, so the font keeps the last colour used.
 */
#include "modes/dialog_text.h"

#include <cstdio>

#include "core/utilities.h"
#include "media/fonts/d3d_font.h"

namespace orvane::usual {
namespace {

bool is_empty(const char* text) { return text == nullptr || text[0] == '\0'; }

// The offset along one axis: the whole extent back for a far edge, half of it for the centre
// (truncated toward zero, so an odd width w moves by -(w - 1) / 2).
int32_t axis_offset(int32_t alignment, int32_t extent) {
  if (alignment > 0) return -extent;
  if (alignment == 0) return extent / -2;
  return 0;
}

void draw_in_colour(const char* text, D3DFont& font, int32_t x, int32_t y, D3DCOLOR colour) {
  font.colour = colour;
  font.Draw(text, x, y, true);
}

}  // namespace

std::string colour_tag(D3DCOLOR colour) {
  // The tag takes eight characters and a terminator. Alpha is left out: 0x80ff8000 gives
  // "[ff8000]".
  char tag[16];
  std::snprintf(tag, sizeof tag, "[%02x%02x%02x]", (colour >> 16) & 0xffu, (colour >> 8) & 0xffu,
                colour & 0xffu);
  return tag;
}

text_offset_t measure_text_offset(const char* text, const D3DFont& font,
                                  text_alignment_t alignment) {
  // Only when both axes are below 0 is measuring skipped; a single one gets 0 from `axis_offset`.
  // A 41 by 13 text aligned (1, 0) moves by (-41, -6).
  if ((alignment.horizontal < 0 && alignment.vertical < 0) || is_empty(text)) return {};
  int32_t width = 0;
  int32_t height = 0;
  font.GetTextExtent(text, &width, &height);
  return {axis_offset(alignment.horizontal, width), axis_offset(alignment.vertical, height)};
}

void draw_text_outlined(const char* text, D3DFont& font, int32_t x, int32_t y, D3DCOLOR colour,
                        D3DCOLOR outline) {
  if (is_empty(text)) return;
  if (has_outline(outline)) {
    font.colour = outline;
    // The range is lopsided: the outline reaches one pixel left and up but two right and down. The
    // centre is left to the text, which is drawn last so that it lies on top.
    for (int32_t dy = -1; dy <= 2; ++dy) {
      for (int32_t dx = -1; dx <= 2; ++dx) {
        if (dx != 0 || dy != 0) font.Draw(text, x + dx, y + dy, true);
      }
    }
  }
  draw_in_colour(text, font, x, y, colour);
}

namespace {

// The pixel position of a rounded, aligned text.
text_position_t rounded_position(const char* text, const D3DFont& font, float x, float y,
                                 text_alignment_t alignment) {
  // The position is rounded before the whole-pixel offset is added: x 10.5 becomes 10, and
  // centring a width of 41 then gives -10.
  const text_offset_t offset = measure_text_offset(text, font, alignment);
  return {static_cast<int32_t>(RoundHalfEvenF(x)) + offset.dx,
          static_cast<int32_t>(RoundHalfEvenF(y)) + offset.dy};
}

}  // namespace

void draw_text_rounded(const char* text, D3DFont& font, float x, float y,
                       text_alignment_t alignment, D3DCOLOR colour) {
  if (is_empty(text)) return;
  const text_position_t at = rounded_position(text, font, x, y, alignment);
  draw_in_colour(text, font, at.x, at.y, colour);
}

void draw_text_outlined_rounded(const char* text, D3DFont& font, float x, float y,
                                text_alignment_t alignment, D3DCOLOR colour, D3DCOLOR outline) {
  if (is_empty(text)) return;
  const text_position_t at = rounded_position(text, font, x, y, alignment);
  draw_text_outlined(text, font, at.x, at.y, colour, outline);
}

void add_aligned_text(const SharedFont& font, text_alignment_t alignment, text_entries_t& entries,
                      text_position_t position, const std::string& text) {
  if (text.empty()) return;
  // Without a font nothing can be measured, so the entry keeps the bare position, and
  // `draw_text_entries` passes over it.
  text_offset_t offset;
  if (font) offset = measure_text_offset(text.c_str(), *font, alignment);
  entries.push_back({font, position.x + offset.dx, position.y + offset.dy, text, kOpaqueBlack, 0});
}

void draw_text_entries(const text_entries_t& entries) {
  for (const text_entry_t& entry : entries) {
    if (!entry.font) continue;
    draw_text_outlined(entry.text.c_str(), *entry.font, entry.x, entry.y, entry.colour,
                       entry.outline);
  }
}

}  // namespace orvane::usual
