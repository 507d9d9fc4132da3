// The game functions of what waits to be given: harvested crops, missing items, reward items,
// supplemental reward items and the pending money and reliability, each added to, settled into the
// player's data or discarded. Sums are made wide and held at the ends of their fields.
#include "gamedata/player/saturated.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/resolved_item.h"
#include "gamedata/script_api/game_information.h"
#include "gamedata/script_api/game_script_functions.h"

namespace orvane {
namespace {

using usual::item_counts_t;
using usual::saturated_i32;
using usual::saturating_add;
using usual::user_t;

// The pending count of the item raised by the count (a new entry starts at 0).
bool add_pending(item_counts_t user_t::*pending, uint32_t item, int32_t count) {
  return with_current_player(false, [&](user_t& user) {
    int32_t& entry = (user.*pending)[resolve_item(item_id::from_bits(item))];
    entry = saturated_i32(int64_t{entry} + count);
    return true;
  });
}

// Runs a step of the player data that always succeeds.
template <void (user_t::*Step)()>
bool run_step() {
  return with_current_player(false, [](user_t& user) {
    (user.*Step)();
    return true;
  });
}

bool add_crop(uint32_t item, int32_t count) { return add_pending(&user_t::crops, item, count); }
bool add_lack(uint32_t item, int32_t count) { return add_pending(&user_t::lacks, item, count); }
bool add_drop(uint32_t item, int32_t count) { return add_pending(&user_t::drops, item, count); }
bool add_supplemental_drop(uint32_t item, int32_t count) {
  return add_pending(&user_t::supplemental, item, count);
}

// The amount truncated toward zero to 64 bits (NaN adds nothing), added and held at the ends.
bool add_reward_money(double amount) {
  return with_current_player(false, [&](user_t& user) {
    user.reward_money = saturating_add(user.reward_money, truncated_int64(amount));
    return true;
  });
}

bool add_reward_reliability(int32_t amount) {
  return with_current_player(false, [&](user_t& user) {
    user.reward_reliability = saturated_i32(int64_t{user.reward_reliability} + amount);
    return true;
  });
}

bool add_quest_reward(int32_t quest) {
  return with_current_player(false, [&](user_t& user) {
    return user.add_quest_reward(quest, find_questinf(quest), 1.0f, 1.0f);
  });
}

constexpr ScriptRow kRewardFunctionsRows[] = {
    ScriptFunction<"add_crop_", add_crop>,
    ScriptFunction<"settle_crops", run_step<&user_t::settle_crops>>,
    ScriptFunction<"discard_crops", run_step<&user_t::discard_crops>>,
    ScriptFunction<"add_lack_", add_lack>,
    ScriptFunction<"discard_lacks", run_step<&user_t::discard_lacks>>,
    ScriptFunction<"add_drop_", add_drop>,
    ScriptFunction<"add_supplemental_drop_", add_supplemental_drop>,
    ScriptFunction<"add_reward_money", add_reward_money>,
    ScriptFunction<"add_reward_reliability", add_reward_reliability>,
    ScriptFunction<"add_quest_reward", add_quest_reward>,
    ScriptFunction<"settle_reward", run_step<&user_t::settle_reward>>,
    ScriptFunction<"discard_reward", run_step<&user_t::discard_reward>>,
};

}  // namespace

std::span<const ScriptRow> reward_function_rows() { return kRewardFunctionsRows; }

}  // namespace orvane
