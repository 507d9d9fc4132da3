// The cursor's shapes: each is a column of a cursor set's image with its own hotspot and animation,
// chosen by what the pointer is over.
#pragma once

#include <cstdint>

enum CursorShapeId : int32_t {
  kCursorShapeAtRest = 0,      // keys or the pad drive, or a page waits; no system cursor
  kCursorShapeNormal = 1,      // the ordinary pointer
  kCursorShapeOverTarget = 2,  // over something that can be clicked or taken
  kCursorShapeSpare3 = 3,      // a column no screen chooses
  kCursorShapeHolding = 4,     // the button holds what it pressed on
  kCursorShapeOverDrop = 5,    // over a place that takes what is carried
  kCursorShapeRefresh = 6,     // no shape: asks for a redraw now, and is drawn as column 0
  kCursorShapeSpare7 = 7,      // a column no screen chooses
};
