/*
 * Builds the picture sources that screen quads show, from a file name or from a record of the
 * interface image table. The gauge and number helpers work out a record, position and scale and
 * pass them to assign, which scales the record's origin and hands over to load for the texture. A
 * null record or file ends in a default source without a texture, which a quad shows as nothing.
 */
#include "menu2/image_source.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/canvas.h"
#include "core/path_table.h"
#include "core/utilities.h"
#include "media/device/d3d_application.h"
#include "menu2/full_size_textures.h"

namespace orvane {

image_source_t::image_source_t(std::shared_ptr<graphic::texture_t> texture, screen_point_t position,
                               screen_point_t corner, rect_t source, float scale)
    : texture(std::move(texture)),
      position(position),
      corner(corner),
      source(source),
      scale(scale) {}

void image_source_t::load(const char* file, screen_point_t position_, screen_point_t corner_,
                          rect_t source_, float scale_) {
  if (file == nullptr) {
    clear();
    return;
  }
  std::shared_ptr<graphic::texture_t> picture;
  {
    // The lock comes before the size guard, so the reduction is put back while the lock is still
    // held. The picture must be loaded inside this block for full size to apply.
    std::lock_guard lock(GraphicsLock());
    const FullSizeTextures fullSize;
    const char* path = BuildPath(PathKey::kBitmap, file);
    picture = graphic::make_shared_file_texture(path != nullptr ? path : file);
    if (picture->state() == graphic::texture_t::not_tried) picture->load();
  }
  texture = std::move(picture);
  position = position_;
  corner = corner_;
  source = source_;
  scale = scale_;
}

void image_source_t::assign(const imageinf_t* record, screen_point_t position_, float scale_) {
  if (record == nullptr) {
    clear();
    return;
  }
  // Resolved here because the origin needs a real number: an origin of -16 at scale 2 puts the
  // corner at -32. The stored scale therefore does not follow later changes of CanvasScale.
  if (std::isnan(scale_)) scale_ = static_cast<float>(CanvasScale);
  const float s = std::fabs(scale_);
  load(record->file, position_, screen_point_t{record->origin_x * s, record->origin_y * s},
       rect_t{record->left, record->top, record->right, record->bottom}, scale_);
}

void image_source_t::clear() { *this = image_source_t(); }

const imageinf_t* find_imageinf(uint32_t image_id) {
  const std::span<const imageinf_t> table = GameDatabaseServices().btl_images();
  // The table is sorted by the ids read as signed numbers, negative ones first.
  const auto found = std::lower_bound(
      table.begin(), table.end(), image_id, [](const imageinf_t& record, uint32_t id) {
        return static_cast<int32_t>(record.image_id) < static_cast<int32_t>(id);
      });
  // The search yields the first record not below the id, which may be a different one, hence the
  // equality test.
  return found != table.end() && found->image_id == image_id ? &*found : nullptr;
}

image_source_t make_gauge_source(const imageinf_t* record, screen_point_t position, float scale,
                                 float value, float maximum) {
  image_source_t result;
  // The negated test also turns away a NaN value.
  if (record == nullptr || !(value >= 1.0f)) return result;
  imageinf_t shortened = *record;
  // Cuts from the right: 25 of 100 on a record from 10 to 210 leaves 10 to 60. A maximum at or
  // below the value keeps the full width, so a zero maximum is never divided by.
  if (maximum > value)
    shortened.right = (shortened.right - shortened.left) * (value / maximum) + shortened.left;
  result.assign(&shortened, position, scale);
  return result;
}

image_source_t make_gauge_source(const imageinf_t* record, screen_point_t position, float scale,
                                 int32_t value, int32_t maximum) {
  return make_gauge_source(record, position, scale, static_cast<float>(value),
                           static_cast<float>(maximum));
}

void append_digits(std::vector<int32_t>& digits, uint32_t number) {
  do {
    digits.push_back(static_cast<int32_t>(number % 10));
    number /= 10;
  } while (number != 0);
}

std::vector<image_source_t> make_number_sources(uint32_t number, screen_point_t point,
                                                float image_scale, float spacing,
                                                const imageinf_t* const digit_table[10]) {
  std::vector<int32_t> digits;
  append_digits(digits, number);
  std::reverse(digits.begin(), digits.end());
  const float step = spacing * image_scale;
  const auto n = static_cast<float>(digits.size());
  // With a spacing of 0 or less, step is not positive either (for a positive scale), so the run
  // starts left of the point and moves right by -step. Three digits at spacing -10, scale 1 and x
  // 100 land at 80, 90 and 100.
  float x = spacing > 0.0f ? point.x : point.x + n * step - spacing;
  std::vector<image_source_t> sources(digits.size());
  for (size_t i = 0; i < digits.size(); ++i) {
    // Sized by the image scale but never rounded to whole pixels.
    sources[i].assign(digit_table[digits[i]], screen_point_t{x, point.y}, -image_scale);
    x += spacing > 0.0f ? step : -step;
  }
  return sources;
}

screen_point_t round_point(screen_point_t point) {
  return screen_point_t{RoundHalfEvenF(point.x), RoundHalfEvenF(point.y)};
}

}  // namespace orvane
