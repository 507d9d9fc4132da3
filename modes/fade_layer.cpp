// The fade layer: tweens lower four darkness levels; the first level below clear decides where the
// quad is drawn, and the lowest of them how dark it is.
#include "modes/fade_layer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvane::system {

namespace {

// The colour of the quad for a combined level: black, as opaque as the level is dark.
D3DCOLOR fade_colour(float combined) {
  const float alpha = std::clamp(std::trunc((1.0f - combined) * 255.0f), 0.0f, 255.0f);
  return static_cast<D3DCOLOR>(alpha) << 24;
}

// The id after the highest; past the largest id it wraps, and the range's first id is used.
int32_t id_after(int32_t id) { return static_cast<int32_t>(static_cast<uint32_t>(id) + 1u); }

}  // namespace

fade_layer_t::fade_layer_t() : quad(canvas_quad(0)) {}

int32_t fade_layer_t::fade_to(float target, bool remove_at_clear, double duration) {
  const int32_t id =
      tweens.empty() ? kFirstFadeId : std::max(id_after(tweens.rbegin()->first), kFirstFadeId);
  fade_tween_t& t = tween(id);
  t.real_time = false;
  t.level_index = 3;
  t.from = t.current;
  t.to = target;
  t.duration = duration;
  t.elapsed = target == 1.0f ? duration : 0.0;
  t.keep = !remove_at_clear;
  return id;
}

void fade_layer_t::update(double advance, double step) {
  if (tweens.empty()) {
    mode = fade_nothing;
    return;
  }
  levels.fill(1.0f);
  advance_tweens(advance, step);
  settle_mode();
}

void fade_layer_t::advance_tweens(double advance, double step) {
  std::vector<int32_t> finished;
  for (auto& [id, t] : tweens) {
    // A level index outside the four lowers nothing.
    float outside = 1.0f;
    float& level = t.level_index >= 0 && t.level_index < static_cast<int32_t>(levels.size())
                       ? levels[static_cast<size_t>(t.level_index)]
                       : outside;
    if (t.duration > t.elapsed) {
      t.elapsed += t.real_time ? step : advance;
      if (t.duration > t.elapsed) {
        t.current = t.from + (t.to - t.from) * static_cast<float>(t.elapsed / t.duration);
        level = std::min(level, t.current);
        continue;
      }
    }
    t.current = t.to;
    level = std::min(level, t.current);
    if (!t.keep && t.current == 1.0f) finished.push_back(id);
  }
  for (const int32_t id : finished) tweens.erase(id);
}

void fade_layer_t::settle_mode() {
  mode = fade_nothing;
  const auto first_dark =
      std::find_if(levels.begin(), levels.end(), [](float l) { return l < 1.0f; });
  if (first_dark == levels.end()) return;
  mode = static_cast<int32_t>(first_dark - levels.begin());
  const float lowest =
      std::clamp(std::min(*std::min_element(levels.begin(), levels.end()), 1.0f), 0.0f, 1.0f);
  if (lowest == combined) return;
  combined = lowest;
  recolour = true;
}

void fade_layer_t::draw() {
  if (recolour) {
    recolour = false;
    const D3DCOLOR colour = fade_colour(combined);
    for (screen_vertex_t& v : quad) v.colour = colour;
  }
  draw_screen_quad(quad);
}

}  // namespace orvane::system
