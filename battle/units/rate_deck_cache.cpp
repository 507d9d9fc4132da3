/*
 * Hands out one set of decks per key, made on first request. The pointer's address is the key, and
 * a reset invalidates every reference given out earlier.
 */
#include "battle/units/rate_deck_cache.h"

#include <map>
#include <memory>

namespace orvane::battle {

namespace {
std::map<const void*, std::unique_ptr<rate_decks_t>>& cache() {
  static std::map<const void*, std::unique_ptr<rate_decks_t>> decks;
  return decks;
}
}  // namespace

rate_decks_t& rate_decks_for(const void* key_record) {
  auto& entry = cache()[key_record];
  if (!entry) entry = std::make_unique<rate_decks_t>();
  return *entry;
}

void reset_rate_deck_cache() { cache().clear(); }

}  // namespace orvane::battle
