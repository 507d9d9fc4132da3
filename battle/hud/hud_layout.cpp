/*
 * Takes a snapshot of the global screen values for the panels and supplies the rounding and
 * picture sizes they are laid out with. A layout already taken does not follow later changes to
 * those globals.
 */
#include "battle/hud/hud_layout.h"

#include <cmath>

#include "core/canvas.h"
#include "core/utilities.h"
#include "media/device/d3d_application.h"

namespace orvane::battle {

hud_layout_t hud_layout_t::current() {
  hud_layout_t layout;
  layout.s = static_cast<float>(CanvasScale);
  layout.left = static_cast<float>(LetterboxRect.left);
  layout.top = static_cast<float>(LetterboxRect.top);
  layout.right = static_cast<float>(LetterboxRect.right);
  layout.bottom = static_cast<float>(LetterboxRect.bottom);
  // Without an application object the back buffer keeps the default 1024 by 576.
  if (TheD3DApplication != nullptr) {
    layout.back_width = static_cast<float>(TheD3DApplication->presentParameters.BackBufferWidth);
    layout.back_height = static_cast<float>(TheD3DApplication->presentParameters.BackBufferHeight);
  }
  return layout;
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
float whole(double value) { return static_cast<float>(RoundHalfEven(value)); }

screen_point_t whole_point(double x, double y) { return {whole(x), whole(y)}; }

// A NaN edge is the picture's own edge, which the table leaves to the texture; such records count
// as empty here.
float image_width(const imageinf_t* record) {
  if (record == nullptr) return 0.0f;
  const float width = record->right - record->left;
  // A NaN in either edge carries through the subtraction, so one test of the difference covers
  // both.
  return std::isfinite(width) ? width : 0.0f;
}

float image_height(const imageinf_t* record) {
  if (record == nullptr) return 0.0f;
  const float height = record->bottom - record->top;
  return std::isfinite(height) ? height : 0.0f;
}

}  // namespace orvane::battle
