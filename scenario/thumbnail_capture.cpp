// Save thumbnail capture. Interim: the request and reset rules; a capture copies no
// picture yet and writes no slot.
#include "scenario/thumbnail_capture.h"

#include "scenario/capture_state.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "services/game_modes.h"

void RequestThumbnail() {
  if (GameModesServices().GameModeBusyCount() != 0) return;
  if (TheCaptureState.captureAllowed || TheEngineSwitches[kPositionFrozen] == 0)
    TheCaptureState.captureRequested = true;
}

void TakeThumbnail() {
  CaptureState& c = TheCaptureState;
  c.captureRequested = false;
  c.caption = TheMessageState.pageText;
  c.pageTextReset = true;
}

void ResetThumbnailState() {
  CaptureState& c = TheCaptureState;
  c.caption.clear();
  TheMessageState.pageText.clear();
  c.sharedThumbnail.reset();
  c.pendingSlots.clear();
}
