/*
 * Takes short texts through fading in, holding and fading out, and draws them centred on one
 * anchor over a shared backdrop. `add` returns a shared handle and keeps only a weak reference, so
 * the sender ends the hold by dropping the handle. `advance` steps the messages, erases finished
 * ones and passes the highest alpha left to the backdrop.
 */
#include "battle/hud/center_messages.h"

#include <algorithm>

#include "media/fonts/d3d_font.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kBackdropImage = 344;

// Returns true once the message is gone.
bool step_message(center_messages_t::message_t& message, double dt) {
  // `time` counts from the start of the current state. A call changes the state at most once and
  // drops any excess, so a large step cannot skip the hold.
  message.time += dt;
  switch (message.state) {
    case 0:
      message.alpha = static_cast<float>(std::min(1.0, message.time / message.phase_length));
      if (message.time >= message.phase_length) {
        message.state = 1;
        message.time = 0.0;
        message.alpha = 1.0f;
      }
      return false;
    case 1:
      // Both conditions must be met: a handle dropped early, even during the fade-in, still leaves
      // the full hold.
      if (message.time >= message.hold_length && message.keep_alive.expired()) {
        message.state = 2;
        message.time = 0.0;
        message.phase_length = 0.5;
      }
      return false;
    case 2:
      // With a phase of 0.5 s, 0.2 s into it gives an alpha of 0.6.
      message.alpha = static_cast<float>(std::max(0.0, 1.0 - message.time / message.phase_length));
      if (message.time < message.phase_length) return false;
      message.state = 3;
      message.alpha = 0.0f;
      return true;
    default: return true;
  }
}

}  // namespace

center_messages_t::center_messages_t(const hud_layout_t& layout)
    : s(layout.s),
      font(GetSharedFont(static_cast<int32_t>(whole(24 * layout.s)), kInterfaceFaceGothic, true)),
      anchor{layout.back_width * 0.5f, layout.top + 64 * layout.s},
      backdrop(hud_image(kBackdropImage), anchor, 2 * layout.s) {}

std::shared_ptr<int32_t> center_messages_t::add(const std::string& text) {
  // Without a font the extent stays 0 and the text position is the anchor itself.
  int32_t width = 0, height = 0;
  if (font) font->GetTextExtent(text.c_str(), &width, &height);
  message_t message;
  message.x = static_cast<int32_t>(whole(anchor.x - width * 0.5));
  message.y = static_cast<int32_t>(whole(anchor.y - height * 0.5));
  message.text = text;
  auto handle = std::make_shared<int32_t>(0);
  message.keep_alive = handle;
  messages.push_back(std::move(message));
  return handle;
}

void center_messages_t::advance(double dt) {
  if (dt == 0.0) return;
  float brightest = 0.0f;
  for (auto it = messages.begin(); it != messages.end();) {
    if (step_message(*it, dt)) {
      it = messages.erase(it);
      continue;
    }
    brightest = std::max(brightest, it->alpha);
    ++it;
  }
  // With no message left this is 0.
  backdrop.set_alpha(brightest);
}

void center_messages_t::draw() {
  if (messages.empty()) return;
  backdrop.draw(true);
  if (!font) return;
  // The font is shared, so its colour is put back after the loop.
  const D3DCOLOR saved = font->colour;
  for (const message_t& message : messages) {
    const auto alpha =
        static_cast<uint32_t>(std::clamp(whole(message.alpha * 255.0), 0.0f, 255.0f));
    font->colour = (alpha << 24) | 0x00FFFFFFu;
    font->Draw(message.text.c_str(), message.x, message.y, true);
  }
  font->colour = saved;
}

}  // namespace orvane::battle
