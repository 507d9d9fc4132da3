// The game screens' shared text drawing: text placed by an alignment, rounded to whole pixels,
// outlined in a second colour, and lists of such texts drawn together. Texts are CP932 with the
// glyph fonts' colour markup ("[rrggbb]").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu2/shared_font.h"
#include "platform/d3d9/d3d9_types.h"

class D3DFont;

namespace orvane::usual {

inline constexpr D3DCOLOR kOpaqueBlack = 0xff000000;

// Per axis: above 0 the position is the text's right (bottom) edge, 0 its centre, below 0 its left
// (top) edge. Both below 0: the text is not moved at all.
struct text_alignment_t {
  int32_t horizontal = -1;
  int32_t vertical = -1;
};

struct text_offset_t {
  int32_t dx = 0;
  int32_t dy = 0;
};

struct text_position_t {
  int32_t x = 0;
  int32_t y = 0;
};

// An outline colour whose alpha is 0 draws no outline.
inline bool has_outline(D3DCOLOR outline) { return outline >= 0x1000000; }

// "[rrggbb]" of the colour's red, green and blue bytes.
std::string colour_tag(D3DCOLOR colour);

// Where the text must start so that the alignment holds at the position; (0, 0) for an empty text.
text_offset_t measure_text_offset(const char* text, const D3DFont& font,
                                  text_alignment_t alignment);

// The text at (x, y) in the colour, over 15 copies in the outline colour around it (offsets -1 to
// 2 on each axis) when the outline has alpha.
void draw_text_outlined(const char* text, D3DFont& font, int32_t x, int32_t y, D3DCOLOR colour,
                        D3DCOLOR outline);
// At the position rounded to whole pixels (halves to even) and moved by the alignment.
void draw_text_rounded(const char* text, D3DFont& font, float x, float y,
                       text_alignment_t alignment, D3DCOLOR colour);
void draw_text_outlined_rounded(const char* text, D3DFont& font, float x, float y,
                                text_alignment_t alignment, D3DCOLOR colour, D3DCOLOR outline);

// One text of a list that a screen builds once and draws every frame.
struct text_entry_t {
  SharedFont font;
  int32_t x = 0;
  int32_t y = 0;
  std::string text;
  D3DCOLOR colour = kOpaqueBlack;
  D3DCOLOR outline = 0;
};
using text_entries_t = std::vector<text_entry_t>;

// Appends the text in opaque black, placed by the alignment at the position; an empty text adds
// nothing.
void add_aligned_text(const SharedFont& font, text_alignment_t alignment, text_entries_t& entries,
                      text_position_t position, const std::string& text);
// Every entry with a font, in order.
void draw_text_entries(const text_entries_t& entries);

}  // namespace orvane::usual
