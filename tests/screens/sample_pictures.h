// The built sample pack's interface image rows and their pictures, read by the sample tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "core/path_table.h"
#include "core/whole_file.h"
#include "gamedata/quest_title_tables.h"
#include "platform/d3dx/d3dx_image.h"

namespace sample_pictures {

inline const orvane::imageinf_t* image_row(uint32_t id) {
  const std::span<const orvane::imageinf_t> images = orvane::image_rows();
  const auto found =
      std::find_if(images.begin(), images.end(),
                   [id](const orvane::imageinf_t& row) { return row.image_id == id; });
  return found != images.end() ? &*found : nullptr;
}

// The picture of a file under the interface image folder, decoded; empty when it cannot be read.
inline DecodedImage picture_file(const char* file) {
  DecodedImage picture;
  uint32_t size = 0;
  const FileBlock bytes = ReadWholeFile(0, BuildPath(PathKey::kBitmap, file), &size);
  if (bytes != nullptr) DecodeImageFile({bytes.get(), size}, &picture);
  return picture;
}

inline DecodedImage picture_of(const orvane::imageinf_t& row) { return picture_file(row.file); }

// The pixel as 0xAABBGGRR.
inline uint32_t pixel_at(const DecodedImage& picture, uint32_t x, uint32_t y) {
  const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width() + x) * 4];
  return static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace sample_pictures
