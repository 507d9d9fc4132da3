// `orvane::graphic::camera_t`: the moving camera of the field and battle scenes, a current record
// that follows a target record at a move speed.
#pragma once

#include "media/graphic/graphic_records.h"

namespace orvane::graphic {

class camera_t {
 public:
  camera_t();

  // Moves the target look-at point; a speed of FLT_MAX or more also moves the current one at once.
  void set_at(const D3DXVECTOR3& point, float speed);

  bool changed = false;
  camera_ptr current;
  camera_ptr target;
  float speed = 0;
};

}  // namespace orvane::graphic
