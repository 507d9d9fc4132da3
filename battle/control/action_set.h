// `battle::action_set_t`: the actions of one enemy record for one unit size class (a default
// action and up to four weighted ones) with the shapes each hits and reaches from and the rate decks
// that make the weights come out fairly; shared by every enemy of that record and size class until
// the battle caches are cleared. `choose` picks the entry to use at an attack moment.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/ai/target_search.h"
#include "battle/rate_decks.h"

namespace orvane::battle {

class unit_t;

// The shapes of an entry, found for the unit's size class.
void prepare_shapes(action_entry_t& entry, const unit_t& unit);
// The entry of the btlAction row with exactly that id (none for another id), shapes prepared.
action_entry_t make_action_entry(int32_t action_id, const unit_t& unit);

struct weighted_action_t {
  action_entry_t entry;
  rate_deck_t deck;         // for the weight
  rate_deck_t double_deck;  // for twice the weight

  static weighted_action_t make(const unit_t& unit, const actioninf_t* action, float weight,
                                double step);
};

class action_set_t {
 public:
  // The shared set of the unit's size class and enemy record, built on first use.
  static std::shared_ptr<action_set_t> get(const unit_t& unit, double step);
  static std::shared_ptr<action_set_t> build(const unit_t& unit, double step);
  // Never none: the default entry is the last resort. With a report flag, it tells whether an
  // entry was turned down (passing one over for its deck or the exclusion does not count).
  const action_entry_t* choose(unit_t& unit, const action_entry_t* excluded, bool* report);

  action_set_t() = default;
  ~action_set_t();
  action_set_t(const action_set_t&) = delete;
  action_set_t& operator=(const action_set_t&) = delete;

  bool difficulty_flag = false;
  action_entry_t default_entry;
  action_entry_t best_entry;
  std::vector<weighted_action_t> weighted;

 private:
  // The outcome of one entry in a pass.
  enum verdict_t { accepted, passed_over, rejected, restart };
  verdict_t judge(unit_t& unit, weighted_action_t& candidate, const actioninf_t* excluded,
                  int32_t pass, bool& restarted);
  // Every shape an entry of the set holds counts as one bound reference until the set goes; a
  // copied entry counts its two shapes once more.
  void hold_copied_entry();

  int32_t held_references_ = 0;
};

// Empties the shared sets; the battle cache clear calls it before the bound caches are cleared.
void clear_action_sets();

}  // namespace orvane::battle
