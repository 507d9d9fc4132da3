/*
 * Draws a rectangle as a fan of two triangles, coloured by state and pulsing with time. Advance
 * adds up the time, Rebuild places the corners, and Draw repaints the stored vertices before
 * transforming a copy of them, so the stored corners stay in local coordinates from one draw to
 * the next.
 */
#include "menu2/cursor_appearance.h"

#include <cmath>

#include "media/graphic/graphic_records.h"
#include "media/graphic/render_guards.h"
#include "menu2/menu_render_state.h"

namespace menu2 {

void CCursorAppearance::Restart() {}

std::array<D3DCOLOR, 3> DefaultCursorColours = {0x604040A0, 0x104040A0, 0x0C4040A0};

CStandardCursorAppearance::CStandardCursorAppearance(float width, float height)
    : width_(width), height_(height), colours_(DefaultCursorColours) {}

void CStandardCursorAppearance::Advance(double dt) { time += dt; }

void CStandardCursorAppearance::SetSize(float width, float height) {
  Set(width_, width);
  Set(height_, height);
}

void CStandardCursorAppearance::SetColor(D3DCOLOR colour) {
  colours_[0] = colour;
  // In the other states this colour is only stored, and the vertices keep what they have.
  if (state_ == 0) Paint(colour);
}

D3DCOLOR CStandardCursorAppearance::StateColour() const {
  // A state outside 0 to 2 gives a fully transparent colour, on which Draw returns early.
  return state_ >= 0 && state_ < 3 ? colours_[state_] : 0;
}

void CStandardCursorAppearance::Paint(D3DCOLOR colour) {
  for (ColourVertex& v : vertices_) v.colour = colour;
}

void CStandardCursorAppearance::Rebuild() {
  const float r = AlignPixel(width_), b = AlignPixel(height_);
  const float xs[4] = {-0.5f, r, r, -0.5f}, ys[4] = {-0.5f, -0.5f, b, b};
  // The colour is carried over, so moving the corners does not undo the last Paint.
  for (int i = 0; i < 4; ++i) vertices_[i] = {xs[i], ys[i], 0.0f, 1.0f, vertices_[i].colour};
}

void CStandardCursorAppearance::Restart() {
  time = 0.0;
  Paint(StateColour());
}

void CStandardCursorAppearance::Draw(AppearanceDrawParams& params) {
  const D3DCOLOR colour = StateColour();
  if (params.opacity <= 0.0f || (colour >> 24) == 0) return;
  // A steady cursor keeps the colour last painted; a new one has zeroed vertices until Restart or
  // SetColor paints them.
  if (steady == 0) {
    // For 0x604040A0 the alpha is 96 at time 0 and 48 at time pi/6, where the cosine is a half;
    // the pulse repeats every pi/2.
    const auto alpha = static_cast<float>(colour >> 24) * std::fabs(std::cos(2.0 * time));
    Paint(static_cast<D3DCOLOR>(alpha) << 24 | (colour & 0xFFFFFF));
  }
  if ((vertices_[0].colour >> 24) == 0) return;
  IDirect3DDevice9* device = orvane::graphic::current_device();
  if (device == nullptr) return;
  const orvane::graphic::render_state_guard_t destBlend(D3DRS_DESTBLEND,
                                                        DeviceValue(D3DBLEND_INVSRCALPHA));
  device->SetFVF(kColourFvf);
  device->SetTexture(0, nullptr);
  const D3DXMATRIX& transform = params.Transform();
  std::array<ColourVertex, 4> screen = vertices_;
  for (ColourVertex& v : screen) {
    D3DXVECTOR3 p(v.x, v.y, 0.0f);
    D3DXVec3TransformCoord(&p, &p, &transform);
    v.x = p.x;
    v.y = p.y;
    v.colour = ScaleAlpha(v.colour, params.opacity);
  }
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, screen.data(), sizeof(ColourVertex));
}

}  // namespace menu2
