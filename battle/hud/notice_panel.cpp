/*
 * Feeds queued notices one by one to a ticker that fades a strip in and out. post files a notice
 * as held, urgent or normal; held ones wait until post_held passes them on. advance runs one
 * countdown: at zero it takes the next notice, urgent before normal, or starts the fade-out when
 * both queues are empty. The ticker keeps the notice on show and turns its fade level into the
 * alpha of strip, icons and text.
 */
#include "battle/hud/notice_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gamedata/resolved_item.h"
#include "media/fonts/d3d_font.h"

namespace orvane::battle {

namespace {

constexpr double kForever = std::numeric_limits<double>::max();
constexpr double kTiniest = std::numeric_limits<double>::denorm_min();
constexpr D3DCOLOR kStripColour = 0x80000000;

// Ten waiting notices run an item notice's clock five times as fast.
double clock_factor(size_t waiting) {
  // With 5 waiting the factor is 1 + 4 * 0.5^2.5, about 1.71; with none it is 1, and past ten it
  // stays at 5.
  return std::min(5.0, 1.0 + 4.0 * std::pow(static_cast<double>(waiting) / 10.0, 2.5));
}

}  // namespace

// fade_time doubles as the level: it climbs to fade_length and falls back to 0, so a fade can
// reverse midway without a jump.
void notice_panel_t::fade_t::advance(double dt) {
  if (state == fading_in) {
    fade_time += dt;
    if (fade_time < fade_length) {
      set_alpha(1, fade_time / fade_length);
      return;
    }
    fade_time = fade_length;
    state = showing;
    set_alpha(1, 1.0);
  } else if (state == fading_out) {
    fade_time -= dt;
    if (fade_time > 0.0) {
      set_alpha(0, fade_time / fade_length);
      return;
    }
    fade_time = 0.0;
    state = hidden;
    set_alpha(0, 0.0);
  }
}

// At a scale of 1 the text is 26 high and half_height is 13 + 3 = 16, so the strip runs from 42 to
// 10 above the layout's bottom. Initialisers read earlier members, so the declaration order in the
// class matters.
notice_panel_t::ticker_t::ticker_t(const hud_layout_t& layout)
    : text_height(static_cast<uint32_t>(whole(26 * layout.s))),
      centre_y(layout.bottom - 26 * layout.s),
      half_height(static_cast<float>(text_height) * 0.5f + 3 * layout.s),
      strip_left(layout.left),
      strip_top(whole(centre_y - half_height)),
      strip_right(layout.right),
      strip_bottom(whole(centre_y + half_height)),
      font(GetSharedFont(static_cast<int32_t>(text_height), kInterfaceFaceGothic, true)),
      text_left(layout.left + 16 * layout.s),
      text_centre_y((strip_top + strip_bottom) / 2) {}

// False leaves the current notice and the fade alone, so the caller can try the next one.
bool notice_panel_t::ticker_t::show(notice_t& notice, int32_t offset) {
  if (notice.blank()) return false;
  if (!notice.text.empty()) {
    if (!font) return false;
    int32_t width = 0, height = 0;
    font->GetTextExtent(notice.text.c_str(), &width, &height);
    text_y = static_cast<int32_t>(whole(text_centre_y - height * 0.5));
  } else {
    text_y = static_cast<int32_t>(whole(text_centre_y));
  }
  text_x = static_cast<int32_t>(whole(text_left + offset));
  current = std::move(notice);
  if (state == hidden) {
    // A level just above 0 makes set_alpha build the strip; exactly 0 would clear it.
    fade_time = kTiniest;
    state = fading_in;
    set_alpha(1, fade_time / fade_length);
  } else if (state == fading_out) {
    state = fading_in;
    set_alpha(1, fade_time / fade_length);
  }
  return true;
}

void notice_panel_t::ticker_t::set_alpha(int32_t, double value) {
  if (value > 0.0) {
    if (background.empty())
      background.set_solid(strip_left, strip_top, strip_right, strip_bottom, kStripColour);
    background.set_alpha(value);
  } else {
    background.clear();
  }
  for (auto& icon : current.icons) icon->set_alpha(static_cast<float>(value));
  text_alpha = static_cast<int32_t>(std::clamp(whole(value * 255.0), 0.0f, 255.0f));
}

void notice_panel_t::ticker_t::draw() {
  if (text_alpha < 1) return;
  background.draw(true);
  for (auto& icon : current.icons) icon->draw();
  if (current.text.empty() || !font) return;
  // The font is shared, so its colour is put back after drawing.
  const D3DCOLOR saved = font->colour;
  font->colour = (static_cast<uint32_t>(text_alpha) << 24) | 0x00FFFFFFu;
  font->Draw(current.text.c_str(), text_x, text_y, true);
  font->colour = saved;
}

notice_panel_t::notice_panel_t(const hud_layout_t& layout)
    : s(layout.s),
      ticker(layout),
      item_x(whole(ticker.text_left + 16 * layout.s)),
      item_y(whole(ticker.text_centre_y)),
      icon_pitch(whole(32 * layout.s)),
      countdown(kForever) {}

void notice_panel_t::post(notice_t notice, int32_t offset, bool urgent, bool held) {
  if (notice.blank()) return;
  if (held) {
    held_queue.push_back({std::move(notice), offset, urgent});
    return;
  }
  if (urgent) {
    // Only an urgent notice that finds its queue empty halves the current one's remaining time,
    // say from 1.2 to 0.6; later ones just line up behind it.
    if (urgent_queue.empty()) countdown *= 0.5;
    urgent_queue.push_back({std::move(notice), offset});
  } else {
    normal_queue.push_back({std::move(notice), offset});
  }
  // Nothing is on show or it is leaving, so the next advance takes a notice at once.
  if (ticker.state == fade_t::hidden || ticker.state == fade_t::fading_out) countdown = 0.0;
}

void notice_panel_t::post_text(const std::string& text) {
  if (text.empty()) return;
  notice_t notice;
  notice.text = text;
  post(std::move(notice), 0, true, false);
}

void notice_panel_t::post_items(const item_map_t& items, const std::string& text) {
  float x = item_x;
  notice_t notice;
  for (const auto& [id, count] : items) {
    const item_t item = resolve_item(id);
    if (item.info == nullptr) continue;
    notice.icons.push_back(std::make_unique<numbered_item_icon_t>(
        count, item, screen_point_t{x, item_y}, static_cast<float>(s)));
    x += icon_pitch;
  }
  notice.text = text;
  notice.fast = true;
  // The width of the icon row pushes the text right: three icons at a pitch of 32 give an offset
  // of 96. The notice is held, so it can show only after a post_held.
  post(std::move(notice), static_cast<int32_t>(x - item_x), false, true);
}

void notice_panel_t::post_held() {
  if (held_queue.empty()) return;
  held_t entry = std::move(held_queue.front());
  held_queue.pop_front();
  post(std::move(entry.notice), entry.offset, entry.urgent, false);
}

std::deque<notice_panel_t::queued_t>& notice_panel_t::active_queue() {
  return urgent_queue.empty() ? normal_queue : urgent_queue;
}

void notice_panel_t::fade_out_when_idle() {
  if (ticker.state == fade_t::fading_in || ticker.state == fade_t::showing) {
    if (ticker.state == fade_t::showing) ticker.fade_time = ticker.fade_length;
    ticker.state = fade_t::fading_out;
    ticker.set_alpha(0, ticker.fade_time / ticker.fade_length);
  }
  countdown = kForever;
}

void notice_panel_t::advance(double dt) {
  // The clock follows the queue that is served next: with ten still waiting, 1.5 of display time
  // is used up in 0.3.
  const double factor = ticker.current.fast ? clock_factor(active_queue().size()) : 1.0;
  countdown -= dt * factor;
  // Refused notices are dropped and the next is tried in the same step; the queue is chosen anew
  // each turn, as the urgent one may have run out.
  while (countdown <= 0.0) {
    std::deque<queued_t>& queue = active_queue();
    if (queue.empty()) {
      fade_out_when_idle();
      break;
    }
    queued_t next = std::move(queue.front());
    queue.pop_front();
    if (ticker.show(next.notice, next.offset)) {
      countdown = display_time;
      break;
    }
  }
  ticker.advance(dt);
}

}  // namespace orvane::battle
