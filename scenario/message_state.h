// `MessageState`: the text queue, the page state, the reveal schedule and the text
// settings of the message window. One module-level record, made with the defaults below at program
// start and reset by the scenario reset (`ResetMessageText` and the reset's own steps).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdiplus/logfont.h"

class D3DFont;

// One character of the pending reveal.
struct GlyphRecord;
using GlyphDrawRoutine = void (*)(int32_t x, int32_t y, D3DFont* font, uint32_t color,
                                  const char* text);

struct GlyphRecord {
  double revealAt = 0.0;  // seconds on `revealClock`; -1 once drawn
  GlyphDrawRoutine draw = nullptr;
  int32_t x = 0;  // pixels in the message render target
  int32_t y = 0;
  D3DFont* font = nullptr;  // a counted reference, released when drawn or discarded
  uint32_t color = 0;       // ARGB
  std::string text;         // one Shift-JIS character, or a short string
};

inline constexpr int kMessageMaxLines = 11;
inline constexpr int kSpeakerNameSize = 64;
inline constexpr int32_t kTextDrawPointUnset = 0x7FFFFFFF;
inline constexpr int32_t kDefaultTextColumns = 30;

// The glyph texture size every message font (body, style and ruby) is made with.
inline constexpr uint32_t kMessageGlyphTextureSize = 256;

// The built-in message font template: "ＭＳ ゴシック", weight 400, Shift-JIS, antialiased, at this
// height (0 stands for the default message font's height).
LOGFONTA MessageFontTemplate(int32_t height);

struct MessageState {
  std::vector<std::string> textQueue;  // one string per `_text`, emptied by every flush
  // The current speaker (Shift-JIS, NUL-terminated, at most 63 bytes): "*" no speaker; empty no
  // speaker and nothing set for this page.
  std::array<char, kSpeakerNameSize> speakerName{};
  LOGFONTA fontSpec = MessageFontTemplate(0);  // the body text style as last set by `_font`
  uint32_t textColor = 0xFFFFFFFF;             // ARGB of body text
  D3DFont* defaultFont = nullptr;  // made on first use, released by `ReleaseScenarioPictures`
  int32_t lineCount = -1;          // lines laid out on the page; -1 when the page is closed
  std::array<int32_t, kMessageMaxLines> lineHeights{};
  uint32_t autoWaitMs = 0;              // what the page would wait in auto mode
  uint32_t autoDeadlineMs = 0;          // left before the page ends by itself; 0 no deadline
  double pageWaitSeconds = 0.0;         // the positive `seconds` of the last `_page`, until armed
  bool pageWaiting = false;             // a shown page waits to be dismissed
  bool textShown = false;               // the text planes and window are shown
  float windowFade = 0.0f;              // seconds left of the window's show or hide fade
  int32_t pageCounter = 0;              // `_page` calls since the last save point
  bool newPageForVoice = false;         // the next voice stops the previous page's voices
  bool voiceOnPage = false;             // a voice started on this page
  std::vector<GlyphRecord> glyphQueue;  // the pending reveal
  double revealSchedule = 0.0;          // the reveal time the next queued glyph gets
  double revealClock = 0.0;             // seconds since the page's reveal started
  double charDelayOverride = -1.0;      // `_SetTextDrawTime`; negative: the TextSpeed setting
  std::array<int32_t, 2> textDrawPoint{kTextDrawPointUnset, kTextDrawPointUnset};
  int32_t textColumns = kDefaultTextColumns;  // line width in full-width characters
  std::array<int32_t, 2> textCursor{};        // just after the last glyph laid out
  std::string pageText;  // pages shown since the last thumbnail capture: its caption
};

extern MessageState TheMessageState;
