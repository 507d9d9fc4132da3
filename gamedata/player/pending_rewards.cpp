// Settling and discarding what waits to be given: the reward's money, reliability and items, and
// the harvested crops. A negative pending amount gives nothing; sums are made in 64 bits.
#include <algorithm>

#include "gamedata/player/saturated.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"

namespace orvane::usual {
namespace {

// Every entry with an item row and a count above 0 into the stock, in the map's order; what passes
// the stack limit is lost. The map is emptied.
void settle_items(user_t& user, item_counts_t& pending) {
  for (const auto& [item, count] : pending) {
    if (item.info != nullptr && count > 0) user.add_item_count(id_of(item), count);
  }
  pending.clear();
}

}  // namespace

void user_t::settle_reward() {
  set_money(saturating_add(money, std::max<int64_t>(reward_money, 0)));
  set_reliability(int64_t{reliability} + std::max(reward_reliability, 0));
  settle_items(*this, drops);
  settle_items(*this, supplemental);
  discard_reward();
}

void user_t::settle_crops() { settle_items(*this, crops); }

void user_t::discard_reward() {
  reward_money = 0;
  reward_reliability = 0;
  drops.clear();
  supplemental.clear();
}

}  // namespace orvane::usual
