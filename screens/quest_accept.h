// What deciding a quest on the board leads to: whether a confirmation opens, its lines, and what
// answering it yes does to the board's four result words and the player.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/quest_title_records.h"

namespace orvane::usual {

class user_t;

enum class quest_decision_t {
  refused,        // "se003"
  confirm,        // "se001" and the confirmation
  shortage,       // "se003" and the shortage notice
  already_taken,  // "se001", nothing else
};

// Deciding a row: to take the quest on when it is not taken, else to hand it in.
quest_decision_t decide_quest(const user_t& user, const questinf_t& quest, bool taken);

// The confirmation's text lines above its yes and no rows.
std::vector<std::string> confirmation_lines(const user_t& user, const questinf_t& quest,
                                            bool hand_in);

struct quest_acceptance_t {
  bool accepted = false;
  bool shortage = false;  // the shortage notice opens
  std::array<int32_t, 4> results{};
};

// Answering yes. Taking on gives the quest id and its kind index; handing in a delivery with
// enough items of the same id and plus level (any style) gives the id, -1, the item and the count,
// sets the latest battle race to the board's argument and adds the quest's reward to the pending
// rewards. Any other hand-in is refused.
quest_acceptance_t accept_quest(user_t& user, const questinf_t& quest, bool hand_in,
                                int32_t argument);

}  // namespace orvane::usual
