// `orvane::battle::notice_panel_t`: battle notices shown one at a time in a dark strip along the
// bottom of the screen. Texts and item notices wait in an urgent, a normal and a held queue; the
// strip fades in, shows each notice for a while (item notices faster while many wait) and fades out
// when none is left.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/hud/hud_layout.h"
#include "gamedata/item_id.h"
#include "menu2/image_quad.h"
#include "menu2/item_icons.h"
#include "menu2/shared_font.h"

namespace orvane::battle {

struct notice_t {
  std::vector<std::unique_ptr<item_icon_t>> icons;
  std::string text;
  bool fast = false;  // item notices

  bool blank() const { return text.empty() && icons.empty(); }
};

class notice_panel_t {
 public:
  // A fade in and out over a fixed length, reporting its level through the hook.
  class fade_t {
   public:
    enum state_t : int32_t { hidden = 0, fading_in = 1, showing = 2, fading_out = 3 };
    virtual ~fade_t() = default;
    // Direction 1 while fading in, 0 while fading out.
    virtual void set_alpha(int32_t direction, double value) = 0;
    void advance(double dt);

    int32_t state = hidden;
    double fade_length = 0.25;
    double fade_time = 0.0;
  };

  class ticker_t : public fade_t {
   public:
    explicit ticker_t(const hud_layout_t& layout);
    // Whether it took the notice.
    bool show(notice_t& notice, int32_t offset);
    void set_alpha(int32_t direction, double value) override;
    void draw();

    uint32_t text_height;
    float centre_y, half_height;
    float strip_left, strip_top, strip_right, strip_bottom;
    SharedFont font;
    float text_left, text_centre_y;
    int32_t text_x = 0, text_y = 0;
    int32_t text_alpha = 0;
    image_quad_t background;
    notice_t current;
  };

  struct queued_t {
    notice_t notice;
    int32_t offset = 0;
  };
  struct held_t {
    notice_t notice;
    int32_t offset = 0;
    bool urgent = false;
  };
  using item_map_t = std::map<item_id, int32_t, item_order>;

  explicit notice_panel_t(const hud_layout_t& layout);

  void post(notice_t notice, int32_t offset, bool urgent, bool held);
  void post_text(const std::string& text);
  void post_items(const item_map_t& items, const std::string& text);
  void post_held();
  void advance(double dt);

  double s;
  bool shown = true;
  ticker_t ticker;
  float item_x, item_y, icon_pitch;
  double display_time = 1.5;
  double countdown;
  std::deque<queued_t> urgent_queue, normal_queue;
  std::deque<held_t> held_queue;

 private:
  std::deque<queued_t>& active_queue();
  void fade_out_when_idle();
};

}  // namespace orvane::battle
