// `orvane::usual::quest_result_t`: the notice after a quest: the reward money and reliability
// earned, the totals after settling them, and the reward and supplemental items. Building it
// settles the pending reward.
#pragma once

#include <array>
#include <cstdint>

#include "menu2/item_icons.h"
#include "modes/battle_result_phase.h"
#include "modes/dialog.h"
#include "modes/text_label.h"

namespace orvane::usual {

class quest_result_phase_t : public battle_result_phase_t {
 public:
  quest_result_phase_t(dialog_t* owner, int32_t race);
  ~quest_result_phase_t() override;

  void draw_content() override;

  SharedFont large_font;  // 28 units
  SharedFont small_font;  // 18 units
  // Money earned, reliability earned, money total, reliability total.
  std::array<text_label_t, 4> labels;
  icon_layout_t drops;
  icon_layout_t supplemental;
};

class quest_result_t : public dialog_t {
 public:
  explicit quest_result_t(int32_t race);
};

}  // namespace orvane::usual
