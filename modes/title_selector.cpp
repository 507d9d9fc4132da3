// The title selector: a dialog whose one page is the title page over a unit or a title set.
#include "modes/title_selector.h"

#include "core/canvas.h"
#include "core/utilities.h"
#include "gamedata/player/user.h"
#include "modes/dialog_names.h"
#include "modes/phase_tags.h"

namespace orvane::usual {
namespace {

// The flag gives n its meaning: a race to look up among the user's units, or the number of a title
// set.
std::unique_ptr<base_title_phase_t::proxy_t> selector_proxy(const std::shared_ptr<user_t>& user,
                                                            bool flag, int32_t n) {
  if (flag) {
    return std::make_unique<base_title_phase_t::title_proxy_t>(user->find_unit(n));
  }
  return std::make_unique<base_title_phase_t::myset_proxy_t>(user, static_cast<uint32_t>(n));
}

}  // namespace

// With scale 1.5 and a letterbox whose left edge is at 100, the page stands at x = 1.5 x 510 + 100
// = 865.
title_selector_origin_t title_selector_origin() {
  const auto scale = static_cast<float>(CanvasScale);
  return {current_user(), scale,
          RoundHalfEvenF(scale * 510.0f + static_cast<float>(LetterboxRect.left)),
          RoundHalfEvenF(static_cast<float>(LetterboxRect.bottom))};
}

base_title_selector_phase_t::base_title_selector_phase_t(const title_selector_origin_t& origin)
    : user(origin.user), scale(origin.scale), anchor{origin.x, origin.y} {}

// The order of the base classes matters: the title page base takes the button group from the first
// base and the user, anchor and scale from the second, so both must be built before it. A current
// user must exist, since it is dereferenced here.
title_selector_phase_t::title_selector_phase_t(title_selector_t* selector, bool flag, int32_t n)
    : buttonable_phase_t(selector),
      base_title_selector_phase_t(title_selector_origin()),
      base_title_phase_t(selector_proxy(user, flag, n), *user, buttons,
                         flag ? kUnitTitleBackground : kTitleSetBackground, anchor, scale),
      selector(selector) {
  buttons->on_click = [this](buttons_t& group, bool confirm, button_t* button) {
    on_partbox_decided(group, confirm, button);
  };
  buttons->on_input = [this](buttons_t& group, int32_t input, bool repeat, bool from_mouse) {
    return on_partbox_input(group, input, repeat, from_mouse);
  };
}

title_selector_phase_t::~title_selector_phase_t() {
  // The handlers hold a bare pointer to this phase, so they are taken off before its bases are
  // destroyed; a button group still held elsewhere then cannot call into a dead phase.
  buttons->on_click = nullptr;
  buttons->on_input = nullptr;
}

void title_selector_phase_t::draw() {
  buttonable_phase_t::draw();
  draw_title_page();
}

title_selector_t::title_selector_t(bool flag, int32_t n)
    : dialog_t(MENUTYPE_TitleSelector, dialog_name(MENUTYPE_TitleSelector), 16) {
  push_phase(std::make_shared<main_phase_t<main_phase_tag, title_selector_phase_t>>(this, flag, n));
  constructed = true;
}

}  // namespace orvane::usual
