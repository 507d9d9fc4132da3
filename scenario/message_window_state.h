// The message window's records: `MessageWindowLayout`, the button bar, the click-wait
// cursor, and the mode flags `skipLatched`, `skipActive` and `autoMode`. Module-level, made with
// the defaults below at program start.
#pragma once

#include <array>
#include <cstdint>

#include "platform/win32/types.h"
#include "scenario/key_repeat.h"

class ISprite;

// Back-buffer pixels; y values are rows; the text and name x values are measured from the
// letterbox's left edge, the others are absolute. `textY` 0 counts as not laid out.
struct MessageWindowLayout {
  int32_t cursorX = 0;  // the default click-wait cursor position
  int32_t cursorY = 0;
  int32_t nameX = 0;  // the name plate
  int32_t nameY = 0;
  bool nameCentered = false;
  int32_t textX = 0;  // the text origin
  int32_t textY = 0;
  int32_t backX = -1;  // the window background picture; (-1, -1) when the sprite gives none
  int32_t backY = -1;
};

inline constexpr int kWindowButtonCount = 8;
inline constexpr int32_t kNoWindowButton = 8;  // `pressedButton` and hit tests: none

// Button states: 0 ENABLE, 1 OVER, 2 DOWN, 3 latched on (shown as DOWN).
struct WindowButton {
  int32_t state = 0;
  bool enabled = true;
};

// `clickWaitFlags` bits.
inline constexpr uint32_t kClickWaitSpriteValid = 1u << 0;  // the sprite was made (or tried)
inline constexpr uint32_t kClickWaitShown = 1u << 1;        // the cursor is shown

struct MessageWindowState {
  MessageWindowLayout layout;

  // The window sprite and its eight buttons sharing its resource; null when there is no window.
  ISprite* windowSprite = nullptr;
  std::array<ISprite*, kWindowButtonCount> buttonSprites{};
  std::array<WindowButton, kWindowButtonCount> buttons{};

  // Caches, reset to not computed by the layout.
  bool rectsComputed = false;
  std::array<RECT, kWindowButtonCount> buttonRects{};
  RECT buttonUnion{};
  int32_t barSide = 0;  // 0 not computed, 1 above the text row, 2 below, -1 right, -2 left half
  RECT autoHideZone{};

  double buttonShowRatio = 1.0;  // 1 = the bar fully shown
  int32_t pressedButton = kNoWindowButton;

  ISprite* clickWaitSprite = nullptr;
  uint32_t clickWaitFlags = 0;
  // The options of `_SetEnterCursor`.
  bool cursorEnabled = true;
  bool cursorFollowsText = false;
  bool cursorBuiltInMark = false;

  // The mode indicator: true = auto, false = skip.
  bool shownMode = false;
  bool lastAutoSeen = false;

  // The pad and keyboard repeat of the bar.
  KeyRepeat barRepeat;

  // Modes: skip switched on by button, menu or script; skipping this frame (`IsSkipHeld`,
  // refreshed by the scenario process each frame); auto mode (engine switch 3 reads and sets it).
  bool skipLatched = false;
  bool skipActive = false;
  bool autoMode = false;
};

extern MessageWindowState TheMessageWindow;
