// The shapes of "btlBound": each shape a picture of one or two layers, one row a line.
#include <algorithm>
#include <cstring>
#include <string>

#include "battle/field/bound_store.h"

namespace orvane::field {

namespace {

struct layer_t {
  std::vector<std::string> lines;
  size_t width = 0;
};
using picture_t = std::array<layer_t, 2>;

// A blank or an underscore is an empty cell; the first line is the top of the picture.
point_set_t layer_points(const layer_t& layer) {
  const auto half_rows = static_cast<int32_t>(layer.lines.size() / 2);
  const auto half_width = static_cast<int32_t>(layer.width / 2);
  point_set_t points;
  for (size_t i = 0; i < layer.lines.size(); ++i) {
    const std::string& line = layer.lines[i];
    for (size_t c = 0; c < line.size(); ++c) {
      if (line[c] == ' ' || line[c] == '_') continue;
      points.push_back({static_cast<int32_t>(c) - half_width, half_rows - static_cast<int32_t>(i)});
    }
  }
  return points;
}

// A set turned by `turns` quarter turns: (x, y) becomes (y, -x) at each.
point_set_t turned(point_set_t points, int turns) {
  for (int k = 0; k < turns; ++k) {
    for (point_t& p : points) p = {p.y, -p.x};
  }
  return points;
}

bool drawn(const layer_t& layer) { return !layer.lines.empty() && layer.width > 0; }

direction_sets_t direction_sets(const picture_t& picture) {
  direction_sets_t sets;
  if (picture[1].lines.empty()) {
    if (drawn(picture[0])) sets.fill(layer_points(picture[0]));
    return sets;
  }
  for (int layer = 0; layer < 2; ++layer) {
    if (!drawn(picture[layer])) continue;
    const point_set_t points = layer_points(picture[layer]);
    for (int turns = 0; turns < 4; ++turns) sets[layer + 2 * turns] = turned(points, turns);
  }
  return sets;
}

}  // namespace

bound_pictures_t read_bound_pictures(const boundinf_t* first, const boundinf_t* last) {
  std::map<bound_id, picture_t> pictures;
  bound_pictures_t result;
  bound_id current = 0;
  int layer = 0;
  for (const boundinf_t* row = first; row != last; ++row) {
    if (row->id == boundinf_t::kPatternLine) {
      if (current == 0) continue;
      layer_t& lines = pictures[current][layer];
      lines.lines.emplace_back(row->pattern, strnlen(row->pattern, sizeof row->pattern));
      lines.width = std::max(lines.width, lines.lines.back().size());
    } else if (row->id == boundinf_t::kSecondLayer) {
      layer = 1;
      if (current != 0) pictures[current][1].width = 0;
    } else if (row->alias == 0) {
      current = row->id;
      layer = 0;
      pictures[current][0].width = 0;
    } else {
      result.aliases.emplace_back(row->id, row->alias);
    }
  }
  for (const auto& [id, picture] : pictures) result.shapes[id] = direction_sets(picture);
  return result;
}

}  // namespace orvane::field
