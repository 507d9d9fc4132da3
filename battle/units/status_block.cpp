/*
 * Decides chances by drawing, without putting back, from a shuffled deck that the caller keeps
 * between calls, so that a full deck yields its exact share of successes.
 */
#include "battle/units/status_block.h"

#include <cmath>

#include "battle/random_shuffle.h"
#include "battle/unit.h"
#include "battle/units/status_entries.h"
#include "battle/units/unit_numbers.h"

namespace orvane::battle {

namespace {

constexpr int32_t kDeckSize = 20;

void fill_chance_deck(std::vector<uint8_t>& deck, double p) {
  // For p = 0.33 this is trunc(6.6 + 0.5) = 7 successes among the 20.
  const auto successes = static_cast<int32_t>(std::trunc(kDeckSize * p + 0.5));
  deck.assign(kDeckSize, 0);
  std::fill(deck.begin(), deck.begin() + successes, 1);
  random_shuffle_shared(deck.begin(), deck.end());
}

}  // namespace

bool status_block_t::roll_chance(std::vector<uint8_t>& deck, double p) {
  if (!(p > 0.0)) return false;
  if (p >= 1.0) return true;
  // The chance matters only when the deck is refilled: outcomes left from an earlier p are drawn
  // first.
  if (deck.empty()) fill_chance_deck(deck, p);
  const bool success = deck.back() != 0;
  deck.pop_back();
  return success;
}

status_block_t::facing_t status_block_t::confused_facing(unit_t& unit, int32_t direction,
                                                         double chance) {
  if (!roll_chance(confusion_record(unit).chance_deck, chance)) return {direction, false};
  return {random_turn(direction), true};
}

}  // namespace orvane::battle
