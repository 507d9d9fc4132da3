// Row icons and marks.
#include "screens/row_icon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/log.h"
#include "gamedata/item_icon_names.h"
#include "gamedata/resolved_item.h"

namespace orvane::usual {
namespace {

// The picture of "icon\<name>" when it loads with a width and a height.
bool load_icon_file(const std::string& name, float scale, float inset, image_source_t& image) {
  if (name.empty()) return false;
  const std::string file = "icon\\" + name;
  image.load(file.c_str(), {0.0f, 0.0f}, screen_point_t{NAN, NAN},
             image_source_t::rect_t{NAN, NAN, NAN, NAN}, scale);
  if (image.texture == nullptr) return false;
  // The size is needed right away for the fit, so a texture nobody has tried yet is loaded here.
  // One that was tried before is taken as it is.
  if (image.texture->state() == graphic::texture_t::not_tried) image.texture->load();
  const graphic::engine_texture_ptr& texture = image.texture->engine_texture();
  if (texture == nullptr || texture->texture == nullptr) return false;
  const float fit = row_icon_fit(texture->imageWidth, texture->imageHeight);
  if (fit == 0.0f) return false;
  // A 64 by 32 picture has a fit of 0.5, so a scale of 0.85 becomes 0.425.
  image.scale = scale * fit;
  const auto width = static_cast<float>(texture->imageWidth);
  const auto height = static_cast<float>(texture->imageHeight);
  // The inset applies only if something remains: a picture 4 pixels wide with an inset of 2 is
  // drawn whole. The fit above is taken from the full size, not from the trimmed one.
  if (inset > 0.0f && width > 2.0f * inset && height > 2.0f * inset)
    image.source = {inset, inset, width - inset, height - inset};
  return true;
}

}  // namespace

float row_icon_fit(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return 0.0f;
  // The smaller ratio keeps both edges within the box and the proportions intact; a 16 by 16
  // picture is enlarged by 2.
  return std::min(kRowIconBox / static_cast<float>(width),
                  kRowIconBox / static_cast<float>(height));
}

image_quad_t load_row_icon(const item_t& item, float scale, float inset) {
  image_quad_t quad;
  image_source_t image;
  const item_id id = id_of(item);
  // The small icon is optional: its absence is not worth a log line.
  const unsigned char saved = static_cast<unsigned char>(LogEnabled.exchange(0));
  const bool small = load_icon_file(item_small_icon_name(id), scale, inset, image);
  // The flag goes back before the normal icon is tried, so that failures there can be logged.
  restore_log_flag(saved);
  if (small || load_icon_file(item_icon_name(id), scale, inset, image)) quad.set_source(image);
  return quad;
}

image_quad_t& row_icon_of(itemdat_t& entry, float scale, float inset) {
  if (!entry.icon_tried) {
    entry.icon = load_row_icon(entry.item, scale, inset);
    // Set even when the quad came back empty. Later calls return the kept quad, whatever scale or
    // inset they pass.
    entry.icon_tried = true;
  }
  return entry.icon;
}

void place_quad(image_quad_t& quad, screen_point_t point) {
  if (quad.offset_x == point.x && quad.offset_y == point.y) return;
  quad.offset_x = point.x;
  quad.offset_y = point.y;
  quad.dirty = true;
}

void show_mark(image_quad_t& quad, uint32_t image_id, float scale, screen_point_t point) {
  // The image and scale count only until a source is set; later calls just move the quad.
  if (quad.source == nullptr) {
    const imageinf_t* record = find_imageinf(image_id);
    if (record == nullptr) return;
    quad.assign_image(record, {0.0f, 0.0f}, scale);
  }
  place_quad(quad, round_point(point));
}

}  // namespace orvane::usual
