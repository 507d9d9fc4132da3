// `orvane::field::drawable_t`: a thing that stands on a field and is drawn in its scene (a unit's
// skin), depth-sorted by its position in the field mode's draw list and drawn again in the field's
// extra passes.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"

namespace orvane::field {

class draw_list_t;
class system_t;

class drawable_t {
 public:
  drawable_t() = default;
  // Leaves the list it is registered in.
  virtual ~drawable_t();
  drawable_t(const drawable_t&) = delete;
  drawable_t& operator=(const drawable_t&) = delete;

  // The point the depth sort uses; a derived class may answer another point than `position`.
  virtual const D3DXVECTOR3& sort_position() const { return position; }
  // Once per field-mode update while shown; true unless a derived class says otherwise.
  virtual bool update(system_t& mode, double dt);
  // The scene draw, far to near.
  virtual void draw() = 0;
  // The drawable's part of a model pass (the pass's blend kind), drawn with fog off; `fog_was_on`
  // tells whether the pass had fog.
  virtual void draw_pass(int32_t pass, const bool& fog_was_on) = 0;

  // False when the drawable is null or not registered in `list`; otherwise it leaves the list
  // (its first entry there is removed, the order of the rest kept).
  static bool unregister(drawable_t* drawable, draw_list_t* list);

  bool shown = true;
  D3DXVECTOR3 position;
  float base_scale = 1.0f;  // drawn at base_scale x scale_factor on every axis
  float scale_factor = 1.0f;
  float opacity = 1.0f;          // as last given
  float clamped_opacity = 1.0f;  // within 0..1
  int32_t alpha = 255;           // round(opacity x 255) within 0..255
  draw_list_t* list = nullptr;   // at most one
};

}  // namespace orvane::field
