/*
 * Builds the offsets of a radius at its first request and keeps them in a static map. Callers
 * asking for the same radius share one bag and cursor, so each draw through next affects the
 * others. The references stay valid because std::map does not move its elements.
 */
#include "battle/control/ring_offsets.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "core/random.h"

namespace orvane::battle {

namespace {

int32_t manhattan(point_t p) { return std::abs(p.x) + std::abs(p.y); }

}  // namespace

ring_offsets_t& ring_offsets_t::get(int32_t radius) {
  static std::map<int32_t, ring_offsets_t> rings;
  const int32_t r = std::clamp(radius, 0, kLargestRadius);
  auto found = rings.find(r);
  if (found == rings.end()) found = rings.emplace(r, build(r)).first;
  return found->second;
}

ring_offsets_t ring_offsets_t::build(int32_t radius) {
  const int32_t r = std::clamp(radius, 0, kLargestRadius);
  ring_offsets_t ring;
  for (int32_t y = -r - 1; y <= r + 1; ++y) {
    for (int32_t x = -r - 1; x <= r + 1; ++x) {
      const point_t offset{x, y};
      const int32_t m = manhattan(offset);
      // Radius 2 gives a square of 20 offsets: the 5 by 5 block without its centre and its
      // corners, whose distance 4 exceeds 3.
      if (m < 1 || m > r + 1) continue;
      ring.diamond.push_back(offset);
      if (std::abs(x) <= r && std::abs(y) <= r) ring.square.push_back(offset);
    }
  }
  ring.bag = ring.square;
  // Starting at the end makes the first draw shuffle.
  ring.cursor = ring.bag.size();
  std::stable_sort(ring.diamond.begin(), ring.diamond.end(),
                   [](point_t a, point_t b) { return manhattan(a) < manhattan(b); });
  return ring;
}

point_t ring_offsets_t::next(ring_offsets_t& ring) {
  if (ring.bag.empty()) return {0, 0};
  if (ring.cursor >= ring.bag.size()) {
    for (size_t k = 1; k < ring.bag.size(); ++k)
      std::swap(ring.bag[k], ring.bag[NextRandom() % (k + 1)]);
    ring.cursor = 0;
  }
  return ring.bag[ring.cursor++];
}

}  // namespace orvane::battle
