// The click-wait cursor that shows when a page is fully revealed: the "kelo" sprite, else a bobbing
// built-in mark; and the auto and skip indicator animations played on that sprite.
#include <cmath>
#include <string>

#include "core/canvas.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "media/fonts/d3d_font.h"
#include "media/planes/d3d_plane.h"
#include "platform/win32/time.h"
#include "scenario/message_layout.h"
#include "scenario/message_page_style.h"
#include "scenario/message_state.h"
#include "scenario/message_window.h"
#include "scenario/message_window_parts.h"
#include "scenario/message_window_state.h"
#include "scenario/sprite_player.h"

namespace {

// Keeps one cursor in TheMessageWindow, either a sprite or a mark drawn with the message font.
// UpdateClickWaitCursor compares the settings with what exists, makes or deletes the sprite to
// match, then places the sprite or draws the mark. BeginModeIndicator and EndModeIndicator play a
// transition on the shown sprite, and its end callback starts the loop that follows. While an
// indicator plays, IndicatorAdvance compares autoMode with lastAutoSeen and switches between the
// two when they differ.
constexpr const char* kCursorSprite = "kelo";
constexpr uint32_t kIndicatorFlags = 25;          // shown, playing, looping
constexpr uint32_t kLoopFlags = 24;               // playing, looping; the shown bit is kept
constexpr const char* kBuiltInMark = "\x81\xA5";  // the down-pointing triangle

// Whether "kelo" is in the sprite folder: 0 not tested yet, 1 yes, -1 no.
int cursorSpriteFound = 0;

// The file is looked up once and the result kept, so a sprite added while the program runs is not
// noticed. A path that cannot be built counts as missing.
bool CursorSpriteExists() {
  if (cursorSpriteFound == 0) {
    const char* path = BuildPath(PathKey::kSprite, kCursorSprite);
    cursorSpriteFound = path != nullptr && FileExists(nullptr, path, nullptr) ? 1 : -1;
  }
  return cursorSpriteFound > 0;
}

bool UsesSprite() {
  const MessageWindowState& w = TheMessageWindow;
  return w.cursorEnabled && !w.cursorBuiltInMark;
}

// Null for a hidden sprite as well as a missing one, so the mode indicators leave a hidden cursor
// alone.
ISprite* ShownCursorSprite() {
  ISprite* sprite = TheMessageWindow.clickWaitSprite;
  return sprite != nullptr && (sprite->flags & kSpriteAutoDraw) != 0 ? sprite : nullptr;
}

bool Plays(const ISprite* sprite, const char* name) { return sprite->animationName == name; }

// Carries over the sprite's current auto-draw bit, so changing the animation does not make a
// hidden cursor visible.
void PlayLoop(ISprite* sprite, const char* name) {
  PlayAnimation(sprite, name, kLoopFlags | (sprite->flags & kSpriteAutoDraw), 0.0);
}

// A begin animation ended: the mode's loop follows.
bool BeginEnded(ISprite* sprite, double, void*) {
  // The callback removes itself first, so the loop started next does not lead back here.
  sprite->endCallback = {};
  PlayLoop(sprite, TheMessageWindow.shownMode ? "AUTO" : "SKIP");
  return false;
}

bool EndEnded(ISprite* sprite, double, void*) {
  sprite->endCallback = {};
  PlayLoop(sprite, "STANDARD");
  return false;
}

// Auto mode changed while an indicator plays: the indicator follows at once.
bool IndicatorAdvance(ISprite*, double, void*) {
  MessageWindowState& w = TheMessageWindow;
  if (w.autoMode == w.lastAutoSeen) return true;
  if (w.autoMode)
    BeginModeIndicator();
  else
    EndModeIndicator();
  // Needed although both calls above can set it: they return early when the sprite is hidden or
  // already plays the right animation, and the change would then be handled again on the next
  // advance.
  w.lastAutoSeen = w.autoMode;
  return false;
}

void PlaceCursorSprite(ISprite* sprite, float x, float y) {
  const double s = CanvasScale;
  sprite->x = x;
  sprite->y = y;
  sprite->z = 1.0f;
  sprite->scaleX = sprite->scaleY = static_cast<float>(s);
  // Unscaled pixels are copied as they are; any other scale is smoothed.
  sprite->textureFilter = s == 1.0 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
}

void DrawBuiltInMark(int32_t x, int32_t y) {
  D3DFont* font = GetMessageFont();
  if (font == nullptr) return;
  const WindowMeasures m = CurrentWindowMeasures();
  // The value goes from 0 to 1 and back about every 1046 ms (333 x pi), so with m.s at 1 the mark
  // sinks by at most 4 pixels.
  const double bob = std::fabs(std::sin(timeGetTime() / 333.0));
  DrawMessageGlyphs(x - m.H / 2, y - m.H + static_cast<int32_t>(4 * m.s * bob), font, 0xFFFFFFFF,
                    kBuiltInMark);
  // The default font belongs to TheMessageState and must outlive this call; another font is
  // released after its one use.
  if (font != TheMessageState.defaultFont) font->Release();
}

}  // namespace

void CreateClickWaitCursor() {
  MessageWindowState& w = TheMessageWindow;
  w.clickWaitFlags = kClickWaitSpriteValid | kClickWaitShown;
  // Returning here leaves both flags set, and kClickWaitShown is what lets UpdateClickWaitCursor
  // draw the built-in mark.
  if (!UsesSprite() || !CursorSpriteExists()) return;
  DestroyClickWaitCursor();
  w.clickWaitSprite = CreateSprite(kCursorSprite);
  if (w.clickWaitSprite != nullptr)
    PlaceCursorSprite(w.clickWaitSprite, static_cast<float>(w.layout.cursorX),
                      static_cast<float>(w.layout.cursorY));
}

void DestroyClickWaitCursor() {
  MessageWindowState& w = TheMessageWindow;
  w.clickWaitFlags = 0;
  delete w.clickWaitSprite;
  w.clickWaitSprite = nullptr;
}

void ShowClickWaitCursor(bool shown) {
  MessageWindowState& w = TheMessageWindow;
  if (ISprite* sprite = w.clickWaitSprite) {
    if (shown)
      sprite->flags |= kSpriteAutoDraw;
    else
      sprite->flags &= ~kSpriteAutoDraw;
  }
  if (shown)
    w.clickWaitFlags |= kClickWaitShown;
  else
    w.clickWaitFlags &= ~kClickWaitShown;
}

void UpdateClickWaitCursor() {
  MessageWindowState& w = TheMessageWindow;
  if (!UsesSprite()) {
    delete w.clickWaitSprite;
    w.clickWaitSprite = nullptr;
  } else if (w.clickWaitSprite == nullptr && CursorSpriteExists()) {
    CreateClickWaitCursor();
  }
  if (!w.cursorEnabled) return;
  int32_t x = w.layout.cursorX, y = w.layout.cursorY;
  // While skipping, the cursor stays at the layout position instead of following the text.
  if (w.cursorFollowsText && !w.skipActive) {
    const std::array<int32_t, 2> cursor = GetTextCursorScreen();
    const D3DPlane* word = MessageTextPlanes()[kMsgWordPlane];
    x = cursor[0] +
        (word != nullptr ? static_cast<int32_t>(word->position[0]) : LetterboxRect.left);
    y = cursor[1] + (word != nullptr ? static_cast<int32_t>(word->position[1]) : LetterboxRect.top);
    // Only the sprite is lowered: with H at 30 it moves down 10 pixels, 10.5 truncated.
    if (w.clickWaitSprite != nullptr) y += static_cast<int32_t>(CurrentWindowMeasures().H * 0.35);
  }
  if (w.clickWaitSprite != nullptr) {
    PlaceCursorSprite(w.clickWaitSprite, static_cast<float>(x), static_cast<float>(y));
  } else if ((w.clickWaitFlags & kClickWaitShown) != 0) {
    DrawBuiltInMark(x, y);
  }
}

void BeginModeIndicator() {
  MessageWindowState& w = TheMessageWindow;
  ISprite* sprite = ShownCursorSprite();
  if (sprite == nullptr) return;
  const bool playing = w.autoMode ? Plays(sprite, "AUTO") || Plays(sprite, "AUTO_BEGIN")
                                  : Plays(sprite, "SKIP") || Plays(sprite, "SKIP_BEGIN");
  if (playing) return;
  PlayAnimation(sprite, w.autoMode ? "AUTO_BEGIN" : "SKIP_BEGIN", kIndicatorFlags, 0.0);
  sprite->advanceCallback = {IndicatorAdvance, nullptr};
  sprite->endCallback = {BeginEnded, nullptr};
  // shownMode keeps the mode this indicator was started for, because autoMode may have changed by
  // the time BeginEnded or EndModeIndicator picks the matching animation.
  w.shownMode = w.lastAutoSeen = w.autoMode;
}

void EndModeIndicator() {
  MessageWindowState& w = TheMessageWindow;
  ISprite* sprite = ShownCursorSprite();
  if (sprite == nullptr) return;
  if (Plays(sprite, w.shownMode ? "AUTO_END" : "SKIP_END") || Plays(sprite, "STANDARD")) return;
  // With no animation played yet there is no indicator to end, so the resting loop starts
  // directly.
  if (sprite->animationName.empty()) {
    PlayLoop(sprite, "STANDARD");
  } else {
    PlayAnimation(sprite, w.shownMode ? "AUTO_END" : "SKIP_END", kIndicatorFlags, 0.0);
    sprite->advanceCallback = {IndicatorAdvance, nullptr};
    sprite->endCallback = {EndEnded, nullptr};
  }
  w.lastAutoSeen = w.autoMode;
}
