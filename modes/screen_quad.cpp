// Drawing a pre-transformed rectangle of the canvas.
#include "modes/screen_quad.h"

#include "core/canvas.h"
#include "media/graphic/blend_presets.h"
#include "media/graphic/graphic_records.h"
#include "media/graphic/render_guards.h"
#include "modes/untextured_states.h"

namespace orvane::system {

screen_quad_t screen_quad(float left, float top, float right, float bottom, D3DCOLOR colour) {
  // Reciprocal w of 1 goes with positions already in screen pixels.
  return {{{left, top, 0, 1, colour},
           {right, top, 0, 1, colour},
           {right, bottom, 0, 1, colour},
           {left, bottom, 0, 1, colour}}};
}

screen_quad_t canvas_quad(D3DCOLOR colour) {
  const RECT& c = LetterboxRect;
  // Direct3D 9 puts pixel centres at whole coordinates, so edges move back by half a pixel: 0 to
  // 1024 becomes -0.5 to 1023.5 and covers pixels 0 to 1023 exactly.
  return screen_quad(static_cast<float>(c.left) - 0.5f, static_cast<float>(c.top) - 0.5f,
                     static_cast<float>(c.right) - 0.5f, static_cast<float>(c.bottom) - 0.5f,
                     colour);
}

void draw_screen_quad(const screen_quad_t& quad) {
  IDirect3DDevice9* device = graphic::current_device();
  if (device == nullptr) return;
  const untextured_states_t states(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  const graphic::blend_guard_t blend(*graphic::default_blend());
  // The fan's triangles are corners 0, 1, 2 and 0, 2, 3; the stride must match the vertex format
  // named above.
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(screen_vertex_t));
}

}  // namespace orvane::system
