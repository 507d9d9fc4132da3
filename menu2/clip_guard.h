// Clipping of menu and screen drawing to a rectangle: by the scissor rectangle where the device has
// one, else by the viewport. The guard puts back whatever it changed. Also the canvas rectangles a
// menu clips its parts to: the menus lay out in back-buffer pixels, so their canvas is the screen
// of the "ScreenWidth" and "ScreenHeight" settings, not the 1024 x 576 of the default size.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"

namespace menu2 {

struct ClipGuard {
  ClipGuard();
  ~ClipGuard();
  ClipGuard(const ClipGuard&) = delete;
  ClipGuard& operator=(const ClipGuard&) = delete;

  uint32_t savedScissorTest = 0;
  bool scissorTestSaved = false;
  bool scissorActive = false;
  RECT savedScissor{};
  bool scissorSaved = false;
  D3DVIEWPORT9 savedViewport{};
  bool viewportSaved = false;
  bool viewportActive = false;
};

// Clips to `rect` (screen pixels); false when nothing clips (draw unclipped then).
bool BeginClip(ClipGuard* guard, const RECT& rect);
void EndScissorClip(ClipGuard* guard);
void EndViewportClip(ClipGuard* guard);

// Four rectangles, each the whole canvas.
void ResetCanvasRects(RECT* rects);
// The first becomes (l, t, r, b) inside the canvas; the second takes its top and bottom, the third
// its left and right.
void ClampToCanvas(RECT* rects, int32_t l, int32_t t, int32_t r, int32_t b);

}  // namespace menu2
