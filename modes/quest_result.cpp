/*
 * Shows what a quest earned as a dialog with a single phase. The phase's constructor gathers
 * everything: it lays out the item icons, fills the four labels and settles the reward, so
 * creating the dialog changes the user's account. Drawing afterwards uses only the stored icons
 * and labels. Fonts and positions are scaled by the placement from the base phase.
 */
#include "modes/quest_result.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/utilities.h"
#include "gamedata/player/user.h"
#include "media/fonts/d3d_font.h"
#include "modes/dialog_names.h"
#include "modes/phase_tags.h"

namespace orvane::usual {
namespace {

// The scaled height is cut to whole pixels: 18 units at scale 1.25 are 22.5 and ask for 22.
SharedFont black_font(float height) {
  SharedFont font = GetSharedFont(static_cast<int32_t>(height), kInterfaceFaceGothic, true);
  if (font) font->colour = kOpaqueBlack;
  return font;
}

text_label_t label_at(const canvas_placement_t& at, const SharedFont& font, float x, float y) {
  return text_label_t(font, {static_cast<int32_t>(RoundHalfEvenF(at.x(x))),
                             static_cast<int32_t>(RoundHalfEvenF(at.y(y)))});
}

// The icons of pending items at the grid corner (canvas units), each a button with its balloon.
icon_layout_t pending_icons(const canvas_placement_t& at, float x, float y,
                            const usual::item_counts_t& pending, buttons_t& buttons) {
  icon_layout_t layout = make_icon_layout({at.x(x), at.y(y)}, at.scale);
  layout_item_icons(layout, orvane::item_counts_t(pending.begin(), pending.end()));
  add_icon_buttons(layout, buttons, 0);
  return layout;
}

}  // namespace

// Members are initialised in the order of their declaration, so the fonts must stay declared
// before the labels that use them.
quest_result_phase_t::quest_result_phase_t(dialog_t* owner, int32_t race)
    : battle_result_phase_t(owner, race),
      large_font(black_font(28.0f * placement.scale)),
      small_font(black_font(18.0f * placement.scale)),
      labels{label_at(placement, large_font, 329, 420), label_at(placement, large_font, 401, 518),
             label_at(placement, small_font, 498, 441), label_at(placement, small_font, 496, 540)} {
  user_t& user = *current_user();
  drops = pending_icons(placement, 184, 149, user.drops, *buttons);
  supplemental = pending_icons(placement, 184, 245, user.supplemental, *buttons);
  labels[0].set_text(std::to_string(user.reward_money));
  labels[1].set_text(std::to_string(user.reward_reliability));
  // The earned amounts are read before this call and the totals after it, so the order of these
  // lines matters.
  user.settle_reward();
  labels[2].set_text(std::to_string(user.money));
  labels[3].set_text(std::to_string(user.reliability));
}

// The button group belongs to the base phase and still exists here, so the icons' buttons can be
// taken out of it.
quest_result_phase_t::~quest_result_phase_t() {
  remove_icon_buttons(drops, *buttons);
  remove_icon_buttons(supplemental, *buttons);
}

void quest_result_phase_t::draw_content() {
  draw_item_icons(drops);
  draw_item_icons(supplemental);
  for (const text_label_t& label : labels) {
    // A font that could not be obtained leaves its labels undrawn.
    if (label.text.empty() || !label.font) continue;
    label.font->Draw(label.text.c_str(), label.drawn_x, label.drawn_y, false);
  }
}

quest_result_t::quest_result_t(int32_t race)
    : dialog_t(MENUTYPE_QuestResult, dialog_name(MENUTYPE_QuestResult), 16) {
  push_phase(std::make_shared<main_phase_t<notice_phase_tag, quest_result_phase_t>>(this, race));
  constructed = true;
}

}  // namespace orvane::usual
