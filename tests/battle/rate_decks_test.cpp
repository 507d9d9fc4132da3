// Fair-random decks: the fill's hit counts and spread, standalone decks for a step and a rate, the
// deck sets' tests and draws, the variance deck, and facings rounded and wrapped.
#include "battle/rate_decks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "battle/facing.h"
#include "battle/random_shuffle.h"
#include "core/random.h"

namespace {

using orvane::battle::rate_deck_t;
using orvane::battle::rate_decks_t;

// Counts the hits by adding up the flags, each hit being a 1. The int seed keeps the running sum
// an int whatever type the flags have.
int Hits(const rate_deck_t& deck) {
  return std::accumulate(deck.flags.begin(), deck.flags.end(), 0);
}

TEST(RateDecks, FillGivesTwiceTheHitsWithinTheDeck) {
  // The deck's own count is twice the hits, held between 1 and length - 1: 3 of 10 gives 6, -4
  // falls back to 1 as 0 does, and 1000 of 40 stops at 39.
  struct Case {
    int32_t hits, length, expected;
  };
  // 0 hits still gives one; 5 of 10 is capped at 9 (majority hits, one miss).
  for (const Case& c : {Case{0, 10, 1}, Case{5, 10, 9}, Case{3, 10, 6}, Case{2, 40, 4},
                        Case{-4, 10, 1}, Case{1000, 40, 39}}) {
    rate_deck_t deck;
    deck.length = c.length;
    orvane::battle::fill_rate_deck(c.hits, deck);
    ASSERT_EQ(deck.flags.size(), static_cast<size_t>(c.length));
    EXPECT_EQ(Hits(deck), c.expected) << c.hits << " of " << c.length;
    // Draws read the flag at the cursor, so wherever the fill leaves it, it must lie inside the
    // deck.
    EXPECT_LT(deck.cursor, deck.flags.size());
  }
}

TEST(RateDecks, HitsAreSpreadOverTheDeck) {
  rate_deck_t deck;
  deck.length = 40;
  orvane::battle::fill_rate_deck(2, deck);  // 4 hits of 40: one in each quarter, give or take one
  for (int quarter = 0; quarter < 4; ++quarter) {
    const auto first = deck.flags.begin() + quarter * 10;
    // With 4 hits in 40 flags one falls about every 10, and a hit shifted over a quarter's edge
    // can make two there. Three would mean the hits were bunched.
    EXPECT_LE(std::count(first, first + 10, 1), 2) << quarter;
  }
}

TEST(RateDecks, AStandaloneDeckTakesItsLengthFromTheStep) {
  const rate_deck_t deck = orvane::battle::make_rate_deck(5.0, 0.3);  // n 20: 6 hits, 12 flags
  EXPECT_EQ(deck.length, 40);
  // The length is twice the resolution, so 2 flags is the deck for a resolution of 1, the least
  // there is.
  EXPECT_EQ(Hits(deck), 12);
  // A step that leaves no resolution still gives a deck to draw from.
  EXPECT_EQ(orvane::battle::make_rate_deck(1000.0, 0.5).flags.size(), 2u);
  EXPECT_EQ(orvane::battle::make_rate_deck(NAN, 0.5).flags.size(), 2u);
}

TEST(RateDecks, OneDeckOfDrawsHitsExactlyAsOftenAsItsChance) {
  rate_decks_t decks;
  EXPECT_EQ(decks.critical.length, 40);
  EXPECT_EQ(decks.percent.length, 200);
  int hits = 0;
  for (int i = 0; i < 40; ++i) hits += rate_decks_t::test(decks.critical, 0.3) ? 1 : 0;
  EXPECT_EQ(hits, 12);
  ASSERT_EQ(decks.critical.decks.size(), 1u);
  // Decks are keyed by the hits before doubling, here 6, so equal chances go on drawing from the
  // same deck.
  EXPECT_EQ(decks.critical.decks.begin()->first, 6);
}

TEST(RateDecks, CertainAndImpossibleChancesNeverDraw) {
  rate_decks_t decks;
  // An unchanged w after the three tests shows that no random number was taken, not even to
  // shuffle a new deck.
  const RandomState before = GetRandomState();
  EXPECT_TRUE(rate_decks_t::test(decks.critical, 1.0));
  EXPECT_FALSE(rate_decks_t::test(decks.critical, 0.0));
  EXPECT_FALSE(rate_decks_t::test(decks.critical, NAN));
  const RandomState after = GetRandomState();
  EXPECT_EQ(before.w, after.w);
  EXPECT_TRUE(decks.critical.decks.empty());
}

TEST(RateDecks, TheVarianceDeckHoldsEachStepTwice) {
  for (const float x : {0.5f, 0.2f}) {
    orvane::battle::variance_deck_t deck;
    rate_decks_t::build_variance_deck(deck, x);
    // 21 steps from -10 to 10, each held twice, make 42 values.
    ASSERT_EQ(deck.values.size(), 42u);
    EXPECT_EQ(deck.cursor, 0u);
    std::vector<float> sorted = deck.values;
    std::sort(sorted.begin(), sorted.end());
    for (int i = -10; i <= 10; ++i) {
      // Once sorted, each pair stands side by side: step -10 at 0 and 1, step 0 at 20 and 21, step
      // 10 at 40 and 41.
      const size_t at = static_cast<size_t>(2 * (i + 10));
      EXPECT_NEAR(sorted[at], i * 0.1f * x, 1e-6f) << x << " step " << i;
      EXPECT_NEAR(sorted[at + 1], i * 0.1f * x, 1e-6f) << x << " step " << i << ", twice";
    }
  }
}

TEST(RandomShuffle, SwapsEachPlaceWithAnEarlierOrEqualOne) {
  // One element never draws; two draw once.
  std::vector<int> one{7};
  const RandomState before = GetRandomState();
  orvane::battle::random_shuffle_shared(one.begin(), one.end());
  EXPECT_EQ(GetRandomState().w, before.w);
  std::vector<int> many(30);
  std::iota(many.begin(), many.end(), 0);
  orvane::battle::random_shuffle_shared(many.begin(), many.end());
  std::vector<int> sorted = many;
  std::sort(sorted.begin(), sorted.end());
  // Thirty whole numbers from 0 to 29 with no two alike can only be the ones put in, so the
  // shuffle neither lost nor doubled a value. The order itself is not tested.
  EXPECT_EQ(sorted.front(), 0);
  EXPECT_EQ(sorted.back(), 29);
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(Facings, RoundWrapAndClamp) {
  using orvane::battle::round_direction;
  EXPECT_EQ(round_direction(-0.6f), 7);
  EXPECT_EQ(round_direction(7.6f), 0);
  EXPECT_EQ(round_direction(3.5f), 4);
  // Forty whole turns change nothing: -300.2 rounds to -300 and 19.8 to 20, and both wrap to 4.
  EXPECT_EQ(round_direction(-300.2f), round_direction(-300.2f + 8 * 40));
  EXPECT_EQ(round_direction(1e30f), round_direction(0.0f));
  EXPECT_EQ(round_direction(NAN), 0);
  using orvane::battle::wrap_into_range;
  EXPECT_EQ(wrap_into_range(-1, 0, 8), 7);
  EXPECT_EQ(wrap_into_range(9, 0, 8), 1);
  EXPECT_EQ(wrap_into_range(-17, 0, 8), 7);
  // An empty range has no width to wrap by and gives its lower bound.
  EXPECT_EQ(wrap_into_range(5, 3, 3), 3);
  using orvane::battle::clamp_direction;
  // Unlike the wrap, the clamp stops one past either end of the facings 0 to 7, at -1 and 8.
  EXPECT_EQ(clamp_direction(12), 8);
  EXPECT_EQ(clamp_direction(-3), -1);
  EXPECT_EQ(clamp_direction(5), 5);
}

}  // namespace
