// The mouse cursor as the frame loop and start-up drive it: the cursor table, the requested and
// shown shapes, the per-frame update with animation, the hardware and software cursors, and the
// glide towards `CursorTarget`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/pointer_state.h"
#include "platform/win32/types.h"
#include "shell/cursor/cursor_shape.h"
#include "shell/cursor/cursor_table.h"

inline constexpr int32_t kDefaultCursorImage = 2;  // "CursorImage" at rest

extern int32_t CursorShape;        // requested CursorShapeId; used at the next UpdateCursor
extern int32_t ShownCursorShape;   // the shape on screen; kCursorShapeRefresh: redraw next time
extern int32_t StartCursorImage;   // the cursor set chosen when the table was loaded
extern int32_t LoadedCursorImage;  // the set whose resources are loaded; -1: none
extern double CursorClock;         // seconds of animation
struct CursorTrackPoint {
  double x = 0, y = 0;
};
extern CursorTrackPoint CursorTrack;  // where the glide has got to

// Reads the cursor table; false when the file is missing.
bool LoadCursorTable();
// The same from bytes in memory (a file's contents).
bool LoadCursorTableFromBytes(const uint8_t* data, size_t size);
const std::vector<CursorRecord>& CursorTable();
// For the settings page: the number of sets and their display names.
size_t CursorSetCount();
const char* CursorSetName(size_t index);

// kCursorShapeRefresh redraws at once; any other shape is requested for the next update.
void SetCursorShape(CursorShapeId shape);
// Per frame, and with no time passed after every GDI-mode change.
bool UpdateCursor(double step);
// Whether the current cursor set draws its own image (else it is a system cursor).
bool CurrentCursorSetHasImage();
// Whether the cursor image is shown by the device (the hardware cursor exists).
bool HardwareCursorExists();
// The device's cursor, only while the current set has an image.
void ShowHardwareCursor(bool show);
void ReleaseCursorResources();
// Per frame, after UpdateCursor.
void CursorAutoStep(double step);
// At the end of a frame: the software cursor's cell at the pointer, hotspot on the pointer.
void DrawSoftwareCursor();

// The animation frame shown at `clock` seconds (0 with fewer than 2 frames or a frame time of 0).
int32_t CursorFrameAt(const CursorAnimation& animation, double clock);
