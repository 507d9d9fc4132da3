// `battle::center_messages_t`: short texts under the top edge of the battle screen that fade in,
// stay while their sender keeps the handle (and at least a second), then fade out, over a backdrop
// as bright as the brightest of them.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "battle/hud/hud_layout.h"
#include "menu2/image_quad.h"
#include "menu2/shared_font.h"

namespace orvane::battle {

class center_messages_t {
 public:
  struct message_t {
    int32_t x = 0, y = 0;
    std::string text;
    int32_t state = 0;  // 0 fading in, 1 holding, 2 fading out, 3 gone
    std::weak_ptr<int32_t> keep_alive;
    double time = 0.0;
    double phase_length = 0.5;
    double hold_length = 1.0;
    float alpha = 0.0f;
  };

  explicit center_messages_t(const hud_layout_t& layout);

  // The message stays until the returned handle is released.
  std::shared_ptr<int32_t> add(const std::string& text);
  void advance(double dt);
  void draw();

  float s;
  SharedFont font;
  screen_point_t anchor;
  image_quad_t backdrop;
  std::list<message_t> messages;
};

}  // namespace orvane::battle
