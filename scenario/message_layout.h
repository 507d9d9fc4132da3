// Message text layout: the render target "MSG" with its three text planes, the placement of the
// lines of a page and of the speaker's name plate with Japanese line breaking, and the glyph draw
// routine (a mask above, the coloured glyph below) and the text cursor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scenario/message_state.h"

class D3DFont;
class D3DPlane;
class D3DTexture;

// The text planes in draw order; the values are the planes' user values.
enum MessagePlaneRole : int { kMsgShadowPlane = 0, kMsgMaskPlane = 1, kMsgWordPlane = 2 };

// The most bytes a line holds, markup and indent included.
inline constexpr size_t kMessageLineLimit = 2047;

// Makes sure the window layout, the render target and the planes exist and makes the target
// current (point sampling, source-alpha blending); false when the texture or a plane cannot be
// made, with everything made so far released.
bool EnsureMessageTarget();
// The render target "MSG"; null until made and after `ReleaseMessageTarget`.
D3DTexture* MessageRenderTarget();
// "MSG SHADOW", "MSG MASK", "MSG WORD"; null while missing.
std::array<D3DPlane*, 3> MessageTextPlanes();
// Releases the planes and the render target (the scenario's screen release).
void ReleaseMessageTarget();
// Fills the render target with opaque black when it exists.
void ClearMessageTarget();

// Lays out one line of the page from `text` at byte `consumed` (body mode), or the name plate of
// `name` (name mode: `consumed` and `lineCount` unchanged). `pageStart`, when set, becomes whether
// `lineCount` is 0 and the page then starts (target cleared, auto wait and reveal reset) and the
// flag is cleared. Body mode adds the bytes it used to `consumed`; past the end of the text it adds
// 1. False when the line held a character that cannot be shown.
bool LayoutPageLine(bool& pageStart, std::string_view name, std::string_view text, size_t& consumed,
                    bool nameMode, D3DFont* font, bool firstLineOfString);

// The indent a line starts with: none when it begins with an opening character, else one
// full-width column; a string's first line that begins with the ideographic space keeps it.
std::string LineIndent(std::string_view rest, bool firstLineOfString);

// Places the characters of one line that starts at `text` with its top-left at (x0, y0), adds the
// bytes it consumed to `consumed` and appends what the line shows to `line` (which holds the
// indent). Delayed mode (only while the character delay is above 0) queues each glyph for the
// reveal; instant mode draws the whole line with one `draw` call at its end. False when a
// character could not be shown (it is shown as a space).
bool LayoutMessageLine(int32_t x0, int32_t y0, std::string_view text, size_t& consumed,
                       std::string& line, uint32_t baseColor, bool escapes, GlyphDrawRoutine draw,
                       D3DFont* font, bool delayed);

// The glyph draw routine: the text as a grey mask thickened one pixel up and left in the upper
// half of the target, and in `color` (colour spans honoured) at the same place in the lower half.
void DrawMessageGlyphs(int32_t x, int32_t y, D3DFont* font, uint32_t color, const char* text);

// Moves the text cursor just past `text` drawn at (x, y) with the font (not while a backlog
// window is open).
void SetTextCursor(const D3DFont* font, int32_t x, int32_t y, std::string_view text);
// The text cursor on the screen: unchanged without a text draw point; with one, moved as the
// text planes are and less the word plane's own position.
std::array<int32_t, 2> GetTextCursorScreen();
