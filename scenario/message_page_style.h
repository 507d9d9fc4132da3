// What the script sets about the pages to come: the speaker's name, the body font and colour, the
// window frame, the text origin, the reveal speed and the line width, with the font sizes the
// script reads back.
#pragma once

#include <cstdint>
#include <string>

class D3DFont;

// `_name`: "#n" is global word n, "*" is no name; cut to 63 bytes on a character boundary. The
// next line starts a new page: "MSG" is cleared and the face picture released.
void SetSpeakerName(const char* name);
// `_font`: the body font for the lines laid out from now on, `scale` times the default height,
// and the opaque text colour.
void SetMessageFont(double scale, bool bold, bool italic, bool underline, bool strikeout,
                    const char* face, int32_t r, int32_t g, int32_t b);
// `_frame`: the window sprite's file ("*": no window) and the window background picture; the
// window and the face picture are taken down, so that the window is laid out again from them on
// next use. "MSG" stays as it was made.
void SetMessageFrame(const char* windowSprite, const char* background);
// The two names of the last `_frame`; empty before it (the window's defaults).
const std::string& MessageFrameSprite();
const std::string& MessageFrameBackground();

// The font of body text: the `_font` style's, else the default message font (made on first use).
// The caller releases a font that is not `defaultFont`.
D3DFont* GetMessageFont();

// `_SetTextDrawTime`: seconds per character; negative goes back to the "TextSpeed" setting.
void SetTextDrawTime(double seconds);
// `_SetTextDrawPoint`: the text origin in canvas units; a coordinate below -10000 is unset.
void SetTextDrawPoint(int32_t x, int32_t y);
// `_SetTextColumn`: full-width characters per line; 0 or less is 30.
void SetTextColumns(int32_t columns);
// `_GetTextColumn`: 30 while the backlog window is open, else the set width.
int32_t GetTextColumns();

// The default message font's height, int(UI text height x 1.1), and its line advance.
int32_t GetTextFontSizeBase();
int32_t GetTextHeightBase();
// The body font's height (the default's while `_font` set none) and its line advance.
int32_t GetTextFontSize();
int32_t GetTextHeight();
