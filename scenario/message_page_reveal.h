// The timed reveal of a page's glyphs: each queued glyph gets a time on the page's reveal clock,
// one character delay after the glyph before it, and is drawn into "MSG" once its time has come.
// The page's auto wait grows with the lines laid out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scenario/message_state.h"

class D3DFont;

// Seconds between two revealed characters: the `_SetTextDrawTime` override when 0 or more, else
// the "TextSpeed" setting's delay. 0 shows each line at once.
double GetCharDelay();

// A page's first line: the queue emptied (fonts released), schedule and clock at 0.
void ResetReveal();
// Appends a glyph due at the current schedule, holding a count of `font`; with `advance` the
// schedule moves one character delay on (ruby glyphs appear with their base). Moves the text
// cursor past the glyph.
void QueueGlyph(D3DFont* font, GlyphDrawRoutine draw, int32_t x, int32_t y, uint32_t color,
                std::string_view text, bool advance);
// Draws every glyph whose time has come (0 <= `revealAt` <= `revealClock`) and marks it drawn
// (-1), releasing its font.
void RevealDueGlyphs();
// No glyph is pending (none has `revealAt` >= 0).
bool IsRevealDone();
inline bool IsRevealPending() { return !IsRevealDone(); }
// Every pending glyph becomes due now (`revealAt` 0).
void RevealAllNow();
// Seconds until the last queued glyph appears, counted from the reveal's start; 0 when none.
double GetRevealRemaining();

// The auto wait of a page that starts: the "MsgAutoInterval" setting.
void StartPageAutoWait();
// The auto wait after a line (or name plate) of `lineBytes` bytes: "MsgAutoUnit" milliseconds per
// two bytes while the page has a voice or "MsgAutoNoVoiceToSkip" is off; else 1 ms, so that a
// page without voice ends at once in auto mode.
void AddLineAutoWait(size_t lineBytes);
