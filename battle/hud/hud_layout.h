// What every panel of the battle's head-up display lays itself out by: the interface scale, the
// letterboxed screen rectangle and the back buffer, values made whole with ties to even, and the
// numbered pictures of the battle image table.
#pragma once

#include <cstdint>

#include "menu2/image_source.h"

namespace orvane::battle {

struct hud_layout_t {
  float s = 1.0f;  // the interface scale
  float left = 0.0f, top = 0.0f, right = 1024.0f, bottom = 576.0f;
  float back_width = 1024.0f, back_height = 576.0f;

  // The values the display starts with now.
  static hud_layout_t current();
};

// The nearest integer, ties to even.
float whole(double value);
screen_point_t whole_point(double x, double y);

// The record of the battle image table with exactly this id, or null.
inline const imageinf_t* hud_image(uint32_t id) { return find_imageinf(id); }
// The width and height of a record's picture in image pixels; 0 for none.
float image_width(const imageinf_t* record);
float image_height(const imageinf_t* record);

}  // namespace orvane::battle
