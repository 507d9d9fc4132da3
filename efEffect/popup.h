// `efEffect::CPopup`: a number or a word above a unit (damage taken, hit points regained, a level
// up): a task that never draws; its first update lays its billboards out along the screen's
// horizontal direction, sized by the camera distance, and ends.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

namespace efEffect {

// Popup types: 0 "miss", 1 level up, 2..8 digits in the atlas row their type picks.
inline constexpr int32_t kPopupMiss = 0;
inline constexpr int32_t kPopupLevelUp = 1;
inline constexpr int32_t kPopupHeal = 4;
inline constexpr int32_t kPopupDamage = 5;
inline constexpr int32_t kPopupPartyDamage = 6;
inline constexpr int32_t kPopupLastType = 8;

class CPopup : public CEffect {
 public:
  // `value` is the absolute amount, at most 10 digits.
  CPopup(const D3DXVECTOR3& position, uint32_t value, int32_t type);

  // Spawns the billboards; false, so the popup leaves after its first update.
  bool Update(double step) override;

  D3DXVECTOR3 position;
  uint32_t value;
  int32_t type;
  int32_t digits[10];  // least significant first, -1 past the last
  int32_t digitCount = 0;
  int32_t digitIndex = 0;
  int32_t styleRow = 0;  // row of the digit atlas

 private:
  void SpawnWord(float distance) const;
  void SpawnDigits(const D3DXVECTOR3& right, float distance);
};

// The screen's right direction in the ground plane for the captured view; a view straight down,
// which has no horizontal part, takes the captured right vector.
D3DXVECTOR3 PopupRightDirection();

}  // namespace efEffect

// A popup of `type` showing |amount| at `position`; none for an amount that is not finite or a type
// outside 0..8 (logged once). Whether one was made.
bool CreatePopupOfType(const D3DXVECTOR3& position, double amount, int32_t type);
// The level-up sign.
bool CreatePopup(const D3DXVECTOR3& position);
// Damage to a party unit (atlas row 2) or any other (row 1).
bool CreateDamagePopup(const D3DXVECTOR3& position, double amount, bool party);
// Hit points regained (row 0).
bool CreateHealPopup(const D3DXVECTOR3& position, double amount);
