/*
 * Turns a chance into a whole number of hits and answers it from a deck of flags prepared for that
 * number. A test passes through hit_count to the set's draw, which fills the deck on first use and
 * then reads the flag at its cursor. A filled deck is not reshuffled: its cursor just goes round.
 * Filling and shuffling use the shared generator, so the moment a deck is first needed affects
 * later random results, while reading a flag draws nothing.
 */
#include "battle/rate_decks.h"

#include <cmath>

#include "battle/random_shuffle.h"
#include "core/random.h"
#include "core/utilities.h"
#include "gamedata/btl_config.h"

namespace orvane::battle {

namespace {

// n for a percent step; at least 1, so that a deck always has two flags to draw from.
int32_t resolution(double step) {
  const double n = RoundHalfEven(100.0 / step);
  if (!(n >= 1.0)) return 1;
  return n > 1e6 ? 1000000 : static_cast<int32_t>(n);
}

// The result is held to 0..n, and the negated comparison sends NaN to 0 as well.
int32_t rounded_hits(int32_t n, double chance) {
  const double hits = RoundHalfEven(n * chance);
  if (!(hits >= 0.0)) return 0;
  return hits > n ? n : static_cast<int32_t>(hits);
}

}  // namespace

bool rate_deck_t::draw() {
  if (flags.empty()) return false;
  if (cursor >= flags.size()) cursor = 0;
  const bool hit = flags[cursor] != 0;
  cursor = (cursor + 1) % flags.size();
  return hit;
}

void fill_rate_deck(int32_t hits, rate_deck_t& deck) {
  const int32_t length = deck.length;
  deck.flags.clear();
  deck.cursor = 0;
  if (length < 2) return;
  // With length 40, 3 hits become 6 flags. The comparison comes first so that a huge hit count is
  // not doubled past the integer range.
  int32_t h = hits > length ? length : 2 * hits;
  if (h <= 0) h = 1;
  if (h >= length) h = length - 1;
  // The rarer flag is inserted into a run of the commoner one. With 6 hits in 40, the run is 34
  // misses.
  const bool hit_is_minority = h < length / 2;
  const uint8_t minority = hit_is_minority ? 1 : 0;
  const int32_t m = hit_is_minority ? h : length - h;
  deck.flags.assign(static_cast<size_t>(length - m), static_cast<uint8_t>(1 - minority));
  for (int32_t j = m - 1; j >= 0; --j) {
    // Positions go from front to back as j falls: for 6 in 40 they are 6, 13, 19, 26, 33 and 39
    // before the jitter. The checks below keep a shifted position within the current deck.
    int64_t p = length - (static_cast<int64_t>(length) * j) / m - 1;
    const uint32_t r = NextRandom();
    if (r % 5 == 0 && p > 0) --p;
    if (r % 5 == 1 && p < static_cast<int64_t>(deck.flags.size())) ++p;
    deck.flags.insert(deck.flags.begin() + p, minority);
  }
  while (deck.flags.size() < static_cast<size_t>(length)) {
    deck.flags.insert(deck.flags.begin() + NextRandom() % (deck.flags.size() + 1), minority);
  }
  deck.cursor = NextRandom() % static_cast<uint32_t>(length);
}

rate_deck_t make_rate_deck(double step, double rate) {
  const int32_t n = resolution(step);
  rate_deck_t deck;
  deck.length = 2 * n;
  fill_rate_deck(rounded_hits(n, rate), deck);
  return deck;
}

rate_decks_t::rate_decks_t()
    : critical(set_step(5.0)), percent(set_step(1.0)), percent_second(set_step(1.0)) {
  // Without the config entry the deck is 42 zeros, yet shuffling it still takes 41 draws.
  build_variance_deck(variance, get_btl_config(53).found ? get_btl_config(53).value : 0.0f);
}

rate_decks_t::deck_set_t rate_decks_t::set_step(double step) {
  deck_set_t set;
  set.n = resolution(step);
  set.length = 2 * set.n;
  return set;
}

int32_t rate_decks_t::hit_count(const deck_set_t& set, double chance) {
  return rounded_hits(set.n, chance);
}

bool rate_decks_t::draw(deck_set_t& set, int32_t hits) {
  // Chances that round to the same hit count share a deck and its cursor: in the 5-percent set,
  // 0.09 and 0.11 both give 2 hits.
  auto [entry, made] = set.decks.try_emplace(hits);
  if (made) {
    entry->second.length = set.length;
    fill_rate_deck(hits, entry->second);
  }
  return entry->second.draw();
}

bool rate_decks_t::test(deck_set_t& set, double chance) {
  // Certain and impossible chances must be settled here, since every deck holds at least one hit
  // and one miss. A chance of 0.01 in the 5-percent set rounds to 0 hits but still gets 1 hit in
  // 40.
  if (chance >= 1.0) return true;
  if (!(chance > 0.0)) return false;
  return draw(set, hit_count(set, chance));
}

void rate_decks_t::build_variance_deck(variance_deck_t& deck, float x) {
  deck.values.clear();
  for (int i = -10; i <= 10; ++i) {
    const float value = static_cast<float>(i) * 0.1f * x;
    deck.values.push_back(value);
    deck.values.push_back(value);
  }
  random_shuffle_shared(deck.values.begin(), deck.values.end());
  deck.cursor = 0;
}

}  // namespace orvane::battle
