/*
 * Two chances share one record type: each init passes its own configuration indexes and factor
 * function to a common routine, which stores the factors and then the base chance. The current
 * chance is recomputed from these whenever the base is set. Rolls read the enabled word through a
 * pointer, so clearing the word stops them at once.
 */
#include "battle/mode/odds.h"

#include <algorithm>

#include "battle/mode/field_exclusions.h"
#include "core/random.h"
#include "gamedata/btl_config.h"
#include "script/script_vars.h"

namespace orvane::battle {

// Where the configuration keeps a record's values.
struct odds_t::config_t {
  float (*oracle_factor)(int kind);
  uint32_t continue_factor;
  uint32_t base_chance;
  uint32_t lowered_chance;
};

namespace {

constexpr int32_t kContinuedBit = 2;  // of "ContinueFlag": the player continued after a defeat
constexpr float kDefaultChance = 0.01f;

}  // namespace

void odds_t::init_encounter(const int32_t& enabled_word, int32_t oracle) {
  init({btl_config_factor_for_kind, 28, 25, 27}, enabled_word, oracle);
}

void odds_t::init_redirect(const int32_t& enabled_word, int32_t oracle) {
  init({btl_config_alt_factor_for_kind, 37, 34, 36}, enabled_word, oracle);
}

void odds_t::init(const config_t& config, const int32_t& enabled_word, int32_t oracle) {
  enabled = &enabled_word;
  oracle_factor = config.oracle_factor(oracle);
  const bool continued = (GetScriptVar("ContinueFlag") & kContinuedBit) != 0;
  continue_factor = continued ? btl_config_float(config.continue_factor, 1.0f) : 1.0f;
  lowered_chance = btl_config_float(config.lowered_chance, kDefaultChance);
  // Must come last, because set_base multiplies by both factors stored above: base 0.01, oracle
  // factor 2 and continue factor 1 give 0.02.
  set_base(enabled_word != 0 ? btl_config_float(config.base_chance, kDefaultChance) : 0.0f);
}

void odds_t::set_base(float base) {
  base_chance = base;
  current_chance = base_chance * oracle_factor * continue_factor;
}

bool odds_t::roll(int32_t field) const {
  if (enabled == nullptr || *enabled == 0) return false;
  // The draw is taken before the exclusion lookup, so an excluded field still uses up a random
  // number.
  if (!(RandomFloat() < current_chance)) return false;
  return !std::binary_search(excluded.begin(), excluded.end(), field);
}

void odds_t::exclude(int32_t field) { insert_sorted_unique(field, excluded); }

void odds_t::lower() { set_base(enabled != nullptr && *enabled != 0 ? lowered_chance : 0.0f); }

odds_block_t::odds_block_t(int32_t oracle) {
  encounter.init_encounter(enabled, oracle);
  redirect.init_redirect(enabled, oracle);
  encounter_level = enabled != 0 ? std::max(btl_config_int(22, 50), 1) : 1;
}

void odds_block_t::lower_for_quest(const std::set<int32_t>& mutated_quest, int32_t quest) {
  // Signs tell the two events apart: for quest 7, an entry 7 lowers the encounter and -7 the
  // redirect. A negative id would swap them.
  if (quest <= 0) return;
  if (mutated_quest.contains(quest)) encounter.lower();
  if (mutated_quest.contains(-quest)) redirect.lower();
}

}  // namespace orvane::battle
