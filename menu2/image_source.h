// What the game's screen quads show: `orvane::solid_source_t` (a coloured rectangle) and
// `orvane::image_source_t` (a rectangle cut from a picture, anchored at a point), shared by the quads
// that show them. Also the lookup of the interface image table and the sources made from its
// records: gauges and the digits of numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/graphic/texture_family.h"
#include "platform/d3d9/d3d9.h"
#include "services/game_database.h"

namespace orvane {

struct screen_point_t {
  float x = 0.0f, y = 0.0f;
};

class image_source_base_t {
 public:
  virtual ~image_source_base_t() = default;
};

class solid_source_t : public image_source_base_t {
 public:
  solid_source_t(float left, float top, float right, float bottom, D3DCOLOR colour)
      : left(left), top(top), right(right), bottom(bottom), colour(colour) {}

  float left, top, right, bottom;  // from the quad's origin
  D3DCOLOR colour;                 // its alpha is multiplied by the quad's
};

class image_source_t : public image_source_base_t {
 public:
  struct rect_t {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;  // NaN: the picture's edge
  };

  image_source_t() = default;
  image_source_t(std::shared_ptr<graphic::texture_t> texture, screen_point_t position,
                 screen_point_t corner, rect_t source, float scale);

  // The picture of that name in the interface image folder, never reduced; null clears.
  void load(const char* file, screen_point_t position, screen_point_t corner, rect_t source,
            float scale);
  // The source of a table record at a position; null clears.
  void assign(const imageinf_t* record, screen_point_t position, float scale);
  void clear();

  std::shared_ptr<graphic::texture_t> texture;
  screen_point_t position;
  screen_point_t corner;  // of the image from the anchor, screen pixels; NaN centres
  rect_t source;
  float scale = 1.0f;  // NaN: the UI scale; negative: its magnitude, unrounded anchor
};

// The record with exactly this id, or null.
const imageinf_t* find_imageinf(uint32_t image_id);
// The record shortened to value / maximum of its width; nothing below 1.
image_source_t make_gauge_source(const imageinf_t* record, screen_point_t position, float scale,
                                 float value, float maximum);
image_source_t make_gauge_source(const imageinf_t* record, screen_point_t position, float scale,
                                 int32_t value, int32_t maximum);
// The digits, least significant first; one 0 for 0.
void append_digits(std::vector<int32_t>& digits, uint32_t number);
// One source per digit, most significant first; a spacing of 0 or less right-aligns the run.
std::vector<image_source_t> make_number_sources(uint32_t number, screen_point_t point,
                                                float image_scale, float spacing,
                                                const imageinf_t* const digit_table[10]);
// Both coordinates to whole numbers, halves to even.
screen_point_t round_point(screen_point_t point);

}  // namespace orvane
