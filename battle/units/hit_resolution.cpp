/*
 * Carries out one hit event of a running action. run_order gives the attacker its own avails,
 * finds the struck units around a centre cell, then takes them one by one through avails, reaction
 * and death. Results for a target travel in hit_facts_t from the avails to react_to_hit, while
 * numbers, voices and drains gather in the event's hit records. The order matters: the self avails
 * decide whether a drain record is opened for the targets, and the facts about a target's health
 * are noted before its avails change it.
 */
#include "battle/units/hit_resolution.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <set>
#include <vector>

#include "battle/facing.h"
#include "battle/field/bound_shape.h"
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "battle/random_shuffle.h"
#include "battle/units.h"
#include "battle/units/action_timelines.h"
#include "battle/units/group_picks.h"
#include "battle/units/guard_break.h"
#include "battle/units/hit_damage.h"
#include "battle/units/hit_reactions.h"
#include "battle/units/hit_record.h"
#include "battle/units/item_use.h"
#include "battle/units/post_actions.h"
#include "battle/units/scatter_cells.h"
#include "battle/units/summons.h"
#include "battle/units/unit_death.h"
#include "battle/units/unit_searches.h"
#include "battle/units/unit_size.h"
#include "gamedata/ability_tables.h"
#include "gamedata/btl_text.h"
#include "gamedata/item_effect_type.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kActionAnnounces = 1u << 2, kActionHitsSelf = 1u << 9,
                   kActionHitsOwnSide = 1u << 10, kActionAreaMode = 1u << 11,
                   kActionFillsGauge = 1u << 19, kActionSpecialUnits = 1u << 23,
                   kHitResolutionActionMultiHit = 1u << 29;
constexpr uint32_t kEventScatterOnFirst = 1u << 14, kEventNoDamage = 1u << 17,
                   kEventQuiet = 1u << 18, kEventTurns = 1u << 19, kEventAtOrigin = 1u << 20,
                   kEventAtAim = 1u << 21, kEventScatterNext = 1u << 26, kEventSampled = 1u << 28;
constexpr uint32_t kEnemyAnnounced = 1u << 3;
constexpr int32_t kEveryUnitArea = 103, kScatteredArea = 104;
constexpr int32_t kDrainAvail = 8;
constexpr int32_t kConfusedReach = 110;
constexpr uint32_t kAnnounceText = 40;
constexpr uint32_t kLastHitFeat = 1u << 3;
constexpr float kHitResolutionPinch = 0.2f;

// Builds the list afresh on each call, random picks included, so a caller expands a set once and
// uses that one list for both conditions and damage.
std::vector<const availinf_t*> expand_avails(int32_t set) {
  std::vector<const availinf_t*> avails = collect_avails(set, 0);
  select_random_per_group(avails);
  return avails;
}

bool any_drain(const std::vector<const availinf_t*>& avails) {
  return std::any_of(avails.begin(), avails.end(),
                     [](const availinf_t* avail) { return avail->kind == kDrainAvail; });
}

void apply_self_avails(unit_t& attacker, unit_t::action_event_t& event) {
  // The set is used on the first hit at most, and is zeroed below so that running the same event
  // again does not repeat it.
  if (event.self_avails == 0 || event.hit_index > 1) return;
  const std::vector<const availinf_t*> avails = expand_avails(event.self_avails);
  hit_record_t& record = hit_record_for(event, attacker, attacker, false, false);
  // Unset: the list takes the unit's own protection, not the pause of its running action, so an
  // action that keeps its user from damage still gives the user its own conditions.
  apply_avails(attacker, avails, &record, false, 1, 1);
  // Read later by apply_target_avails, which then opens a second record for the drain on each
  // target.
  if (any_drain(avails)) event.has_drain = true;
  event.self_avails = 0;
}

struct centre_t {
  point_t cell;
  int32_t direction;
};

centre_t hit_centre(const unit_t& attacker, const unit_t::action_event_t& event) {
  // The origin wins when both flags are set; with neither, the hit is centred where the attacker
  // stands now.
  if ((event.flags & kEventAtOrigin) != 0) return {event.origin_cell, event.origin_facing};
  if ((event.flags & kEventAtAim) != 0) return {attacker.skill.cell, attacker.skill.direction};
  return {attacker.cell, attacker.facing};
}

bool can_be_hit(const unit_t& unit) {
  // A unit with no hit points left still counts while it is acting or has a stagger waiting. Only
  // the self-hit path asks this; the other paths use the target filter.
  return unit.is_alive() || unit.acting || unit.stagger_pending;
}

// The shape an action hits with: its area bound, else its reach (the default area of the unit's
// size without one).
const field::bound_shape_t* area_shape(const unit_t& attacker, const actioninf_t& action) {
  const field::bound_shape_t* area = field::find_bound(action.area_bound);
  if (!area->empty) return area;
  // A shape found this way may still be empty, which units_in_area takes as a strike on the aimed
  // cell alone.
  const int32_t reach =
      action.reach_bound != 0 ? action.reach_bound : kDefaultAreaBase + footprint_radius(attacker);
  return field::find_bound(reach);
}

unit_vector_t units_in_area(const unit_t& attacker, const unit_t::action_event_t& event,
                            const centre_t& centre, const target_filter_t& filter) {
  const auto grid = attacker.grid.lock();
  if (!grid) return {};
  const field::bound_shape_t* shape = area_shape(attacker, *event.action);
  if (shape->empty) return collect_hittable_in_cell(event.aim_cell, *grid, filter);
  if (attacker.is_party || !attacker.status_active(item_effect_type::confuse))
    return collect_hittable_in_shape(shape, centre.direction, *grid, centre.cell, filter);
  // Only a confused unit outside the party gets here: its shape is widened by a fixed extra reach.
  // The union must stay referenced until the search below has read it.
  const field::bound_shape_t* grown = field::bound_union(shape, field::find_bound(kConfusedReach));
  unit_vector_t found =
      collect_hittable_in_shape(grown, centre.direction, *grid, centre.cell, filter);
  field::release_bound_reference();  // the union's
  return found;
}

unit_vector_t every_hittable_unit(const unit_t& attacker, const target_filter_t& filter) {
  unit_vector_t found;
  if (attacker.list == nullptr) return found;
  for (const std::shared_ptr<unit_t>& unit : attacker.list->units())
    if (is_hit_candidate(*unit, filter)) found.push_back(unit);
  return found;
}

// The units on the cells the action strikes at random this time.
unit_vector_t units_on_scattered_cells(unit_t& attacker, const unit_t::action_event_t& event,
                                       const target_filter_t& filter) {
  const auto field = attacker.get_field();
  if (!field) return {};
  if (!attacker.skill.scatter_cells)
    attacker.skill.scatter_cells = std::make_unique<unit_t::scatter_cells_t>();
  // The key is read before the counter moves on, so an event that asks for new cells still strikes
  // with the current key and the next event gets the new one.
  const int32_t key = attacker.skill.scatter_cells->counter;
  if ((event.flags & kEventScatterNext) != 0) ++attacker.skill.scatter_cells->counter;
  // The cell the strike must include is that of the unit the attacker is after, when it is on
  // this field.
  std::optional<point_t> required;
  const auto first = attacker.get_target();
  if ((event.flags & kEventScatterOnFirst) != 0 && first && first->get_field() == field)
    required = first->cell;
  const std::vector<point_t>& cells = random_area_cells(attacker, key, *field, required);
  unit_vector_t found = every_hittable_unit(attacker, filter);
  // Only the unit's own cell is compared, not its footprint, so a large unit that merely reaches
  // onto a struck cell is dropped.
  std::erase_if(found, [&](const std::shared_ptr<unit_t>& unit) {
    return std::find(cells.begin(), cells.end(), unit->cell) == cells.end();
  });
  return found;
}

unit_vector_t collect_hit_targets(unit_t& attacker, const unit_t::action_event_t& event,
                                  const centre_t& centre) {
  const uint32_t flags = event.action->flags;
  // The event flag inverts the action flag. An action that hits others turns to its user for such
  // an event, and one that hits its user turns to others; with both or neither set, the hit goes
  // to others.
  const bool self = ((flags & kActionHitsSelf) != 0) != ((event.flags & kEventNoDamage) != 0);
  unit_vector_t targets;
  if (self) {
    if (can_be_hit(attacker))
      targets.push_back(std::static_pointer_cast<unit_t>(attacker.shared_from_this()));
    return targets;
  }
  target_filter_t filter;
  filter.side = attacker.team;
  // The filter takes a team number, flipped here: team 1 searches as 2, and a unit of another team
  // searches as 1.
  if ((flags & kActionHitsOwnSide) != 0) filter.side = attacker.team == 1 ? 2 : 1;
  filter.special_races = (flags & kActionSpecialUnits) != 0;
  filter.action = event.action;
  if (event.action->area_bound == kEveryUnitArea)
    targets = every_hittable_unit(attacker, filter);
  else if (event.action->area_bound == kScatteredArea)
    targets = units_on_scattered_cells(attacker, event, filter);
  else
    targets = units_in_area(attacker, event, centre, filter);
  // Sorting by address brings duplicates together for unique, so a unit found through several
  // cells is hit once. The resulting order has no meaning in the battle.
  std::sort(targets.begin(), targets.end());
  targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
  return targets;
}

// Serials of units already announced, kept from event to event, so the text comes up once for each
// unit and not on each hit.
std::set<int32_t>& announced_units() {
  static std::set<int32_t> serials;
  return serials;
}

// The action's text for a race it cannot hit, posted twice; a text that does not take the race's
// name is posted as it stands.
void announce_race(system_t* battle, const raceinf_t& race) {
  if (battle == nullptr) return;
  // The name is a fixed-size array that may be full with no terminator, so its length is bounded
  // by the array.
  const std::string_view name(race.name, strnlen(race.name, sizeof race.name));
  text_value_t text = format_btl_text(kAnnounceText, {name});
  if (!text.found) text = get_btl_text(kAnnounceText);
  post_text_notice(*battle, text.text);
  post_text_notice(*battle, text.text);
}

void drop_announced_targets(unit_t& attacker, const unit_t::action_event_t& event,
                            unit_vector_t& targets) {
  if ((event.action->flags & kActionAnnounces) == 0) return;
  std::vector<const raceinf_t*> races;
  std::erase_if(targets, [&](const std::shared_ptr<unit_t>& unit) {
    const enemyinf_t* row = unit->enemy_row();
    if (row == nullptr || (row->flags & kEnemyAnnounced) == 0) return false;
    // The serial is noted before the race is checked, and the unit leaves the targets whether or
    // not its text is posted this time.
    if (announced_units().insert(unit->serial).second && unit->race != nullptr)
      races.push_back(unit->race);
    return true;
  });
  for (const raceinf_t* race : races) announce_race(attacker.system, *race);
}

void turn_to_single_target(unit_t& attacker, const unit_t::action_event_t& event,
                           const unit_vector_t& targets) {
  // Looks at the number of targets before sampling. It changes the aim of the skill, not the
  // facing of the unit, and the centre of the current event was already copied, so only later
  // events at the aim see it.
  if ((event.flags & kEventTurns) == 0 || targets.size() != 1) return;
  const point_t cell = targets.front()->cell;
  attacker.skill.cell = cell;
  const float a = std::atan2(static_cast<float>(cell.y - event.origin_cell.y),
                             static_cast<float>(cell.x - event.origin_cell.x));
  // Counts eighths of a turn from +y towards +x: a target straight along +x has a = 0 and gives 2,
  // one along +y gives 0, one along -y gives 4. A target on the origin cell also gives 2, as
  // atan2(0, 0) is 0.
  attacker.skill.direction =
      round_direction((std::numbers::pi_v<float> / 2 - a) / (std::numbers::pi_v<float> / 4));
}

void hit_resolution_fill_gauge(unit_t& attacker, int32_t hit_count) {
  if (!attacker.player) return;
  const float energy = attacker.status_value(item_effect_type::energy, 100.0f);
  const float flat = attacker.bonus_flat(item_effect_type::energy, 0.0f);
  // With energy 100, no flat bonus and a gauge rate of 1 this is 2 * 0.5 * 20 / 90, about 0.22.
  // Four hits share it, about 0.056 each. The gain is paid per target, so an action striking three
  // units brings it three times.
  float gain =
      ((energy / 100.0f - 1.0f) + flat + 2.0f) * attacker.player->gauge_rate * 0.5f * 20.0f / 90.0f;
  if (hit_count > 1) gain /= static_cast<float>(hit_count);
  attacker.set_float_gauge(attacker.fgauge + gain);
}

// What the avails of the event's target set do to one target.
void apply_target_avails(unit_t& attacker, unit_t::action_event_t& event, unit_t& target,
                         hit_facts_t& facts) {
  hit_record_t& record = hit_record_for(event, target, attacker, facts.can_knock, false);
  hit_record_t* drain =
      event.has_drain ? &hit_record_for(event, target, attacker, facts.can_knock, true) : nullptr;
  const std::vector<const availinf_t*> avails = expand_avails(event.target_avails);
  if ((event.flags & kEventNoDamage) == 0) {
    // A quiet event passes 0, a lone avail 2, and any other count, zero included, 1.
    const int32_t display = (event.flags & kEventQuiet) != 0 ? 0 : avails.size() == 1 ? 2 : 1;
    apply_avails(target, avails, &record, facts.blocked, display, 1);
  }
  // Read between the conditions and the damage, so the guard count below starts from the hit
  // points left by the conditions.
  const float hp_after_avails = target.hp;
  const bool multi_hit = (event.action->flags & kHitResolutionActionMultiHit) != 0;
  avail_target_t hit{attacker,
                     target,
                     &record,
                     drain,
                     event.flags,
                     facts.blocked,
                     multi_hit ? std::max(event.hit_count, 1) : 1};
  apply_hit_avails(hit, avails);
  facts.critical = hit.critical;
  facts.knock = hit.knock;
  // Set but not cleared here: one target is enough to mark the whole event.
  if (hit.bomb_hit) event.bomb_hit = true;
  if (!target.is_alive()) {
    if (target.system != nullptr) target.system->notify_unit(target, 0);
  } else if (hit.damaged && !target.is_party && attacker.is_party) {
    // In a multi-hit action only the last hit may set the flag: hit 3 of 4 does not, hit 4 does.
    if ((!multi_hit || event.hit_index >= event.hit_count) && attacker.is_focused())
      attacker.system->feat_flags |= kLastHitFeat;
    split_damaged_enemy(attacker, target);
  }
  if (count_guard_hit(target, hp_after_avails)) facts.broken = true;
  if ((event.action->flags & kActionFillsGauge) != 0)
    hit_resolution_fill_gauge(attacker, hit.hit_count);
  // The voice moves to the facts for the reaction to use. Left in the record, it would also be
  // played when the record closes.
  facts.voice = {record.voice_category, record.voice_volume, record.voice_pan};
  record.voice_category = 0;
  record.voice_volume = 1.0f;
  record.voice_pan = 0.0f;
}

}  // namespace

action2_hit_t hit_row_of(const unit_t::action_event_t& event) {
  return (event.row != nullptr ? *event.row : default_hit_row()).hit();
}

size_t sampled_target_count(size_t targets, float rate) {
  // The negation also sends a NaN rate to zero targets.
  if (!(rate > 0.0f)) return 0;
  if (rate >= 1.0f || targets <= 1) return targets;
  // For 5 targets at 0.5 this is floor(3.0) = 3. For 3 targets, 0.1 gives 0, raised to 1, and 0.95
  // gives 3, lowered to 2. The clamp needs at least two targets, which the return above ensures.
  const auto m = static_cast<size_t>(std::floor(static_cast<float>(targets) * rate + 0.5f));
  return std::clamp<size_t>(m, 1, targets - 1);
}

void run_order(unit_t& attacker, unit_t::action_event_t& event) {
  if (event.action == nullptr || !attacker.get_field()) return;
  // Shares ownership of the attacker until the end, so it outlives avails or reactions that drop
  // other references to it.
  const std::shared_ptr<void> keep = attacker.weak_from_this().lock();
  // Comes before the row type test, so an event whose row is not a hit still gives the attacker
  // its own avails.
  apply_self_avails(attacker, event);
  const action2_hit_t row = hit_row_of(event);
  if (row.type != action2inf_t::kCountedHit && row.type != action2inf_t::kClosingHit) return;
  const bool area_mode = (event.action->flags & kActionAreaMode) != 0;
  const centre_t centre = hit_centre(attacker, event);
  attacker.skill.hit_landed = true;

  unit_vector_t targets = collect_hit_targets(attacker, event, centre);
  drop_announced_targets(attacker, event, targets);
  size_t sampled = targets.size();
  if ((event.flags & kEventSampled) != 0) {
    sampled = sampled_target_count(targets.size(), row.sample_rate);
    // Shuffled only when some but not all stay, since the first `sampled` entries are the ones
    // kept.
    if (sampled > 0 && sampled < targets.size())
      random_shuffle_shared(targets.begin(), targets.end());
  }
  turn_to_single_target(attacker, event, targets);
  const field::bound_shape_t* hit_shape = field::find_bound(area_mode ? row.bound : 0);

  for (size_t i = 0; i < targets.size(); ++i) {
    unit_t& target = *targets[i];
    hit_facts_t facts;
    if (area_mode) {
      // A target that fails this stays in the loop: its avails still apply, and the miss reaches
      // react_to_hit through the facts. Outside area mode `hit` stays true and the sample has no
      // effect.
      facts.hit = i < sampled && (hit_shape->empty ||
                                  bounds_overlap(target.cell, target.footprint(), target.facing,
                                                 centre.cell, hit_shape, centre.direction));
    }
    facts.alive = target.is_alive();
    // Strictly below: 19 of 100 hit points is a pinch, 20 of 100 is not.
    facts.pinch = target.hp / target.max_hp < kHitResolutionPinch;
    facts.blocked = target.is_invulnerable();
    facts.can_knock = area_mode && !facts.blocked;
    if (event.target_avails != 0 && facts.alive)
      apply_target_avails(attacker, event, target, facts);
    react_to_hit(attacker, target, event, row, facts);
    // Dying starts after the reaction, which therefore still runs for a target this hit killed.
    if (!target.is_alive()) start_dying(target);
  }
}

}  // namespace orvane::battle
