// `efEffect::CCure`: wind rings spinning at a unit that end in a burst of light and a star (a
// gauge filled, a healing cell); `efEffect::CUpper`: coloured bands widening round a unit and a
// fountain of rising streaks (a buff given); and the rising streak of a buff's colour ring.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/effect.h"

namespace efEffect {

class CCure : public CEffect {
 public:
  // On the never-drawn layer; "ef70z".
  CCure(const D3DXVECTOR3& position, float size, uint32_t colour, bool finish);

  void SetPosition(const float* point) override;
  // The colour's alpha byte.
  void SetAlpha(int32_t alpha) override;
  bool Update(double step) override;

  D3DXVECTOR3 position;
  float size;
  uint32_t colour;
  bool finish;  // two crossed stars and a ring, and "ef014" instead of "ef228"

 private:
  void SpinWindRing(const D3DXVECTOR3& centre) const;
  void Burst(const D3DXVECTOR3& centre) const;
};

class CUpper : public CEffect {
 public:
  // On the never-drawn layer; "ef064", "ef109" and "ef802". A colour whose RGB is 0 cycles
  // through the palette, keeping its alpha.
  CUpper(const D3DXVECTOR3& position, float size, uint32_t colour);

  void SetPosition(const float* point) override;
  // Ends with its 60th streak.
  bool Update(double step) override;

  D3DXVECTOR3 position;
  float size;
  uint32_t colour;
  int32_t streaks = 0;

 private:
  void SpreadBand() const;
  void ThrowStreak();
};

}  // namespace efEffect

// The tasks, null when not made.
efEffect::CCure* StartCure(const D3DXVECTOR3& position, float size, uint32_t colour, bool finish);
efEffect::CUpper* StartUpper(const D3DXVECTOR3& position, float size, uint32_t colour);
// The cure of a filled gauge or a healing cell; whether it was made.
bool CreateCure(const D3DXVECTOR3& position, float size);
// One rising streak near the point; an RGB of 0 takes the next colour of the palette.
void SpawnStatusSparkle(uint32_t colour, const D3DXVECTOR3& point, float size);

// The palette the invincibility's colour cycles through (RGB), and the index each of the three
// users keeps; `ResetPaletteCycles` starts them again (tests).
uint32_t NextPaletteColour(int32_t user, uint32_t colour);
void ResetPaletteCycles();
