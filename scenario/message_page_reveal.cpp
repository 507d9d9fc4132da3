// The reveal schedule of a page and its auto wait.
#include "scenario/message_page_reveal.h"

#include <algorithm>

#include "core/settings.h"
#include "media/fonts/d3d_font.h"
#include "scenario/message_layout.h"
#include "services/scenario.h"

namespace {

// The pointer is nulled so that a glyph already drawn is not released a second time when the queue
// is reset.
void ReleaseGlyphFont(GlyphRecord& glyph) {
  if (glyph.font != nullptr) glyph.font->Release();
  glyph.font = nullptr;
}

}  // namespace

double GetCharDelay() {
  const double override = TheMessageState.charDelayOverride;
  // A negative override means none is set; 0 is a real value and shows text at once.
  return override >= 0.0 ? override : TextRevealIntervalFor(Settings.TextSpeed);
}

void ResetReveal() {
  MessageState& m = TheMessageState;
  for (GlyphRecord& glyph : m.glyphQueue) ReleaseGlyphFont(glyph);
  m.glyphQueue.clear();
  m.revealSchedule = 0.0;
  m.revealClock = 0.0;
}

// With a delay of 0.05, three characters are due at 0, 0.05 and 0.10. Ruby is queued after its
// base without advancing, so it shares the time of the character that follows the base.
void QueueGlyph(D3DFont* font, GlyphDrawRoutine draw, int32_t x, int32_t y, uint32_t color,
                std::string_view text, bool advance) {
  MessageState& m = TheMessageState;
  if (font != nullptr) font->AddRef();
  m.glyphQueue.push_back(GlyphRecord{.revealAt = m.revealSchedule,
                                     .draw = draw,
                                     .x = x,
                                     .y = y,
                                     .font = font,
                                     .color = color,
                                     .text = std::string(text)});
  if (advance) m.revealSchedule += GetCharDelay();
  SetTextCursor(font, x, y, text);
}

void RevealDueGlyphs() {
  MessageState& m = TheMessageState;
  // Indexes, not iterators: a draw routine must not invalidate the walk.
  for (size_t i = 0; i < m.glyphQueue.size(); ++i) {
    GlyphRecord& glyph = m.glyphQueue[i];
    // Drawn glyphs stay in the queue at -1 until the page resets, and this test passes them by.
    if (glyph.revealAt < 0.0 || glyph.revealAt > m.revealClock) continue;
    glyph.revealAt = -1.0;
    if (glyph.draw != nullptr)
      glyph.draw(glyph.x, glyph.y, glyph.font, glyph.color, glyph.text.c_str());
    // Looked up again by index, because a draw routine that queues a glyph could move the records
    // and leave the reference dangling.
    ReleaseGlyphFont(m.glyphQueue[i]);
  }
}

bool IsRevealDone() {
  return std::none_of(TheMessageState.glyphQueue.begin(), TheMessageState.glyphQueue.end(),
                      [](const GlyphRecord& glyph) { return glyph.revealAt >= 0.0; });
}

// Nothing is drawn here; the next pass over the due glyphs draws them.
void RevealAllNow() {
  for (GlyphRecord& glyph : TheMessageState.glyphQueue)
    if (glyph.revealAt >= 0.0) glyph.revealAt = 0.0;
}

double GetRevealRemaining() {
  // The schedule stands one delay past the last character: three at 0.05 leave it at 0.15, and the
  // last appears at 0.10. An empty queue would go negative, hence the floor.
  return std::max(0.0, TheMessageState.revealSchedule - GetCharDelay());
}

void StartPageAutoWait() {
  TheMessageState.autoWaitMs = static_cast<uint32_t>(Settings.MsgAutoInterval);
}

void AddLineAutoWait(size_t lineBytes) {
  MessageState& m = TheMessageState;
  if (m.voiceOnPage || Settings.MsgAutoNoVoiceToSkip == 0) {
    // Multiplying before halving keeps odd byte counts: 5 bytes at 60 ms add 150.
    m.autoWaitMs +=
        static_cast<uint32_t>(lineBytes) * static_cast<uint32_t>(Settings.MsgAutoUnit) / 2;
  } else {
    // This replaces the wait gathered so far, the page's starting interval included.
    m.autoWaitMs = 1;
  }
}
