// `UiLayerState`: the older window layer's one global record (the focused window is always a
// window of the list or null), the frame metrics of "mainFrame.dat" and the global frame images.
#pragma once

#include <cstdint>

#include "menu2/balloon.h"
#include "menu2/ui_frame_metrics.h"
#include "menu2/ui_window.h"

// Mouse zones of a press.
enum UiMouseZone : int32_t {
  kUiZoneNone = 0,
  kUiZoneUpArrow = 1,
  kUiZoneDownArrow = 2,
  kUiZoneThumb = 3,
};

struct UiLayerState {
  int32_t balloonDelay = 0;  // milliseconds
  BalloonPtr balloon;
  UiWindow* focused = nullptr;
  double hoverTime = 0.0;  // seconds since the selection or the focus last changed
  int32_t mouseZone = kUiZoneNone;
  bool metricsRead = false;

  // The command key of this and the previous update, and when a held one repeats.
  uint32_t commandKey = 0;
  uint32_t previousCommandKey = 0;
  double repeatCountdown = 0.0;
  int32_t grabOffset = 0;  // of a thumb drag
  // Set when a window that takes input is made; no command reaches a window until every command
  // key, stick direction and pad button has been released once.
  bool inputHold = false;
};

extern UiLayerState TheUiLayerState;
extern UiFrameMetrics TheUiFrameMetrics;
// The five images every new window shares.
extern UiFrameImages TheUiFrameImages;
