// Fair-random decks: a chance is decided by drawing the next flag of a deck in which the hits are
// spread evenly, so that over one deck the hits come exactly as often as the chance says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace orvane::battle {

struct rate_deck_t {
  int32_t length = 0;
  std::vector<uint8_t> flags;  // 1 hit, 0 miss
  size_t cursor = 0;

  // The flag at the cursor; the cursor moves on, back to the start after the last flag. An empty
  // deck never hits.
  bool draw();
};

// Fills a deck of `deck.length` flags with 2 x hits hits (at least 1, at most length - 1), spread
// evenly with a jitter of one place, and puts the cursor at a random place.
void fill_rate_deck(int32_t hits, rate_deck_t& deck);

// A standalone deck for a percent step: length 2n with n = RoundHalfEven(100 / step), filled for
// RoundHalfEven(n x rate) hits. A step beyond 200 (or not a number) still gives n = 1.
rate_deck_t make_rate_deck(double step, double rate);

struct variance_deck_t {
  std::vector<float> values;
  size_t cursor = 0;
};

// The decks of one key record (an enemy row, the player's unit row), shared by its units.
class rate_decks_t {
 public:
  struct deck_set_t {
    int32_t n = 0;
    int32_t length = 0;
    std::map<int32_t, rate_deck_t> decks;  // by hit count, built on first draw
  };

  // The 5-percent set, a 1-percent set, the variance deck of btlConfig entry 53, a second 1-percent
  // set.
  rate_decks_t();

  static deck_set_t set_step(double step);
  static int32_t hit_count(const deck_set_t& set, double chance);
  static bool draw(deck_set_t& set, int32_t hits);
  // True at 1 or more, false at 0 or less (and for NaN), else a draw for the chance's hit count.
  static bool test(deck_set_t& set, double chance);
  // The values i x 0.1 x x for i = -10..10, each twice, shuffled; cursor at the start.
  static void build_variance_deck(variance_deck_t& deck, float x);

  deck_set_t critical;
  deck_set_t percent;
  variance_deck_t variance;
  deck_set_t percent_second;
};

}  // namespace orvane::battle
