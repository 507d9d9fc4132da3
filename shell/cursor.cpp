// The cursor's life cycle for the frame loop and start-up. The cursor sets, their images and the
// glide are not built yet: the table stays empty, so the system arrow is the cursor.
#include "shell/cursor.h"

int32_t CursorShape = 0;
int32_t ShownCursorShape = 0;
int32_t StartCursorImage = 2;
POINT CursorTarget{-1, -1};

bool LoadCursorTable() { return false; }

void SetCursorShape(int32_t shape) {
  if (shape != 6) {
    CursorShape = shape;
    return;
  }
  ShownCursorShape = 6;
  UpdateCursor(0.0);
}

bool UpdateCursor(double) {
  ShownCursorShape = CursorShape;
  return true;
}

void CursorAutoStep(double) {}

void ReleaseCursorResources() {}
