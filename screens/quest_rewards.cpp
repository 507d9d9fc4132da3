// The quest board's expected rewards.
#include "screens/quest_rewards.h"

#include <cmath>

#include "core/log.h"
#include "gamedata/quest_title_tables.h"

namespace orvane::usual {

const battle::stage_rewards_t& stage_walks_t::of(int32_t stage) {
  auto [walk, made] = walks_.try_emplace(stage);
  // The empty record goes into the map before the file is read, so a stage whose file gives
  // nothing is remembered too and is not read again. The map never moves its elements, so
  // references handed out earlier stay valid.
  if (made) {
    if (const auto bytes = battle::read_stage_file(stage))
      battle::add_stage_rewards_quietly(*bytes, walk->second);
  }
  return walk->second;
}

quest_rewards_t expected_quest_rewards(const questinf_t& quest, stage_walks_t& walks) {
  quest_rewards_t rewards;
  const questiteminf_t* fixed = find_questiteminf(quest.id);
  if (fixed != nullptr && fixed->quest == quest.id) {
    for (const item_count_t& entry : fixed->given()) {
      float& amount = rewards.items[entry.item];
      // Adding instead of assigning gives the sum for an item listed twice, or both fixed and
      // dropped: 2 and 3 end as 5.
      amount = static_cast<float>(amount + static_cast<float>(entry.count));
    }
  }
  if (quest.is_battle() && quest.battle_stage() != 0) {
    const battle::stage_rewards_t& stage = walks.of(quest.battle_stage());
    for (const auto& [item, amount] : stage.drops) {
      float& total = rewards.items[item];
      total = static_cast<float>(total + amount);
    }
    rewards.level = stage.level;
  }
  return rewards;
}

std::vector<std::pair<item_id, int64_t>> reward_icons(const expected_drops_t& items,
                                                      int32_t quest) {
  std::vector<std::pair<item_id, int64_t>> icons;
  for (const auto& [item, amount] : items) {
    if (icons.size() == kRewardIcons) break;
    // An expected amount of 0.25 shows as 1 and 2.1 as 3; NaN and infinity show as 1. The cap of
    // 9.0e18 keeps the cast inside int64_t, whose largest value is about 9.22e18.
    const double up = std::isfinite(amount) ? std::ceil(static_cast<double>(amount)) : 1.0;
    icons.emplace_back(item, up > 1.0 ? static_cast<int64_t>(std::min(up, 9.0e18)) : 1);
  }
  if (items.size() > kRewardIcons)
    GetLogStream() << "warning: Too many items, overflowing from the frame. (" << items.size()
                   << " / " << kRewardIcons << ") Stage:" << quest << "\r" << std::flush;
  return icons;
}

}  // namespace orvane::usual
