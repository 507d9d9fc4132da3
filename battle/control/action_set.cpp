/*
 * Builds the actions an enemy row can use, shares them through a cache keyed by size class and
 * row, and picks one of them for a unit. Building gives each entry a hit and a reach shape,
 * counted as two bound references that the set's destructor gives back. Choosing walks the
 * weighted entries in row order, filters them by rate deck and by the state of unit and field, and
 * falls back to the default entry. The decks live in the shared set, so units with the same row
 * and size class draw from the same ones.
 */
#include "battle/control/action_set.h"

#include <map>

#include "battle/ai/unit_queries.h"
#include "battle/control/unit_size.h"
#include "battle/field/bound_shape.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "core/random.h"
#include "gamedata/action_records.h"
#include "gamedata/action_tables.h"
#include "script/script_vars.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kSupports = 0x600;
constexpr uint32_t kPopulationCapped = 0x100;
constexpr uint32_t kAllowedWhenEasy = 0x100;  // of the second flags
constexpr uint32_t kAimedAtUser = 0x200;
constexpr uint32_t kAimedAtOwnSide = 0x400;
constexpr uint32_t kNeedsHurt = 0x4000;
constexpr uint32_t kNeedsLowHp = 0x8000;
constexpr uint32_t kHeals = 0x80000000u;
constexpr uint32_t kStatusBits = 0x7f;
constexpr int32_t kEasiest = -2;
constexpr float kBestThreshold = 0.3f;
constexpr int32_t kBossFieldCap = 10;
constexpr int32_t kFieldCap = 100;
// Shapes of the cells next to the user that a plain action hits, by size class, and the fallback.
constexpr field::bound_id kNearShapes = 130;
constexpr field::bound_id kNearFallback = 110;

using set_cache_t = std::map<int32_t, std::map<const enemyinf_t*, std::shared_ptr<action_set_t>>>;

// The inner key is the row's address, and units without a row share the slot under null.
set_cache_t& set_cache() {
  static set_cache_t cache;
  return cache;
}

// A shape found in the caches, counted as one more reference like the derived ones.
const field::bound_shape_t* counted(const field::bound_shape_t* shape) {
  field::add_bound_reference();
  return shape;
}

bool supports(const actioninf_t& action) { return (action.flags & kSupports) != 0; }

}  // namespace

void prepare_shapes(action_entry_t& entry, const unit_t& unit) {
  const actioninf_t* action = entry.action;
  if (action == nullptr) {
    entry.hit_shape = counted(field::find_bound(0));
    entry.reach_shape = counted(field::find_bound(0));
    return;
  }
  if ((action->flags & kAimedAtUser) != 0) {
    entry.hit_shape = counted(field::find_bound(1));
    entry.reach_shape = field::bound_all_directions(entry.hit_shape);
    return;
  }
  if (action->pursue_bound != 0)
    entry.reach_shape = counted(field::find_bound(action->pursue_bound));
  // With both bounds given, each shape comes from its own; with this one alone, the reach shape is
  // derived from the hit shape over all directions.
  if (action->reach_bound != 0) {
    entry.hit_shape = counted(field::find_bound(action->reach_bound));
    if (action->pursue_bound == 0) entry.reach_shape = field::bound_all_directions(entry.hit_shape);
    return;
  }
  if (action->pursue_bound == 0)
    entry.reach_shape = counted(field::find_ring_bound(unit.footprint(), 1));
  // The hit shape is the part of the reach shape inside the near shape of the size class, so size
  // class 2 uses bound 132.
  entry.hit_shape = field::bound_intersection(entry.reach_shape,
                                              field::find_bound(kNearShapes + size_class(unit)));
  // An empty overlap is given back before the fallback replaces it, so the entry still ends up
  // holding exactly two references.
  if (!entry.hit_shape->empty) return;
  field::release_bound_reference();
  entry.hit_shape = field::bound_intersection(entry.reach_shape, field::find_bound(kNearFallback));
}

action_entry_t make_action_entry(int32_t action_id, const unit_t& unit) {
  action_entry_t entry;
  entry.action = find_actioninf(action_id);
  prepare_shapes(entry, unit);
  return entry;
}

weighted_action_t weighted_action_t::make(const unit_t& unit, const actioninf_t* action,
                                          float weight, double step) {
  weighted_action_t made;
  made.entry.action = action;
  prepare_shapes(made.entry, unit);
  made.deck = make_rate_deck(step, weight);
  made.double_deck = make_rate_deck(step, 2.0 * weight);
  return made;
}

std::shared_ptr<action_set_t> action_set_t::get(const unit_t& unit, double step) {
  std::shared_ptr<action_set_t>& set = set_cache()[size_class(unit)][unit.enemy_row()];
  // The step matters only to the call that builds the set; later calls get the decks as first
  // built.
  if (!set) set = build(unit, step);
  return set;
}

std::shared_ptr<action_set_t> action_set_t::build(const unit_t& unit, double step) {
  auto set = std::make_shared<action_set_t>();
  const int32_t difficulty =
      unit.system != nullptr ? unit.system->difficulty : GetScriptVar("Difficulty");
  // Read once at build time, so a changed difficulty shows only after the sets are cleared and
  // built again.
  set->difficulty_flag = difficulty == kEasiest;
  const enemyinf_t* row = unit.enemy_row();
  set->default_entry = make_action_entry(row != nullptr ? row->default_action : 0, unit);
  set->held_references_ += 2;
  float product = 1.0f, sum = 0.0f, best_weight = 0.0f;
  const actioninf_t* best_action = nullptr;
  const std::pair<int32_t, float> pairs[] = {{row ? row->action : 0, row ? row->weight : 0.0f},
                                             {row ? row->action2 : 0, row ? row->weight2 : 0.0f},
                                             {row ? row->action3 : 0, row ? row->weight3 : 0.0f},
                                             {row ? row->action4 : 0, row ? row->weight4 : 0.0f}};
  for (const auto& [id, weight] : pairs) {
    const actioninf_t* action = id != 0 && weight > 0.0f ? find_actioninf(id) : nullptr;
    if (action == nullptr) continue;
    set->weighted.push_back(weighted_action_t::make(unit, action, weight, step));
    set->held_references_ += 2;
    // Each usable action is rated by the product of the weights up to its own. Weights 0.2 and 0.9
    // give 0.2 and 0.18, so the first is best, and the sum 0.38 passes the threshold that 0.2
    // alone would miss. A later action can win only through a weight above 1. Skipped actions
    // leave the product as it was.
    product *= weight;
    sum += product;
    if (product > best_weight) {
      best_weight = product;
      best_action = action;
    }
  }
  if (best_action != nullptr && (best_weight >= kBestThreshold || sum >= kBestThreshold)) {
    set->best_entry.action = best_action;
    prepare_shapes(set->best_entry, unit);
    set->held_references_ += 2;
  } else {
    set->best_entry = set->default_entry;
    set->hold_copied_entry();
  }
  return set;
}

action_set_t::~action_set_t() {
  for (int32_t i = 0; i < held_references_; ++i) field::release_bound_reference();
}

void action_set_t::hold_copied_entry() {
  field::add_bound_reference();
  field::add_bound_reference();
  held_references_ += 2;
}

// Without a report the first accepted entry ends the walk; with one the walk goes on to the end,
// drawing from the later decks too, yet still returns the first accepted entry. A second pass, on
// the doubled decks, runs only when there is no default action. The result points into the set, so
// the caller must keep the set alive.
const action_entry_t* action_set_t::choose(unit_t& unit, const action_entry_t* excluded,
                                           bool* report) {
  if (report != nullptr) *report = false;
  const actioninf_t* excluded_action = excluded != nullptr ? excluded->action : nullptr;
  const int32_t passes = default_entry.action != nullptr ? 1 : 2;
  bool restarted = false;
  for (int32_t pass = 0; pass < passes; ++pass) {
    const action_entry_t* result = nullptr;
    for (size_t i = 0; i < weighted.size(); ++i) {
      const verdict_t verdict = judge(unit, weighted[i], excluded_action, pass, restarted);
      if (verdict == restart) {
        // The increment wraps this to 0, so the walk begins again and draws anew. `restarted`
        // outlives the passes, which limits this to once per call.
        i = static_cast<size_t>(-1);
        continue;
      }
      if (verdict == rejected && report != nullptr) *report = true;
      if (verdict != accepted) continue;
      if (result == nullptr) result = &weighted[i].entry;
      if (report == nullptr) return result;
    }
    if (result != nullptr) return result;
  }
  return &default_entry;
}

action_set_t::verdict_t action_set_t::judge(unit_t& unit, weighted_action_t& candidate,
                                            const actioninf_t* excluded, int32_t pass,
                                            bool& restarted) {
  const actioninf_t& action = *candidate.entry.action;
  if (difficulty_flag && supports(action) && (action.flags & kPopulationCapped) == 0 &&
      (action.flags2 & kAllowedWhenEasy) == 0)
    return rejected;
  // The exclusion is tested before the draw, so passing an entry over here leaves its deck
  // untouched; a rejection further down has already spent its draw.
  if (&action == excluded) return passed_over;
  rate_deck_t& deck = pass == 0 ? candidate.deck : candidate.double_deck;
  if (!deck.draw()) return passed_over;
  if ((action.flags & kHeals) != 0 || (action.flags2 & kStatusBits) != 0) {
    if ((action.flags & kAimedAtOwnSide) != 0 && !unit.find_action_targets(action)) return rejected;
    if ((action.flags & kAimedAtUser) != 0 && !unit.is_action_effective(&action)) return rejected;
  }
  if ((action.flags & kNeedsHurt) != 0 && !unit.is_hurt()) return rejected;
  if ((action.flags & kNeedsLowHp) != 0 && static_cast<double>(unit.hp / unit.max_hp) > 0.4)
    return rejected;
  battle::field_t* field = unit.system != nullptr ? unit.system->current_battle_field() : nullptr;
  if ((action.flags & kPopulationCapped) == 0 || field == nullptr) return accepted;
  const int32_t count = count_ordinary_units(field->units);
  if (field->boss_here) {
    // The fuller the field, the likelier this is: 4 ordinary units pass at a draw below 0.4. The
    // first time restarts the walk, the second turns the entry down.
    if (RandomFloat() < static_cast<float>(count) / kBossFieldCap) {
      if (restarted) return rejected;
      restarted = true;
      return restart;
    }
    if (count > kBossFieldCap || !any_living_boss(field->units)) return rejected;
    return accepted;
  }
  // The cap itself still passes: 100 units are accepted, 101 are not.
  return count > kFieldCap ? rejected : accepted;
}

// A controller that still holds a set keeps it, and its bound references, alive beyond this call.
void clear_action_sets() { set_cache().clear(); }

}  // namespace orvane::battle
