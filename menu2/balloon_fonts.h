// The fonts and colours the game's balloon contents write with, at the interface scale.
#pragma once

#include <cstdint>
#include <string>

#include "menu2/shared_font.h"
#include "platform/d3d9/d3d9.h"

namespace orvane {

// The colours of titles and names, and of every other line.
inline constexpr D3DCOLOR kBalloonTitleColour = 0xFF398E90;
inline constexpr D3DCOLOR kBalloonTextColour = 0xFF000000;

// The gothic face, antialiased, UI scale x 20 pixels high.
SharedFont balloon_main_font();
// The gothic face, UI scale x 12 pixels high, antialiased from 16 pixels up.
SharedFont balloon_small_font();
int32_t balloon_main_font_height();
int32_t balloon_small_font_height();

// Width of a text in the font; 0 without a font or for an empty text.
int32_t text_width(const SharedFont& font, const std::string& text);
// Draws a text with its colour spans at a pixel in the colour; nothing without a font.
void draw_text(const SharedFont& font, D3DCOLOR colour, const std::string& text, int32_t x,
               int32_t y);

}  // namespace orvane
