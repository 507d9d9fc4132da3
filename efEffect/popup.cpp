// The damage, heal and level-up popups.
#include "efEffect/popup.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "core/log.h"
#include "efEffect/billboard_builder.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_table.h"

namespace efEffect {

namespace {

// Turns an amount or an event into floating digits or a word. The creators pass a type to one
// function that checks it and makes the popup, whose constructor splits the value into decimal
// digits. The first update reads the shared captured view for direction and distance, spawns
// independent billboards and returns false, so the layout is fixed at that moment and does not
// follow later camera moves.
constexpr int32_t kPopupLayer = 6;
constexpr double kPi = std::numbers::pi;

// Types without a case, such as heal, use row 0.
int32_t StyleRowOf(int32_t type) {
  switch (type) {
    case 3:
    case 5:
    case 8: return 1;
    case 6: return 2;
    default: return 0;
  }
}

// The word jumps up and settles half its rise above the unit; applied to seconds.
float BounceCurve(double x) {
  if (x < 0.3) {
    // The first hop peaks at 1 after 0.15 s. Its falling half is squeezed into 1 to 0.5, so the
    // word lands at half height without a jump in the curve.
    const double y = x / 0.3;
    const double s = std::fabs(std::sin(kPi * y));
    return static_cast<float>(y < 0.5 ? s : s * 0.5 + 0.5);
  }
  // A second, smaller hop from 0.5 up to 0.75 at 0.4 s and back.
  if (x < 0.5) return static_cast<float>(std::fabs(std::sin(kPi * (x - 0.3) / 0.2)) * 0.25 + 0.5);
  return 0.5f;
}

// The word grows to its size in the first 30 % of its life.
float PopCurve(double x) { return x < 0.3 ? static_cast<float>(x / 0.3) : 1.0f; }

// Beyond 80 units the size grows with the distance to stay readable: 160 gives 2.
float ViewScale(float distance) { return distance > 80 ? distance / 80 : 1.0f; }

}  // namespace

CPopup::CPopup(const D3DXVECTOR3& position, uint32_t value, int32_t type)
    : CEffect(kNeverDrawnLayer), position(position), value(value), type(type) {
  std::fill(std::begin(digits), std::end(digits), -1);
  uint32_t rest = value;
  // The body runs at least once so that 0 still shows one digit. 305 is stored as 5, 0, 3, and ten
  // places hold the largest 32-bit value.
  do {
    digits[digitCount++] = static_cast<int32_t>(rest % 10);
    rest /= 10;
  } while (rest != 0 && digitCount < 10);
  styleRow = StyleRowOf(type);
}

D3DXVECTOR3 PopupRightDirection() {
  const D3DXVECTOR3& v = g_effectView.forward;
  const double flat = std::sqrt(double(v.x) * v.x + double(v.z) * v.z);
  if (!(flat > 0)) return g_effectView.right;  // straight down: no horizontal part to turn by
  // The clamp keeps rounding from pushing the ratio outside the domain of acos. Looking along +z
  // gives 90 - 90 = 0 degrees, so right is +x.
  double g = std::acos(std::clamp(v.x / flat, -1.0, 1.0)) * 180 / kPi - 90;
  // acos cannot tell +z from -z, so the angle is mirrored for views towards -z: looking along -z
  // gives 180 degrees and right is -x.
  if (v.z < 0) g = 180 - g;
  const double radians = g * kPi / 180;
  return {static_cast<float>(std::cos(radians)), 0, static_cast<float>(std::sin(radians))};
}

bool CPopup::Update(double) {
  const D3DXVECTOR3 right = PopupRightDirection();
  const float distance = g_effectView.distance;
  if (type == kPopupMiss || type == kPopupLevelUp)
    SpawnWord(distance);
  else
    SpawnDigits(right, distance);
  return false;
}

void CPopup::SpawnWord(float distance) const {
  const char* texture = type == kPopupMiss ? "B_miss" : "B_lvup";
  const float h = 3 * ViewScale(distance);
  const float w = distance <= 80 ? 2.5f : distance / 80 * 1.875f;
  BillboardBuilder(kPopupLayer, 1.2)
      .at(position)
      .size(w / 2, w / 4)
      .texture(texture)
      .depth_test(false)
      .drift({0, h, 0}, BounceCurve)
      .grow_to(w, w / 2, PopCurve)
      .fade(0, 0.8f)
      .spawn();
  // A faint, larger copy of the word, placed at h / 2 where the first one settles and delayed
  // until it has landed from its main hop.
  BillboardBuilder(kPopupLayer, 0.5)
      .at(position + D3DXVECTOR3(0, h / 2, 0))
      .size(w, w / 2)
      .colour(0x28FFFFFF)
      .texture(texture)
      .depth_test(false)
      .grow_to(2 * w, w, t_sqrt)
      .fade(0, 0.5f)
      .delay(0.36)
      .spawn();
}

void CPopup::SpawnDigits(const D3DXVECTOR3& right, float distance) {
  const float u = ViewScale(distance);
  const float halfWidth = 0.4f * u;
  const float halfHeight = distance > 80 ? 0.6f * u : 0.5332f;
  const auto row = static_cast<float>(styleRow);
  for (digitIndex = 0; digitIndex < digitCount; ++digitIndex) {
    // Centres the number on the position. Three digits at scale 1 get 0.6, 0 and -0.6, and the
    // least significant digit, which comes first, lands on the right.
    const float offset = 0.3f * u * float(digitCount - 1) - 0.6f * u * float(digitIndex);
    const auto d = static_cast<float>(digits[digitIndex]);
    BillboardBuilder(kPopupLayer, 0.7)
        .at(position + right * offset)
        .size(halfWidth, halfHeight)
        .uv(24 * d / 240, 32 * row / 96, (24 * d + 24) / 240, (32 * row + 32) / 96)
        .texture("B_dmg_hil_txt")
        .depth_test(false)
        .drift({0, 1.5f * u, 0}, t_sqrt)
        .fade(0, 0.75f)
        .spawn();
  }
}

}  // namespace efEffect

bool CreatePopupOfType(const D3DXVECTOR3& position, double amount, int32_t type) {
  if (type < efEffect::kPopupMiss || type > efEffect::kPopupLastType) {
    static std::set<int32_t> logged;
    if (logged.insert(type).second) LogPrintf("error: popup type out of range. %d", type);
    return false;
  }
  // Has to come before the conversion to an integer below, which is undefined for NaN.
  if (!std::isfinite(amount)) return false;
  // An amount beyond ten digits shows the largest one the counter holds.
  const double value = std::min(std::fabs(amount), 4294967295.0);
  // The sign is already gone and the cast drops the fraction, so -12.7 shows 12.
  new efEffect::CPopup(position, static_cast<uint32_t>(value), type);
  return true;
}

bool CreatePopup(const D3DXVECTOR3& position) {
  // The amount is unused for this type, since it shows a word.
  return CreatePopupOfType(position, 0, efEffect::kPopupLevelUp);
}

bool CreateDamagePopup(const D3DXVECTOR3& position, double amount, bool party) {
  return CreatePopupOfType(position, amount,
                           party ? efEffect::kPopupPartyDamage : efEffect::kPopupDamage);
}

bool CreateHealPopup(const D3DXVECTOR3& position, double amount) {
  return CreatePopupOfType(position, amount, efEffect::kPopupHeal);
}
