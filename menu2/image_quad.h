// `orvane::image_quad_t`: one screen quad of pre-transformed vertices built lazily from a shared
// image source, with an offset, a followed point, alpha, depths, scale and angle. It is rebuilt
// only when marked dirty or when the followed point moved.
#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "menu2/image_source.h"

namespace orvane {

// 0x144: x, y, z, rhw, colour, u, v.
struct quad_vertex_t {
  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};

class image_quad_t {
 public:
  image_quad_t() = default;
  explicit image_quad_t(const image_source_t& source);
  image_quad_t(const imageinf_t* record, screen_point_t position, float scale);
  explicit image_quad_t(const solid_source_t& source);
  image_quad_t(const image_quad_t& other);
  image_quad_t& operator=(const image_quad_t& other);
  ~image_quad_t();

  void set_source(const image_source_t& source);
  void assign_image(const imageinf_t* record, screen_point_t position, float scale);
  void set_solid(float left, float top, float right, float bottom, D3DCOLOR colour);
  void reset(std::shared_ptr<const image_source_base_t> source);
  void clear();

  // Left, top, right, bottom (NaN when nothing shows), after a refresh.
  std::array<float, 4> bounds();
  bool empty();
  void set_alpha(double value);
  // With `keep_device_state` the texture and the vertex format come back afterwards.
  void draw(bool keep_device_state);
  void rebuild();

  std::shared_ptr<const image_source_base_t> source;
  float offset_x = 0.0f, offset_y = 0.0f;
  const float* followed = nullptr;  // x, y of a point owned elsewhere
  float last_followed_x = 0.0f, last_followed_y = 0.0f;
  double alpha = 1.0;
  float depth_top = 0.0f, depth_bottom = 0.0f;
  float scale = 1.0f;
  float angle = 0.0f;  // radians, about the image source's anchor
  bool dirty = false;
  bool filtered = false;
  IDirect3DTexture9* texture = nullptr;  // holds a reference
  std::vector<quad_vertex_t> vertices;
  float bounds_left = NAN, bounds_top = NAN, bounds_right = NAN, bounds_bottom = NAN;

 private:
  void refresh();
  void rebuild_solid(const solid_source_t& solid);
  bool rebuild_image(const image_source_t& image);
  void make_empty();
  void hold_texture(IDirect3DTexture9* next);
};

}  // namespace orvane
