/*
 * Turns a race into a player row, the row into a portrait, and places frame and portrait once, at
 * construction. The portrait lookup needs the row and the quads need the placement, so the member
 * order matters. Drawing reuses the placed quads, then lets derived pages add their content
 * through draw_content.
 */
#include "modes/battle_result_phase.h"

#include "core/canvas.h"
#include "gamedata/race_tables.h"
#include "modes/dialog.h"
#include "script/script_vars.h"

namespace orvane::usual {

namespace {

constexpr uint32_t kPlusModeStyle = 0x3000000;
constexpr int32_t kRaceWithFixedPortrait = 50;

}  // namespace

canvas_placement_t canvas_placement_t::current() {
  return {static_cast<float>(CanvasScale), static_cast<float>(LetterboxRect.left),
          static_cast<float>(LetterboxRect.top), static_cast<float>(LetterboxRect.right),
          static_cast<float>(LetterboxRect.bottom)};
}

const playerinf_t* notice_player_row(int32_t race) {
  const uint32_t style = GetScriptVar("PlusMode") == 2 ? kPlusModeStyle : 0;
  // The style fills the bits above the low 24: race 5 is looked up as 0x3000005 when PlusMode is
  // 2, otherwise as 5.
  return find_playerinf(style | (static_cast<uint32_t>(race) & 0xffffff));
}

const imageinf_t* notice_portrait(int32_t race, const playerinf_t* player) {
  // Tested first, so this race gets its picture even without a player row.
  if (race == kRaceWithFixedPortrait) return find_imageinf(kRace50Portrait);
  return player != nullptr ? find_imageinf(static_cast<uint32_t>(player->portrait)) : nullptr;
}

battle_result_phase_t::battle_result_phase_t(dialog_t* owner, int32_t race)
    : buttonable_phase_t(owner),
      race(race),
      player(notice_player_row(race)),
      portrait(notice_portrait(race, player)),
      placement(canvas_placement_t::current()) {
  buttons->on_click = [this](buttons_t&, bool decide, button_t* button) {
    on_button(decide, button);
  };
  frame_quad.assign_image(find_imageinf(kNoticeFrameImage), {placement.left, placement.top},
                          placement.scale);
  portrait_quad.assign_image(portrait, {placement.right, placement.bottom}, placement.scale);
}

void battle_result_phase_t::draw() {
  frame_quad.draw(false);
  portrait_quad.draw(false);
  draw_content();
}

}  // namespace orvane::usual
