// The rewards the quest board shows for a quest: its fixed reward items, and for a battle quest
// the drops its stage is expected to give, laid out as at most 30 numbered icons.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "battle/mode/stage_rewards.h"
#include "gamedata/quest_title_records.h"

namespace orvane::usual {

// The icons the board's reward grid holds (10 by 3).
inline constexpr size_t kRewardIcons = 30;

// The walks of the stages shown so far, kept while the board lives: a stage file is read once.
class stage_walks_t {
 public:
  const battle::stage_rewards_t& of(int32_t stage);

 private:
  std::map<int32_t, battle::stage_rewards_t> walks_;
};

struct quest_rewards_t {
  expected_drops_t items;
  std::optional<int32_t> level;  // the level the stage names
};

// The fixed rewards, plus the stage's for a battle quest with a stage; a stage that cannot be read
// adds nothing.
quest_rewards_t expected_quest_rewards(const questinf_t& quest, stage_walks_t& walks);

// The icons of the grid in item order, each with max(1, the amount rounded up); past 30 items the
// rest is left out and a warning naming the quest is logged.
std::vector<std::pair<item_id, int64_t>> reward_icons(const expected_drops_t& items, int32_t quest);

}  // namespace orvane::usual
