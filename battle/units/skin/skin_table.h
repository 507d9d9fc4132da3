// `orvane::battle::skin_table_t`: the animations of one race's skins (frames, hold and camera
// events, play-once flags) and the points, parts and trails its model skins use, read from the
// race's "btlSkin" records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gamedata/skin_records.h"

namespace orvane::battle {

// A named frame shows the sprite or model animation of its name; a wait frame (empty name) waits.
struct skin_frame_t {
  std::string name;
  double wait = 0.0;                  // seconds, wait frames only
  std::vector<skin_record_t> events;  // kinds 2 and 3, by event time `a`
};

struct skin_animation_t {
  std::vector<skin_frame_t> frames;
  bool play_once = false;
};

struct skin_point_t {
  std::string name;
  float b = 0.0f;
  float c = 0.0f;
};

struct skin_trail_link_t {
  std::string first;
  std::string second;
  uint32_t colour = 0;  // ARGB
};

struct skin_table_t {
  skin_table_t();

  bool needs_loading = true;
  std::unordered_map<std::string, skin_animation_t> animations;
  std::map<int32_t, skin_point_t> points;
  std::map<std::string, std::set<std::string>> no_blend;
  std::map<int32_t, std::string> parts;
  std::map<int32_t, std::map<int32_t, std::string>> part_variants;
  std::vector<skin_trail_link_t> trail_links;
};

// Reads the records of `bytes` (size / 80 of them, a remainder ignored) into the table in file
// order, then sorts every frame's events by time, keeping file order among equal times. A bad
// record throws std::domain_error naming `file_name`; what was read before it stays in the table.
void parse_skin_table(std::string_view file_name, const unsigned char* bytes, size_t size,
                      skin_table_t& table);

}  // namespace orvane::battle
