// Save thumbnail capture, as the scenario process, the scenario reset and the frame
// loop reach it. The record is in scenario/capture_state.h.
#pragma once

// The request rule: capture requested when no game mode holds the busy counter and either capture
// allowed is set or switch 11 is off.
void RequestThumbnail();
// The frame loop's call after drawing while a capture is requested.
void TakeThumbnail();
// The scenario reset's part: caption and `pageText` emptied, the shared thumbnail dropped, the
// pending slots emptied.
void ResetThumbnailState();
