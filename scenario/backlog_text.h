// The backlog's text: its glyph routine, which draws a dark shadow below the glyphs and both with
// the window's fade, and the rows a recorded line is broken into, by the message layout's own line
// routine so that the backlog breaks a line where the page did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "scenario/message_state.h"

class D3DFont;

// What the glyph routine draws with from now on: the alpha of the text (0..255) and its slide, the
// shadow that far below and the glyphs that far above their row.
void SetBacklogTextFade(uint32_t alpha, int32_t slide);
// The backlog glyph routine: the text as a shadow in 0x101010 2 pixels (and the slide) below, then
// in its colour (colour spans honoured), both with the fade's alpha.
void DrawBacklogGlyphs(int32_t x, int32_t y, D3DFont* font, uint32_t color, const char* text);

// Lays out a recorded line in rows from (x, y), each `rowAdvance` below the last, in white through
// `draw`; the rows it took. Each row starts one full-width column in, except a row that opens with
// an opening bracket (a line's first row that opens with the ideographic space keeps its indent).
// `rowEnds`, when given, gets the byte at which each row ended.
int32_t LayOutBacklogLine(std::string_view line, int32_t x, int32_t y, int32_t rowAdvance,
                          D3DFont* font, GlyphDrawRoutine draw,
                          std::vector<size_t>* rowEnds = nullptr);
