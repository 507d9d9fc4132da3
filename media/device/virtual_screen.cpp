// The canvas fit (scale, bars, filter, canvas rectangle) and the shared-matrix operations.
#include "media/device/virtual_screen.h"

#include "core/launch_settings.h"
#include "core/utilities.h"

namespace orvane::graphic {

namespace {
matrix_ptr make_matrix(const D3DXMATRIX& m) { return std::make_shared<D3DXMATRIXA16>(m); }
}  // namespace

// Every call returns the same pointer, which matrix_multiply relies on to recognise the identity.
// The matrix has static storage, so the shared pointer's deleter does nothing.
matrix_ptr identity_matrix() {
  static D3DXMATRIXA16 identity = [] {
    D3DXMATRIXA16 m;
    D3DXMatrixIdentity(&m);
    return m;
  }();
  static const matrix_ptr shared(&identity, [](D3DXMATRIXA16*) {});
  return shared;
}

matrix_ptr matrix_inverse(const matrix_ptr& m) {
  auto result = std::make_shared<D3DXMATRIXA16>();
  // D3DXMatrixInverse returns null for a matrix without an inverse, such as a scaling by 0, and
  // this becomes an exception; callers never receive a null result.
  if (D3DXMatrixInverse(result.get(), nullptr, m.get()) == nullptr) throw inverse_error();
  return result;
}

// Compares pointers, not values: an identity matrix built elsewhere is multiplied normally. The
// shortcuts return the other operand itself, so a result may be shared and must not be changed in
// place. With D3DX's row vectors, a is applied before b.
matrix_ptr matrix_multiply(const matrix_ptr& a, const matrix_ptr& b) {
  const matrix_ptr identity = identity_matrix();
  if (a == identity) return b;
  if (b == identity) return a;
  D3DXMATRIX product;
  D3DXMatrixMultiply(&product, a.get(), b.get());
  return make_matrix(product);
}

matrix_ptr matrix_translation2(float x, float y) {
  if (x == 0 && y == 0) return identity_matrix();
  D3DXMATRIX m;
  return make_matrix(*D3DXMatrixTranslation(&m, x, y, 0));
}

// Scales x and y only; z keeps its value, so depth is unaffected.
matrix_ptr matrix_scaling1(float s) {
  if (s == 1) return identity_matrix();
  D3DXMATRIX m;
  return make_matrix(*D3DXMatrixScaling(&m, s, s, 1));
}

matrix_ptr matrix_translation(float x, float y, float z) {
  if (x == 0 && y == 0 && z == 0) return identity_matrix();
  D3DXMATRIX m;
  return make_matrix(*D3DXMatrixTranslation(&m, x, y, z));
}

matrix_ptr matrix_rotation_y(float angle) {
  if (angle == 0) return identity_matrix();
  D3DXMATRIX m;
  return make_matrix(*D3DXMatrixRotationY(&m, angle));
}

matrix_ptr matrix_scaling(float x, float y, float z) {
  if (x == 1 && y == 1 && z == 1) return identity_matrix();
  D3DXMATRIX m;
  return make_matrix(*D3DXMatrixScaling(&m, x, y, z));
}

screen_t::screen_t() { update(); }

void screen_t::update() {
  // The screen is the launcher's "ScreenWidth" x "ScreenHeight".
  const auto w = static_cast<float>(LaunchSettings.ScreenWidth);
  const auto h = static_cast<float>(LaunchSettings.ScreenHeight);
  // With an unchanged size everything derived from it still holds, so the bars are not allocated
  // again.
  if (double(screen_rect[0]) == 0.0 && double(screen_rect[1]) == 0.0 &&
      double(screen_rect[2]) == double(w) && double(screen_rect[3]) == double(h)) {
    return;
  }
  screen_rect[0] = 0;
  screen_rect[1] = 0;
  screen_rect[2] = w;
  screen_rect[3] = h;

  const auto aspect = static_cast<float>(double(w) / double(h));
  // The constant is 16/9 rounded to float, the shape of the 1024 x 576 canvas. The aspect is
  // rounded to float as well, so 1920 x 1080 compares equal and takes the wide branch.
  const bool wide = aspect >= 1.7777777910232544f;
  int32_t offset;
  if (wide) {
    // The height decides the scale and the spare width is split: 2560 x 1080 gives scale 1.875, a
    // canvas 1920 wide, offset 320 and a canvas from x 320 to 2240. At 1366 x 768 the offset of
    // about 0.33 rounds to 0, so there are no bars.
    scale = h / 576.0f;
    offset = static_cast<int32_t>(RoundHalfEvenF((w - scale * 1024.0f) * 0.5f));
    const auto x0 = static_cast<float>(offset);
    canvas_rect[0] = x0, canvas_rect[1] = 0, canvas_rect[2] = w - x0, canvas_rect[3] = h;
  } else {
    // The width decides the scale: 1024 x 768 gives scale 1, offset 96 and a canvas from y 96 to
    // 672.
    scale = w * (1.0f / 1024.0f);
    offset = static_cast<int32_t>(RoundHalfEvenF((h - scale * 576.0f) * 0.5f));
    const auto y0 = static_cast<float>(offset);
    canvas_rect[0] = 0, canvas_rect[1] = y0, canvas_rect[2] = w, canvas_rect[3] = h - y0;
  }

  if (offset == 0) {
    bars.reset();
  } else {
    auto pair = std::make_unique<RECT[]>(2);
    const auto i = [](float v) { return static_cast<int32_t>(v); };
    if (wide) {
      pair[0] = RECT{i(screen_rect[0]), i(screen_rect[1]), i(canvas_rect[0]), i(screen_rect[3])};
      // The second bar starts one pixel before the canvas edge: at 2560 x 1080 the bars cover x 0
      // to 320 and 2239 to 2560.
      pair[1] =
          RECT{i(canvas_rect[2] - 1), i(screen_rect[1]), i(screen_rect[2]), i(screen_rect[3])};
    } else {
      pair[0] = RECT{i(screen_rect[0]), i(screen_rect[1]), i(screen_rect[2]), i(canvas_rect[1])};
      pair[1] =
          RECT{i(screen_rect[0]), i(canvas_rect[3] - 1), i(screen_rect[2]), i(screen_rect[3])};
    }
    bars = std::move(pair);
  }
  filter = scale == 1.0f ? 1u : 2u;
}

// The record is built on the first call, and its constructor runs update, so it is filled before
// use. A later change of the launch settings shows only after another update.
screen_t& screen() {
  static screen_t record;
  return record;
}

}  // namespace orvane::graphic
