// The message window's planes follow the window's fade: the text planes darken and slide away, the
// background plane loses its alpha.
#include <algorithm>
#include <cmath>

#include "core/settings.h"
#include "scenario/message_layout.h"
#include "scenario/message_state.h"
#include "scenario/message_window.h"
#include "scenario/pictures.h"

namespace {

constexpr uintptr_t kWindowBackgroundRole = 5;
constexpr float kWindowFadeSeconds = 0.2f;
constexpr float kTextSlide = 4.0f;

// 0 while the window is fully shown, 1 once it is fully hidden.
float HiddenFraction() {
  // The fade time runs down to 0 in both directions. With 0.05 of 0.2 seconds left, a window being
  // shown is 0.25 hidden and one being hidden is 0.75 hidden.
  const MessageState& m = TheMessageState;
  const float f = m.windowFade / kWindowFadeSeconds;
  return std::clamp(m.textShown ? f : 1.0f - f, 0.0f, 1.0f);
}

uint32_t HiddenLevel() { return static_cast<uint32_t>(std::trunc(HiddenFraction() * 255.0f)); }

uint32_t WindowBackgroundColour() {
  const uint32_t wanted = Settings.WndColor;
  // Multiplies before dividing to keep precision: a wanted alpha of 128 at hidden level 51 gives
  // 128 x 204 / 255 = 102.
  const uint32_t alpha = (wanted >> 24) * (255 - HiddenLevel()) / 255;
  return alpha << 24 | (wanted & 0x00FFFFFFu);
}

void SetTextPlane(D3DPlane* plane, float slide) {
  const uint32_t level = 255 - HiddenLevel();
  // Alpha stays full and the grey level falls, so text darkens to black as the window hides. The
  // shadow gets a negative slide and the other planes a positive one, so they move in opposite
  // directions.
  plane->colour = 0xFF000000u | level << 16 | level << 8 | level;
  plane->centre[0] = plane->centre[1] = slide * HiddenFraction();
  plane->flags |= kPlanePositionChanged | kPlaneColourChanged;
}

void SetBackgroundPlane(D3DPlane* plane) {
  plane->colour = WindowBackgroundColour();
  plane->flags |= kPlaneColourChanged;
}

}  // namespace

bool MessagePlaneUpdate(D3DPlane* plane, double, uintptr_t role) {
  if (role == kMsgShadowPlane)
    SetTextPlane(plane, -kTextSlide);
  else if (role == kMsgMaskPlane || role == kMsgWordPlane)
    SetTextPlane(plane, kTextSlide);
  else if (role == kWindowBackgroundRole)
    SetBackgroundPlane(plane);
  // Planes with other roles are left unchanged.
  return true;
}

void ApplyWindowColor() {
  if (D3DPlane* plane = WindowBackgroundPlane()) SetBackgroundPlane(plane);
}

void UpdateMessagePlanes() {
  for (D3DPlane* plane : MessageTextPlanes())
    if (plane != nullptr) plane->Update(0.0);
  if (D3DPlane* plane = WindowBackgroundPlane()) plane->Update(0.0);
}
