// A search shape made of the given cells, the same for every facing: the searches' tests walk it
// as they would a bound row's shape.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/field/bound_shape.h"
#include "battle/field/point.h"

struct points_shape_t {
  explicit points_shape_t(std::vector<orvane::point_t> cells) : points(std::move(cells)) {
    std::sort(points.begin(), points.end());
    shape.empty = points.empty();
    shape.single = points.size() == 1;
    for (auto& set : shape.sets) set = &points;
  }
  std::vector<orvane::point_t> points;
  orvane::field::bound_shape_t shape;
};
