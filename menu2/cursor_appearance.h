// The menus' cursor highlight: `menu2::CStandardCursorAppearance`, a plain rectangle in the state's
// colour whose alpha pulses with |cos(2t)| unless it is steady.
#pragma once

#include <array>
#include <cstdint>

#include "menu2/appearance.h"
#include "menu2/widget_tree.h"

namespace menu2 {

class CCursorAppearance : public CAppearance {
 public:
  // Starts the pulse again from full alpha.
  virtual void Restart();
};

// The process-wide state colours new cursors copy.
extern std::array<D3DCOLOR, 3> DefaultCursorColours;

class CStandardCursorAppearance : public CCursorAppearance, public CAdvancable {
 public:
  CStandardCursorAppearance(float width, float height);

  void Advance(double dt) override;
  void Rebuild() override;
  void Draw(AppearanceDrawParams& params) override;
  void Restart() override;
  void SetSize(float width, float height);
  void SetState(int32_t state) { state_ = state; }
  int32_t state() const { return state_; }
  // The colour of the focused state (0); a screen may give its cursor its own.
  void SetColor(D3DCOLOR colour);
  D3DCOLOR color() const { return colours_[0]; }

  uint8_t steady = 0;
  double time = 0.0;

  const std::array<ColourVertex, 4>& vertices() const { return vertices_; }

 private:
  D3DCOLOR StateColour() const;
  void Paint(D3DCOLOR colour);

  float width_, height_;
  int32_t state_ = 0;
  std::array<D3DCOLOR, 3> colours_;
  std::array<ColourVertex, 4> vertices_{};
};

}  // namespace menu2
