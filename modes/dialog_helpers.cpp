// The critical bonus as the dialogs show it, and their solid quads.
#include "modes/dialog_helpers.h"

#include <algorithm>
#include <memory>

#include "core/utilities.h"

namespace orvane {

namespace {

constexpr D3DCOLOR kInvisible = 0x00000000;
constexpr D3DCOLOR kGreen = 0xff00ff00;

}  // namespace

float rounded_critical_bonus(usual::unit_t& unit) {
  const float rounded = RoundHalfEvenF(unit.equip_critical_bonus());
  return rounded > 0.0f ? rounded : 0.0f;  // -0.4 rounds to -0, which shows as "-0"
}

image_quad_t make_solid_quad(float left, float top, float right, float bottom) {
  return image_quad_t(solid_source_t(left, top, right, bottom, kInvisible));
}

void reset_quad_to_green(image_quad_t& quad, float left, float top, float right, float bottom) {
  quad.reset(std::make_shared<solid_source_t>(left, top, right, bottom, kGreen));
}

}  // namespace orvane
