// The odds of a battle's two chances on the first entry into a field: extra enemies of the races
// already there (an encounter), or the party carried to the stage's redirect field instead. Both
// start low, depend on the player's oracle and on a continue after a defeat, and drop to a second
// value once the event has happened in the quest.
#pragma once

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "battle/field/point.h"

namespace orvane::battle {

class odds_t {
 public:
  // Fill the record from the battle configuration; with the enabled word 0 the chance is 0.
  void init_encounter(const int32_t& enabled_word, int32_t oracle);
  void init_redirect(const int32_t& enabled_word, int32_t oracle);
  // Enabled, a draw in [0, 1) below the current chance, and the field not excluded.
  bool roll(int32_t field) const;
  void exclude(int32_t field);
  // The base chance becomes the lowered one (0 when not enabled).
  void lower();

  const int32_t* enabled = nullptr;
  float oracle_factor = 1.0f;
  float continue_factor = 1.0f;
  float base_chance = 0.0f;
  float current_chance = 0.0f;  // base chance x oracle factor x continue factor
  float lowered_chance = 0.0f;
  std::vector<int32_t> excluded;  // field ids, ascending

 private:
  struct config_t;
  void init(const config_t& config, const int32_t& enabled_word, int32_t oracle);
  void set_base(float base);
};

// A field to arrive on, at a cell with a facing.
struct field_destination_t {
  int32_t field = 0;
  point_t cell{INT_MIN, INT_MIN};
  int32_t facing = -1;
};

class odds_block_t {
 public:
  explicit odds_block_t(int32_t oracle);
  // The records point at the block's enabled word.
  odds_block_t(const odds_block_t&) = delete;
  odds_block_t& operator=(const odds_block_t&) = delete;

  // At quest load: a quest whose encounter happened (its id among the changed quests) or whose
  // redirect happened (its negation) starts from the lowered chance.
  void lower_for_quest(const std::set<int32_t>& mutated_quest, int32_t quest);

  int32_t enabled = 1;
  odds_t encounter;
  odds_t redirect;
  int32_t redirect_field = 0;  // 0: none
  std::vector<field_destination_t> redirect_candidates;
  field_destination_t requested;  // where the last redirected move was going
  int32_t encounter_level = 1;    // of randomly spawned enemies
};

}  // namespace orvane::battle
