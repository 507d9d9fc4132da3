// A record of the interface image table for a picture that a test or bench writes itself.
#pragma once

#include <cstdint>
#include <cstdio>

#include "services/game_database.h"

namespace modes_test {

// A record of the whole picture, its top-left corner at (origin x, origin y) from the anchor.
inline orvane::imageinf_t ImageRecord(uint32_t id, float width, float height, const char* file,
                                      float origin_x = 0.0f, float origin_y = 0.0f) {
  orvane::imageinf_t record;
  record.image_id = id;
  record.origin_x = origin_x;
  record.origin_y = origin_y;
  record.right = width;
  record.bottom = height;
  std::snprintf(record.file, sizeof record.file, "%s", file);
  return record;
}

}  // namespace modes_test
