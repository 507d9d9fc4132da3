// The save thumbnail capture record: module-level, made at program start with the
// defaults below.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/device/resource_generation.h"

class D3DTexture;

struct CaptureState {
  // Raised by every `_wait`, read and cleared by `UpdateCalm`; all ones at program start, so the
  // first calm test finds a wait.
  uint16_t waitCounter = 0xFFFF;
  bool captureRequested = false;      // the frame loop captures after the frame is drawn
  bool captureAllowed = true;         // with switch 11, whether commands request a capture
  bool pageTextReset = false;         // the next line appended to `pageText` first empties it
  bool calm = false;                  // written by the calm test
  std::vector<int32_t> pendingSlots;  // auto-saves whose picture is still to be written
  std::string caption;                // `pageText` at the last capture
  KeptResource<D3DTexture> texture;   // 256 x 144 render target, made on first capture
  std::shared_ptr<D3DTexture> sharedThumbnail;  // set after each successful capture
};

extern CaptureState TheCaptureState;
