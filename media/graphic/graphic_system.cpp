// The game mode's render context: nested begin and end around the mode's draw step, the saved-state
// block and the letterbox bars of the virtual screen.
#include "media/graphic/graphic_system.h"

#include <stdexcept>

#include "media/device/d3d_application.h"
#include "media/device/virtual_screen.h"
#include "media/graphic/render_guards.h"
#include "media/graphic/scene_defaults.h"
#include "platform/win32/error_text.h"

namespace orvane::graphic {

namespace {

// Brackets a game mode's drawing with nested begin and end calls that share one counter. The
// outermost begin makes the back buffer the target, sets the default projection and view, applies
// the state block and clears; the outermost end draws the bars built in the constructor and
// restores the state block. Constructing a system, or calling activate, begin or end on it, makes
// it the one held here, and this pointer owns nothing.
system_t* the_current_system = nullptr;

constexpr uint32_t bar_fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// Six vertices a bar, corners moved by -0.5 pixel, opaque black.
std::vector<system_t::bar_vertex_t> make_bar_vertices() {
  std::vector<system_t::bar_vertex_t> vertices;
  const RECT* bars = screen().bars.get();
  if (bars == nullptr) return vertices;
  for (int i = 0; i < 2; ++i) {
    const float l = static_cast<float>(bars[i].left) - 0.5f;
    const float t = static_cast<float>(bars[i].top) - 0.5f;
    const float r = static_cast<float>(bars[i].right) - 0.5f;
    const float b = static_cast<float>(bars[i].bottom) - 0.5f;
    // Two clockwise triangles per bar: top left, top right, bottom left, then bottom left, top
    // right, bottom right. The sprite guard's D3DCULL_CCW therefore keeps them.
    for (const auto& [x, y] : {std::pair{l, t}, {r, t}, {l, b}, {l, b}, {r, t}, {r, b}}) {
      vertices.push_back({x, y, 1.0f, 1.0f, 0xFF000000u});
    }
  }
  return vertices;
}

void set_back_buffer_target(IDirect3DDevice9* device) {
  IDirect3DSurface9* back = nullptr;
  if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return;
  device->SetRenderTarget(0, back);
  // GetBackBuffer added a reference, which is given back here.
  back->Release();
}

}  // namespace

system_t* current_system() { return the_current_system; }

uint32_t screen_texture_filter() { return screen().filter; }

system_t::system_t(void* owner) : owner_(owner) {
  // Checked first, so that a system that fails to exist never becomes the current one.
  if (TheD3DApplication == nullptr) throw std::runtime_error("D3dapp is empty.");
  if (TheD3DApplication->device == nullptr) throw std::runtime_error("D3dapp->Device is empty.");
  the_current_system = this;
  // The empty deleter means copies of this pointer neither destroy the system nor keep it alive.
  self_ = std::shared_ptr<system_t>(this, smart_ptr::no_deleter_t{});
  transform.first = identity_matrix();
  transform.second = identity_matrix();
  bars_ = make_bar_vertices();
}

system_t::~system_t() {
  if (the_current_system == this) the_current_system = nullptr;
}

void system_t::activate() { the_current_system = this; }

bool system_t::begin(uint32_t clear_flags) {
  activate();
  // Counts even when there is no device, so each begin still needs its end.
  if (nesting_++ > 0) return true;
  IDirect3DDevice9* device = current_device();
  if (device == nullptr) return true;
  set_back_buffer_target(device);

  const scene_defaults_t& defaults = scene_defaults();
  const projection_parameters_t& p = defaults.projection;
  D3D_SetProjection(p.fov, p.aspect, p.near_plane, p.far_plane);
  const raw_camera_t& camera = *defaults.camera;
  const D3DXVECTOR3 eye = camera.at + camera_orbit_offset(camera);
  D3D_SetView(eye, camera.at, camera.up);

  state_.apply();
  if (transform.mode != 2) {
    transform.mode = 2;
    transform.changed = true;
  }
  if (clear_flags != 0) device->Clear(0, nullptr, clear_flags, 0xFF000000u, 1.0f, 0);
  return true;
}

void system_t::end() {
  activate();
  // Begin, begin, end, end counts 1, 2, 1, 0, so only the last call passes.
  if (--nesting_ != 0) return;
  try {
    draw_bars();
  } catch (...) {
    // The state block is restored even when drawing the bars throws.
    state_.restore(true);
    throw;
  }
  state_.restore(true);
}

void system_t::draw_bars() {
  if (bars_.empty()) return;
  IDirect3DDevice9* device = current_device();
  if (device == nullptr) return;
  sprite_state_guard_t sprite;
  fvf_guard_t fvf(bar_fvf);
  texture_guard_t texture(0);
  // Four triangles use 12 vertices, two bars of six.
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 4, bars_.data(), sizeof(bar_vertex_t));
}

}  // namespace orvane::graphic
