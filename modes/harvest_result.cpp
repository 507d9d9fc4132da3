/*
 * Shows a centred picture with the icons of either the harvested crops or the missing items. The
 * dialog pushes a single phase, and that phase's constructor does nearly all the work: it places
 * the picture, lays out the icons from the user's list, then settles or discards that list and
 * adds the icons' buttons. Opening the notice is thus enough to change the user's counts, whether
 * or not it is ever drawn.
 */
#include "modes/harvest_result.h"

#include <cmath>
#include <memory>

#include "core/canvas.h"
#include "core/launch_settings.h"
#include "core/utilities.h"
#include "gamedata/player/user.h"
#include "modes/dialog_names.h"
#include "modes/phase_tags.h"

namespace orvane::usual {
namespace {

// A side of the picture's rectangle; NaN edges are the picture's own and give no size here.
float picture_side(float low, float high) {
  // One NaN edge makes the difference NaN, so a single check covers both edges.
  const float side = high - low;
  return std::isfinite(side) ? side : 0.0f;
}

}  // namespace

harvest_result_phase_t::harvest_result_phase_t(dialog_t* owner, bool harvest)
    : buttonable_phase_t(owner),
      scale(static_cast<float>(CanvasScale)),
      picture(find_imageinf(harvest ? kHarvestPicture : kLacksPicture)) {
  if (picture != nullptr) {
    const auto width = static_cast<float>(LaunchSettings.ScreenWidth);
    const auto height = static_cast<float>(LaunchSettings.ScreenHeight);
    // The side is scaled before centring: a 400 wide picture at scale 1.5 on a 1280 wide screen
    // starts at (1280 - 600) / 2 = 340. A side of 0 puts the corner at the middle of the screen.
    picture_x = RoundHalfEvenF((width - picture_side(picture->left, picture->right) * scale) / 2);
    picture_y = RoundHalfEvenF((height - picture_side(picture->top, picture->bottom) * scale) / 2);
  }
  picture_quad.assign_image(picture, {picture_x, picture_y}, scale);
  icons = make_icon_layout({picture_x + (harvest ? 84.0f : 85.0f) * scale, picture_y + 80 * scale},
                           scale);
  user_t& user = *current_user();
  item_counts_t& shown = harvest ? user.crops : user.lacks;
  // This has to come before the list is settled or discarded below, because `shown` refers to the
  // user's own list and not to a copy.
  layout_item_icons(icons, orvane::item_counts_t(shown.begin(), shown.end()));
  if (harvest) {
    user.settle_crops();
  } else {
    user.discard_lacks();
  }
  add_icon_buttons(icons, *buttons, 0);
}

// Takes back the buttons that the constructor added, using the same icon layout.
harvest_result_phase_t::~harvest_result_phase_t() { remove_icon_buttons(icons, *buttons); }

void harvest_result_phase_t::draw() {
  picture_quad.draw(false);
  draw_item_icons(icons);
}

harvest_result_t::harvest_result_t(bool harvest)
    : dialog_t(harvest ? MENUTYPE_HarvestResult : MENUTYPE_Lacks, dialog_name(MENUTYPE_Lacks), 16) {
  push_phase(
      std::make_shared<main_phase_t<notice_phase_tag, harvest_result_phase_t>>(this, harvest));
  constructed = true;
}

}  // namespace orvane::usual
