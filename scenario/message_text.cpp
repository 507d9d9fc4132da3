// Message text and pages (Part 5.120): the page-state operations of the scenario process.
#include "scenario/message_text.h"

#include "media/fonts/d3d_font.h"
#include "scenario/message_state.h"
#include "scenario/pictures.h"
#include "scenario/voices.h"
#include "shell/core/settings.h"

void ResetMessageText() {
  MessageState& m = TheMessageState;
  for (GlyphRecord& glyph : m.glyphQueue)
    if (glyph.font != nullptr) glyph.font->Release();
  m.glyphQueue.clear();
  m.revealSchedule = 0.0;
  m.revealClock = 0.0;
  m.pageWaitSeconds = 0.0;
  m.charDelayOverride = -1.0;
  m.textDrawPoint = {kTextDrawPointUnset, kTextDrawPointUnset};
  m.textColumns = kDefaultTextColumns;
}

void RevealDueGlyphs() {
  MessageState& m = TheMessageState;
  // A draw routine may queue nothing, but index access keeps the walk safe if it did.
  for (size_t i = 0; i < m.glyphQueue.size(); ++i) {
    GlyphRecord& glyph = m.glyphQueue[i];
    if (glyph.revealAt < 0.0 || glyph.revealAt > m.revealClock) continue;
    glyph.revealAt = -1.0;
    D3DFont* font = glyph.font;
    glyph.font = nullptr;
    if (glyph.draw != nullptr) glyph.draw(glyph.x, glyph.y, font, glyph.color, glyph.text.c_str());
    if (font != nullptr) font->Release();
  }
}

bool IsRevealDone() {
  for (const GlyphRecord& glyph : TheMessageState.glyphQueue)
    if (glyph.revealAt >= 0.0) return false;
  return true;
}

void RevealAllNow() {
  for (GlyphRecord& glyph : TheMessageState.glyphQueue)
    if (glyph.revealAt >= 0.0) glyph.revealAt = 0.0;
}

void EndPage() {
  MessageState& m = TheMessageState;
  m.lineCount = -1;
  m.pageWaiting = false;
  m.autoDeadlineMs = 0;
  m.textShown = false;
  m.windowFade = 0.0f;
  UpdateMessagePlanes();
  if (Settings.VoiceSkip && IsAnyVoicePlaying()) StopAllVoices();
}
