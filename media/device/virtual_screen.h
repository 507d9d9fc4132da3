// The fixed 1024 x 576 canvas fitted into the screen (scale, filter, black bars, canvas rectangle),
// and the shared matrices of the 2D and 3D code with the error a singular matrix throws.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/d3dx/d3dx_math.h"
#include "platform/win32/types.h"

namespace orvane {

// Thrown by `graphic::matrix_inverse` for a matrix without an inverse.
class inverse_error : public std::domain_error {
 public:
  inverse_error() : std::domain_error("can not inverse.") {}
};

namespace graphic {

// A shared matrix: copies share it. The identity is one process-wide matrix, recognised by pointer.
using matrix_ptr = std::shared_ptr<D3DXMATRIXA16>;

matrix_ptr identity_matrix();
matrix_ptr matrix_inverse(const matrix_ptr& m);
// a x b (a applies first); the other operand itself when one is the identity.
matrix_ptr matrix_multiply(const matrix_ptr& a, const matrix_ptr& b);
matrix_ptr matrix_translation2(float x, float y);
matrix_ptr matrix_scaling1(float s);
matrix_ptr matrix_translation(float x, float y, float z);
matrix_ptr matrix_rotation_y(float angle);
matrix_ptr matrix_scaling(float x, float y, float z);

struct screen_t {
  float scale = 1.0f;
  uint32_t filter = 1;           // D3DTEXF_POINT at scale 1.0, else D3DTEXF_LINEAR
  std::unique_ptr<RECT[]> bars;  // two bars in pixels, or null
  float screen_rect[4] = {0, 0, -1, -1};
  float canvas_rect[4] = {0, 0, 0, 0};

  screen_t();
  // Recomputes everything for the current screen size; nothing changes when it is the same.
  void update();
};

// The one screen record.
screen_t& screen();

}  // namespace graphic
}  // namespace orvane
