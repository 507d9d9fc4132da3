// The player's side of the quest board: the three taken quests, a state word per quest (bit 0 on the
// board, the clear count above it), the clears counted per rank, and quest rewards made pending.
#include <algorithm>
#include <cstdint>

#include "core/utilities.h"
#include "gamedata/player/document_numbers.h"
#include "gamedata/player/saturated.h"
#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/resolved_item.h"

namespace orvane::usual {
namespace {

constexpr uint32_t kOnBoard = 1;
constexpr uint32_t kClearCountMax = 999999999;
constexpr uint32_t kLastCountingWord = 1999999997;

// The reward times the rate, to the nearest whole number with ties to even; a rate of exactly 1
// leaves the reward as it is.
double rated(double reward, float rate) {
  return rate == 1.0f ? reward : RoundHalfEven(reward * static_cast<double>(rate));
}

}  // namespace

bool user_t::set_quest_slot(int32_t quest, int32_t slot) {
  if (slot == QUESTTYPE_Auto) {
    const questinf_t* record = find_questinf(quest);
    if (record == nullptr) return false;
    slot = record->kind() - 1;
  }
  if (static_cast<uint32_t>(slot) >= quest_slots.size()) return false;
  quest_slots[slot] = quest;
  return true;
}

bool user_t::quest_on_board(int32_t quest) const {
  const auto it = quest == 0 ? quest_states.end() : quest_states.find(quest);
  return it != quest_states.end() && (it->second & kOnBoard) != 0;
}

bool user_t::set_quest_on_board(int32_t quest, bool flag) {
  if (quest == 0) return false;
  uint32_t& word = quest_states[quest];
  if (((word & kOnBoard) != 0) == flag) return false;
  word ^= kOnBoard;
  return true;
}

bool user_t::hide_all_quests() {
  for (auto& [quest, word] : quest_states) word &= ~kOnBoard;
  return true;
}

bool user_t::quest_cleared(int32_t quest) const { return quest_clear_count(quest) != 0; }

uint32_t user_t::quest_clear_count(int32_t quest) const {
  const auto it = quest == 0 ? quest_states.end() : quest_states.find(quest);
  return it == quest_states.end() ? 0 : it->second >> 1;
}

bool user_t::clear_quest(int32_t quest) {
  if (quest == 0) return false;
  uint32_t& word = quest_states[quest];
  word = word > kLastCountingWord ? (kClearCountMax << 1 | (word & kOnBoard)) : word + 2;

  const questinf_t* record = find_questinf(quest);
  if (record != nullptr && record->rank >= 0) {
    const size_t rank = static_cast<size_t>(record->rank);
    if (cleard_quest.size() <= rank) cleard_quest.resize(rank + 1);
    // A count loaded at the top of its range stays there rather than wrapping to a negative one.
    if (cleard_quest[rank] < INT32_MAX) ++cleard_quest[rank];
  }
  std::replace(quest_slots.begin(), quest_slots.end(), quest, 0);
  return true;
}

bool user_t::add_quest_reward(int32_t quest, const questinf_t* record, float money_rate,
                              float reliability_rate) {
  if (const questiteminf_t* items = find_questiteminf(quest)) {
    for (const item_count_t& reward : items->given()) {
      int32_t& pending = drops[resolve_item(reward.item)];
      pending = saturated_i32(int64_t{pending} + reward.count);
    }
  }
  if (record == nullptr) return false;
  // Pending sums are not limited, but held at the ends of their types rather than wrapping.
  reward_money = saturating_add(
      reward_money, saturated_int64(rated(static_cast<double>(record->reward_money), money_rate)));
  reward_reliability =
      saturated_i32(int64_t{reward_reliability} +
                    saturated_int32(rated(record->reward_reliability, reliability_rate)));
  return true;
}

}  // namespace orvane::usual
