/*
 * Turns a self-drawing content into a balloon: the factory hands the raw pointer to the balloon as
 * its context, and the handler draws through it and finally deletes it.
 */
#include "menu2/content_balloon.h"

#include <mutex>

#include "media/device/d3d_application.h"

namespace orvane {

BalloonPtr make_content_balloon(std::unique_ptr<base_balloon_t> content) {
  if (content == nullptr || content->width <= 0 || content->height <= 0) return nullptr;
  BalloonPtr balloon = BuildBalloonAtFullSize([&content] {
    std::lock_guard<CriticalSection> hold(GraphicsLock());
    return CBalloon::CreateWithContent(content->anchor_x, content->anchor_y, content->width,
                                       content->height, content_balloon_handler, content.get());
  });
  // When no balloon was made, the unique_ptr still owns the content and destroys it on return.
  if (balloon != nullptr) content.release();  // the balloon's handler destroys it
  return balloon;
}

int32_t content_balloon_handler(CBalloon* balloon, int32_t message, void* parameter,
                                void* content) {
  auto* drawn = static_cast<base_balloon_t*>(content);
  if (drawn == nullptr) return 0;
  if (message == kBalloonAfterDraw) {
    const auto* origin = static_cast<const int32_t*>(parameter);
    // An origin sent with the message takes precedence over the balloon's own corner.
    if (origin != nullptr) {
      drawn->draw(origin[0], origin[1]);
    } else {
      drawn->draw(balloon->rect.left, balloon->rect.top);
    }
  } else if (message == kBalloonReleased) {
    delete drawn;
    // Cleared so the balloon does not keep a pointer to the deleted content.
    balloon->context = nullptr;
  }
  return 0;
}

}  // namespace orvane
