// What the slot screen paints with: screen quads of a picture or of a colour, and texts with a
// one-pixel outline. Each call sets linear filtering, alpha blending and no depth test, and puts the
// device states back afterwards.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"

class D3DFont;
class D3DTexture;

// The picture's image part, or the colour alone without a picture, stretched over the rectangle
// (left, top, right, bottom) and tinted by the colour.
void paint_quad(const float (&rect)[4], D3DTexture* picture, D3DCOLOR colour);

// The pixel offsets of an outline: none, the four sides or all eight neighbours.
enum class outline_t { none, four, eight };

// The text with its top-left at (x, y) in the colour, over copies at the outline's offsets in the
// outline colour.
void paint_text(D3DFont& font, const char* text, int32_t x, int32_t y, D3DCOLOR colour,
                outline_t outline, D3DCOLOR outline_colour);
