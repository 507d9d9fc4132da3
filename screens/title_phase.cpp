// The title tab: the title page over the shown character, drawn from a menu's pre-draw hook.
#include "screens/title_phase.h"

#include "core/canvas.h"
#include "gamedata/player/user.h"
#include "modes/button_key.h"
#include "modes/dialog.h"
#include "services/save_menus.h"

namespace orvane::usual {
namespace {

// The page stands 380 units right of the canvas's left edge, on its bottom edge.
screen_point_t tab_anchor() {
  // Only the offset is scaled, since the letterbox edges are used as they are: a left edge of 100
  // at scale 1.5 gives 100 + 570 = 670.
  const float scale = static_cast<float>(CanvasScale);
  return {static_cast<float>(LetterboxRect.left) + 380.0f * scale,
          static_cast<float>(LetterboxRect.bottom)};
}

// A page without player data lists no titles.
const user_t& titles_owner(const std::shared_ptr<user_t>& user) {
  // Static because the result is a reference that must outlive this call.
  static const user_t none;
  return user ? *user : none;
}

}  // namespace

detail::title_phase_t::title_phase_t()
    : draw_hook(menu2::CMenu2::Create({menu2::kUnset, menu2::kUnset},
                                      {menu2::kUnset, menu2::kUnset},
                                      [](menu2::CMenu2&, bool, const menu2::GridT*) {})) {
  // The menu shows nothing of its own; it serves as the carrier of the backDraw callback that
  // draws the page.
  draw_hook->SetCursorShown(false);
  draw_hook->SetFrameShown(false);
  draw_hook->SetScrollBarsShown(false);
  draw_hook->SetArrowsShown(false);
  draw_hook->NewTopGroup();
  // Made after the group, so the buttons join it.
  partbox_buttons = buttons_t::create([](buttons_t&, bool, button_t*) {});
}

detail::title_phase_t::~title_phase_t() { draw_hook->callbacks = {}; }

// The detail base has to be constructed before base_title_phase_t, which receives its buttons. The
// hooks are set in the body, once all bases exist, since they call into the whole object.
title_phase_t::title_phase_t(status_menu_phase_t& page, std::shared_ptr<unit_t> shown)
    : sub_phase_t(page),
      detail::title_phase_t(),
      base_title_phase_t(std::make_unique<title_proxy_t>(std::move(shown)), titles_owner(user),
                         detail::title_phase_t::partbox_buttons, kUnitTitleBackground, tab_anchor(),
                         static_cast<float>(CanvasScale)) {
  const std::shared_ptr<buttons_t>& buttons = detail::title_phase_t::partbox_buttons;
  buttons->on_click = [this](buttons_t& group, bool confirm, button_t* button) {
    on_partbox_decided(group, confirm, button);
  };
  buttons->on_input = [this](buttons_t& group, int32_t input, bool repeat, bool from_mouse) {
    return on_partbox_input(group, input, repeat, from_mouse);
  };
  draw_hook->callbacks.backDraw = [this](const menu2::CMenu2&) { draw(); };
}

title_phase_t::~title_phase_t() {
  // The hooks capture this page, so they go before its bases are destroyed; the detail base clears
  // the remaining menu callbacks afterwards.
  draw_hook->callbacks.backDraw = nullptr;
  detail::title_phase_t::partbox_buttons->on_click = nullptr;
  detail::title_phase_t::partbox_buttons->on_input = nullptr;
}

void title_phase_t::titles_changed() {
  if (dialog != nullptr) {
    for (auto group = dialog->groups_begin(); group != dialog->groups_end(); ++group) {
      for (const std::shared_ptr<phase_t>& phase : *group) {
        // Every group is searched, because the character pages to be told need not be in this
        // page's group; other kinds of phase fail the cast and are passed over.
        if (auto* unit_page = dynamic_cast<status_unit_phase_t*>(phase.get())) {
          unit_page->titles_changed();
        }
      }
    }
  }
  // Runs even without a dialog, so a title change is handed to the save service in either case.
  SaveMenusServices().PushGameData(nullptr, nullptr, false);
}

void title_phase_t::finish(bool sound, buttons_t& buttons) {
  // The flag decides whether the pointer returns to the button this page was opened from; no sound
  // is played here.
  if (sound && page != nullptr) buttons.move_pointer_to(button_key(page->title_key), false, true);
}

void title_phase_t::draw() { draw_title_page(); }

}  // namespace orvane::usual
