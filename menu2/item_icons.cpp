/*
 * Turns an item or an interface image into a drawable quad with a square hit area around its
 * position. Setting either one loads the source into `image`, hands it to `quad` and then places
 * the square, so the three are filled together and emptied together when there is no picture.
 * Offset and alpha are kept in the icon as well as in the quad, which lets a repeated value be
 * turned away before the quad is touched.
 */
#include "menu2/item_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/path_table.h"
#include "core/whole_file.h"
#include "media/device/d3d_texture.h"
#include "menu2/flat_quad_states.h"

namespace orvane {

namespace {

constexpr screen_point_t kCentred{NAN, NAN};
constexpr image_source_t::rect_t kWholePicture{NAN, NAN, NAN, NAN};

bool picture_exists(const char* name) {
  const char* path = BuildPath(PathKey::kBitmap, name);
  return path != nullptr && FileExists(nullptr, path, nullptr);
}

// The divisor that brings the larger side of the picture to 32 pixels; 0 when it has no size.
float large_icon_divisor(const image_source_t& image) {
  if (image.texture == nullptr || image.texture->engine_texture() == nullptr) return 0.0f;
  const D3DTexture& record = *image.texture->engine_texture();
  // A 64 by 48 picture gives max(2, 1.5) = 2, so at scale 1 it is shown 32 by 24; a 16 by 16 one
  // gives 0.5 and is enlarged.
  return std::max(static_cast<float>(record.imageWidth) / 32.0f,
                  static_cast<float>(record.imageHeight) / 32.0f);
}

}  // namespace

item_icon_t::item_icon_t(const item_t& item, screen_point_t position, float scale) {
  set_item(item, position, scale);
}

void item_icon_t::set_item(const item_t& item_, screen_point_t position, float scale) {
  item = item_;
  alpha = 1.0f;
  const image_source_t held = image;  // a picture shown again is taken from the cache
  const std::string name =
      is_no_item(item) ? std::string() : GameDatabaseServices().item_icon_name(item);
  if (name.empty()) {
    // The item stays stored although nothing is shown for it.
    quad.clear();
    image.clear();
    hit_left = hit_top = hit_right = hit_bottom = 0.0f;
    return;
  }
  char file[256];
  std::snprintf(file, sizeof file, "icon\\%s_s", name.c_str());
  if (picture_exists(file)) {
    image.load(file, position, kCentred, kWholePicture, scale);
  } else {
    std::snprintf(file, sizeof file, "icon\\%s", name.c_str());
    image.load(file, position, kCentred, kWholePicture, scale);
    const float divisor = large_icon_divisor(image);
    // Has to come before the image is handed to the quad with its scale. A divisor of 0, from a
    // texture that is not there, keeps the scale as given.
    if (divisor != 0.0f) image.scale = scale / divisor;
  }
  quad.set_source(image);
  // Uses the scale asked for, not the divided one, so small and large pictures get the same
  // square.
  set_hit_square(position, scale);
}

void item_icon_t::set_image(uint32_t image_id, screen_point_t position, float scale) {
  const image_source_t held = image;
  clear();
  const imageinf_t* record = find_imageinf(image_id);
  if (record == nullptr) {
    quad.clear();
    image.clear();
    return;
  }
  image.assign(record, position, scale);
  quad.set_source(image);
  set_hit_square(position, scale);
}

void item_icon_t::clear() {
  item = item_t{};
  image.clear();
  offset_x = offset_y = 0.0f;
  alpha = 1.0f;
  quad.clear();
  hit_left = hit_top = hit_right = hit_bottom = 0.0f;
}

void item_icon_t::set_hit_square(screen_point_t position, float scale) {
  // At (100, 50) and scale 1.5 the half side is 24: the square runs from 76 to 124 across and from
  // 26 to 74 down. A later set_offset does not move it.
  hit_left = position.x - 16.0f * scale;
  hit_top = position.y - 16.0f * scale;
  hit_right = position.x + 16.0f * scale;
  hit_bottom = position.y + 16.0f * scale;
}

bool item_icon_t::set_offset(screen_point_t offset) {
  if (offset.x == offset_x && offset.y == offset_y) return false;
  offset_x = offset.x;
  offset_y = offset.y;
  if (quad.offset_x != offset.x || quad.offset_y != offset.y) {
    quad.offset_x = offset.x;
    quad.offset_y = offset.y;
    quad.dirty = true;
  }
  return true;
}

bool item_icon_t::set_alpha(float value) {
  if (value == alpha) return false;
  alpha = value;
  quad.set_alpha(value);
  return true;
}

void item_icon_t::draw_2d(bool keep_device_state) {
  const flat_quad_states_t states;
  quad.draw(keep_device_state);
}

void item_icon_t::draw() { quad.draw(false); }

image_item_icon_t::image_item_icon_t(uint32_t image_id, screen_point_t position, float scale) {
  set_image(image_id, position, scale);
}

}  // namespace orvane
