// Balloon contents that draw themselves inside a help balloon: `orvane::base_balloon_t`, the
// wrapping of a content into its balloon, and the handler through which the balloon draws and
// destroys it.
#pragma once

#include <cstdint>
#include <memory>

#include "menu2/balloon.h"

namespace orvane {

class base_balloon_t {
 public:
  virtual ~base_balloon_t() = default;
  // Draws at the content origin, in screen pixels.
  virtual void draw(int32_t x, int32_t y) = 0;

  int32_t anchor_x = 0, anchor_y = 0;  // the point the factory was called with
  int32_t width = 0, height = 0;       // pixels
};

// The balloon around the content, which owns it from then on; empty (and the content destroyed)
// when the content has no area or the balloon cannot be made.
BalloonPtr make_content_balloon(std::unique_ptr<base_balloon_t> content);

// Draws the content at the end of every draw and destroys it with the balloon; always 0, so the
// balloon is made and its frame drawn.
int32_t content_balloon_handler(CBalloon* balloon, int32_t message, void* parameter, void* content);

}  // namespace orvane
