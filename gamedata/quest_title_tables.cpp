// The lookups of the quest, quest reward, title and interface image tables.
#include "gamedata/quest_title_tables.h"

namespace orvane {

std::vector<item_count_t> questiteminf_t::given() const {
  std::vector<item_count_t> entries;
  for (const item_count_t& reward : rewards) {
    if (!reward.empty()) entries.push_back(reward);
  }
  return entries;
}

const questinf_t* find_questinf(int32_t id) { return quest_table.find(id); }
const questiteminf_t* find_questiteminf(int32_t quest) { return quest_reward_table.find(quest); }
const titleinf_t* find_titleinf(uint32_t id) { return title_table.find(id); }
std::span<const imageinf_t> image_rows() { return {image_table.begin(), image_table.end()}; }

}  // namespace orvane
