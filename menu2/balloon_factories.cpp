/*
 * Turns what a balloon should show into callables that build the content and its balloon at a
 * given point. Arguments are captured by value, so a factory does not refer back to the caller's
 * objects.
 */
#include "menu2/balloon_factories.h"

#include <memory>
#include <utility>

#include "menu2/item_balloon.h"

namespace orvane {

BalloonFactory make_text_balloon(std::string text) {
  return TextBalloonFactory(std::string(), std::move(text));
}

BalloonFactory make_item_balloon(const item_t& item, bool with_extra_line) {
  return [item, with_extra_line](long x, long y) {
    return make_content_balloon(std::make_unique<item_balloon_t>(
        static_cast<int32_t>(x), static_cast<int32_t>(y), item, with_extra_line));
  };
}

BalloonFactory make_recipe_balloon(const item_t&, recipe_requirements_t requirements) {
  // Each call reads the captured requirements without moving them out, so the factory can run
  // again.
  return [requirements = std::move(requirements)](long x, long y) {
    return make_content_balloon(std::make_unique<recipe_balloon_t>(
        static_cast<int32_t>(x), static_cast<int32_t>(y), requirements));
  };
}

}  // namespace orvane
