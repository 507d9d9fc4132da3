// `orvane::usual::battle_result_phase_t`: the common page of the quest and time-attack notices: the
// frame at the canvas's top-left corner and the portrait of the player character at its
// bottom-right, in the UI scale; and the notice pictures' canvas placement.
#pragma once

#include <cstdint>

#include "gamedata/race_records.h"
#include "menu2/image_quad.h"
#include "modes/phase.h"

namespace orvane::usual {

// The notices' frame picture and the portrait race 50 always shows.
inline constexpr uint32_t kNoticeFrameImage = 700;
inline constexpr uint32_t kRace50Portrait = 707;

// The UI scale and the letterbox, which turn canvas units into screen pixels.
struct canvas_placement_t {
  float scale = 1.0f;
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;

  static canvas_placement_t current();
  // x times the scale plus the letterbox's left; y likewise from its top.
  float x(float canvas_x) const { return canvas_x * scale + left; }
  float y(float canvas_y) const { return canvas_y * scale + top; }
};

class battle_result_phase_t : public buttonable_phase_t {
 public:
  battle_result_phase_t(dialog_t* owner, int32_t race);

  // The frame, the portrait, then the notice's own content.
  void draw() override;
  virtual void draw_content() {}
  // The button set's clicks: nothing happens.
  virtual void on_button(bool decide, button_t* button) {}

  int32_t race;
  const playerinf_t* player = nullptr;
  const imageinf_t* portrait = nullptr;
  canvas_placement_t placement;
  image_quad_t frame_quad;
  image_quad_t portrait_quad;
};

// The player row of the race in the style "PlusMode" asks for, falling back to the plain row.
const playerinf_t* notice_player_row(int32_t race);
// 707 for race 50; else the player row's portrait; null without a row or picture record.
const imageinf_t* notice_portrait(int32_t race, const playerinf_t* player);

}  // namespace orvane::usual
