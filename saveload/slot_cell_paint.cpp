#include "saveload/slot_cell_paint.h"

#include <span>

#include "media/device/d3d_texture.h"
#include "media/device/device_helpers.h"
#include "media/fonts/d3d_font.h"
#include "media/graphic/render_guards.h"
#include "menu2/flat_quad_states.h"

namespace {

struct offset_t {
  int32_t x, y;
};
constexpr offset_t kFourSides[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr offset_t kEightNeighbours[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                         {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

std::span<const offset_t> Offsets(outline_t outline) {
  switch (outline) {
    case outline_t::four: return kFourSides;
    case outline_t::eight: return kEightNeighbours;
    case outline_t::none: break;
  }
  return {};
}

}  // namespace

void paint_quad(const float (&rect)[4], D3DTexture* picture, D3DCOLOR colour) {
  const orvane::flat_quad_states_t states;
  const orvane::graphic::sampler_state_guard_t min(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  const orvane::graphic::sampler_state_guard_t mag(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  SetTextureTimesDiffuse();
  D3DTexture::DrawRect(rect, nullptr, picture, colour);
}

void paint_text(D3DFont& font, const char* text, int32_t x, int32_t y, D3DCOLOR colour,
                outline_t outline, D3DCOLOR outline_colour) {
  font.colour = outline_colour;
  for (const offset_t& offset : Offsets(outline))
    font.Draw(text, x + offset.x, y + offset.y, false);
  font.colour = colour;
  font.Draw(text, x, y, false);
}
