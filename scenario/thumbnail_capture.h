// Save thumbnail capture: the 256 x 144 picture of the letterbox taken after a frame was drawn,
// the page text as its caption, and the auto-saves whose picture waits for a calm screen. The
// record is in scenario/capture_state.h.
#pragma once

#include <cstdint>

inline constexpr uint32_t kThumbnailWidth = 256;
inline constexpr uint32_t kThumbnailHeight = 144;

// The request rule: capture requested when no game mode holds the busy counter and either capture
// allowed is set or switch 11 is off.
void RequestThumbnail();
// The letterbox of the back buffer stretched into the thumbnail texture (made on first use);
// true when the shared thumbnail holds the new picture.
bool CaptureThumbnail();
// The frame loop's call after drawing while a capture is requested: the caption taken, the
// picture captured and, on a calm screen, the pending auto-save slots written.
void TakeThumbnail();
// Writes the current thumbnail and caption for a slot now (a normal save).
bool WriteSlotThumbnail(int32_t slot);
// An auto-save's part: the slot's old thumbnail file deleted and, unless a save is being
// replayed, the slot left for the next capture on a calm screen.
void QueueAutoSaveThumbnail(int32_t slot);
// The scenario reset's part: caption and `pageText` emptied, the shared thumbnail dropped, the
// pending slots emptied.
void ResetThumbnailState();
