// The mouse cursor as the frame loop and start-up drive it: the cursor table, the requested and
// shown shapes, the per-frame update and the glide towards `CursorTarget`.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

extern int32_t CursorShape;       // requested shape 0..7; takes effect at the next UpdateCursor
extern int32_t ShownCursorShape;  // the shape on screen; 6 forces a refresh
extern int32_t StartCursorImage;  // the cursor set chosen at start-up
extern POINT CursorTarget;        // a client point the cursor glides to; negative: none

// Reads the cursor table; false when the file is missing.
bool LoadCursorTable();
// 6 forces a refresh at once; any other shape is requested for the next update.
void SetCursorShape(int32_t shape);
// Per frame, and after every GDI-mode change with step 0.
bool UpdateCursor(double step);
// Per frame, after UpdateCursor.
void CursorAutoStep(double step);
void ReleaseCursorResources();
