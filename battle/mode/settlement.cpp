// Settling a battle. Until defeats are tallied and rewarded, settling only gives the result WIN and
// hides the head-up display.
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"

namespace orvane::battle {

void system_t::settle(bool) {
  constexpr int32_t kResultWin = 1;
  result = kResultWin;
  hide_hud_panels(*this);
}

}  // namespace orvane::battle
