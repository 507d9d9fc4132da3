// Summons and splitting.
#include "battle/units/summons.h"

#include <cmath>
#include <exception>
#include <numbers>
#include <optional>

#include "battle/ai/unit_queries.h"
#include "battle/facing.h"
#include "battle/field/cell_centre.h"
#include "battle/mode/battle_field.h"
#include "battle/mode/battle_system.h"
#include "battle/units/unit_movements.h"
#include "core/random.h"
#include "core/utilities.h"
#include "services/skill_effects.h"

namespace orvane::battle {

namespace {
constexpr uint32_t kSplitFlag = 1u << 4;
constexpr uint32_t kCloneFlag = 1u << 5;
constexpr uint32_t kSplitAgainFlag = 1u << 8;
constexpr uint32_t kOtherSideFlag = 1u << 9;
// This bit and the next are set on a race id above its low 24 bits, so the battle receives the
// race number together with a mark of how the unit came about.
constexpr uint32_t kCloneBit = 1u << 28;
constexpr uint32_t kSplitBit = 1u << 29;
// Masking with this drops the two marks above, so splitting a unit that was itself split starts
// again from the bare race number.
constexpr uint32_t kRaceBits = 0xFFFFFF;
constexpr int32_t kPopulation = 50;  // units of a field before its living enemies are counted
constexpr int32_t kCloneLimit = 200;
constexpr int32_t kSplitMarkLimit = 10;
constexpr int32_t kSummonsFreeState = 2;
constexpr int32_t kTakenState = 1;
constexpr int32_t kTries = 10;
constexpr float kSummonWait = 0.75f;
constexpr float kComboPower = 3.0f;

// Parameters count from 1, so p1 is values[0]; n must be at least 1, as it is not checked here.
double summons_p(const availinf_t& avail, int n) { return avail.values[n - 1]; }

// The value rounded half to even as an int when it is finite and within [lo, hi]; none otherwise.
std::optional<int64_t> rounded_within(double value, double lo, double hi) {
  // NaN would pass both range comparisons below and reach the cast, so it has to be turned away
  // first.
  if (!std::isfinite(value)) return std::nullopt;
  const double r = RoundHalfEven(value);
  // The range is tested after rounding: with lo 0, -0.5 rounds to zero and is accepted, while -0.6
  // rounds to -1 and is refused.
  if (r < lo || r > hi) return std::nullopt;
  return static_cast<int64_t>(r);
}

// Null when the field is gone or is of another kind. The pointer does not keep the field alive, so
// something else must own it while it is used.
battle::field_t* battle_field_of(const unit_t& unit) {
  const auto field = unit.field.lock();
  return dynamic_cast<battle::field_t*>(field.get());
}

// A field holding 50 units or more still takes new ones while fewer than 50 of them are living
// ordinary enemies.
bool field_has_room(battle::field_t& field) {
  // With 49 units this passes without a count; with 60 units, 49 living ordinary enemies still
  // leave room and 50 do not.
  if (static_cast<int64_t>(field.units.units().size()) < kPopulation) return true;
  return count_ordinary_units(field.units) < kPopulation;
}

// The enemy the battle places, none when it made none (a missing row is skipped silently).
std::shared_ptr<unit_t> add_unit(system_t& system, uint32_t race, int32_t level, int32_t field,
                                 const stageinf_t::wait_t& options, point_t cell, int32_t facing,
                                 int32_t side) {
  std::shared_ptr<unit_t> made;
  try {
    system.add_enemy(styled_race_id{race}, level, false, field, options, {cell, false}, facing,
                     &made, side);
  } catch (const std::exception&) {
    // Callers take null as nothing placed and leave their counters as they were.
    return nullptr;
  }
  return made;
}

// A cell around the summoner its footprint enters: ten tries on free cells, then ten on cells of
// its own side, then its own cell unless that is closed.
std::optional<point_t> summon_cell(const unit_t& summoner, const field::enter_t& grid) {
  for (const int32_t least : {kSummonsFreeState, kTakenState}) {
    for (int32_t i = 0; i < kTries; ++i) {
      // The remainder 0 to 8 less 4 gives an offset of -4 to 4, so a draw of 17 leaves 8 and
      // becomes +4. y is drawn before x; swapping the two would change the cells a given random
      // sequence yields.
      const int32_t y = summoner.cell.y + static_cast<int32_t>(NextRandom() % 9) - 4;
      const int32_t x = summoner.cell.x + static_cast<int32_t>(NextRandom() % 9) - 4;
      const point_t cell{x, y};
      // Hitting the summoner's own cell still uses up a try.
      if (cell == summoner.cell) continue;
      if (grid.shape_state(summoner.footprint(), cell, &summoner, 0) >= least) return cell;
    }
  }
  if (grid.shape_state(summoner.footprint(), summoner.cell, &summoner, 0) != 0)
    return summoner.cell;
  return std::nullopt;
}

int32_t facing_towards(point_t from, point_t to) {
  // atan2 measures from the x axis; taking it from a quarter turn and dividing by an eighth makes
  // +y direction 0 and +x direction 2. A cell toward -x gives -2 before round_direction.
  const float angle =
      std::atan2(static_cast<float>(to.y - from.y), static_cast<float>(to.x - from.x));
  return round_direction((std::numbers::pi_v<float> / 2 - angle) / (std::numbers::pi_v<float> / 4));
}

void throw_new_unit(unit_t& unit) {
  // The flight is not forced, so the new unit's armour or rank may stop it. A draw of 0.5 throws
  // it at angle 0, and a draw of 0 at minus a quarter turn.
  knock_back(unit, false, RandomFloat() * std::numbers::pi_v<float> - std::numbers::pi_v<float> / 2,
             4.0f, 5.0f, 1.0);
}

}  // namespace

// Whatever rules out the whole summon is checked before the loop. Inside it, a reached limit or a
// full field ends the summon, while a missing cell, an unusable race or a failed placement costs
// just that attempt, so fewer units than drawn may appear.
void summon_from_avail(unit_t& attacker, unit_t&, const availinf_t& avail) {
  system_t* system = attacker.system;
  const double offset = summons_p(avail, 1);
  if (system == nullptr || !std::isfinite(offset)) return;
  int64_t level = attacker.level;
  // Only an exact 0 keeps the summoner's level. With a base of 40, p1 = 3 gives 43, p1 = 0.4
  // rounds to 0 and gives 40, and p1 = -50 gives -10, which the clamp raises to 1.
  if (offset != 0) {
    const auto whole = rounded_within(offset, -1e9, 1e9);
    if (!whole) return;
    level = *whole + system->summon_base_level;
  }
  level = std::clamp<int64_t>(level, 1, INT32_MAX);
  const double r = RandomFloat();
  const double low = summons_p(avail, 2), high = summons_p(avail, 3);
  // For 2 to 4, r = 0.25 gives 2.5 and rounds to 2, while r = 0.75 gives 3.5 and rounds to 4.
  const double wanted = low == high ? low : low + r * (high - low);
  // Without the limit switch the count is bounded by the field's population all the same.
  if (!std::isfinite(wanted)) return;
  // Clamping before the cast keeps huge values representable; a negative result simply leaves the
  // loop without a pass.
  const int64_t count = static_cast<int64_t>(RoundHalfEven(std::clamp(wanted, -1.0, 50.0)));
  const auto field = attacker.field.lock();
  battle::field_t* units_field = battle_field_of(attacker);
  const auto grid = attacker.grid.lock();
  if (!field || units_field == nullptr || !grid) return;
  const enemyinf_t* row = attacker.enemy_row();
  // A limit of 0 counts as no limit, even with the switch on.
  const bool limited = row != nullptr && row->summon_limit_on() && row->summon_limit() != 0;
  stageinf_t::wait_t options;
  options.kind = 1;
  options.time = kSummonWait;
  for (int64_t i = 0; i < count; ++i) {
    if (limited && !(attacker.skill.summon_count < row->summon_limit())) return;
    if (!field_has_room(*units_field)) return;
    const std::optional<point_t> cell = summon_cell(attacker, *grid);
    if (!cell) continue;
    // The race is drawn anew among p4, p5 and p6 for each unit, so one summon can mix races.
    const auto race =
        rounded_within(summons_p(avail, 4 + static_cast<int>(NextRandom() % 3)), 0, 0xFFFFFFFF);
    if (!race) continue;
    const int32_t side = row != nullptr && (row->flags & kOtherSideFlag) != 0 ? -1 : 1;
    const std::shared_ptr<unit_t> made =
        add_unit(*system, static_cast<uint32_t>(*race) & kRaceBits, static_cast<int32_t>(level),
                 field->number(), options, *cell, facing_towards(attacker.cell, *cell), side);
    if (!made) continue;
    // While ratio_a stays at 0.5, the summoned unit is below the 0.999 that split_damaged_enemy
    // asks of a row with the plain split flag.
    made->ratio_a = made->ratio_b = 0.5f;
    SkillEffectsServices().CreateCombo(field::cell_centre(*field->grid(), *cell, 0.0f),
                                       kComboPower);
    ++attacker.skill.summon_count;
  }
}

void split_damaged_enemy(unit_t& attacker, unit_t& target) {
  const enemyinf_t* row = target.enemy_row();
  system_t* system = target.system;
  if (row == nullptr || system == nullptr) return;
  // The clone flag wins over both split flags when a row sets more than one.
  const bool clone = (row->flags & kCloneFlag) != 0;
  if (clone) {
    if (target.step_count >= kCloneLimit) return;
  } else if ((row->flags & (kSplitFlag | kSplitAgainFlag)) != 0) {
    // A split halves ratio_a, so the plain flag splits a full unit once. The split-again flag
    // ignores the ratio and goes on to a half, a quarter and so on, until step_mark stops it;
    // bosses and variant2 units are exempt from that mark.
    const bool whole = target.ratio_a >= 0.999f || (row->flags & kSplitAgainFlag) != 0;
    const bool may = target.is_boss || target.is_variant2 || target.step_mark < kSplitMarkLimit;
    if (!whole || !may) return;
  } else {
    return;
  }
  battle::field_t* units_field = battle_field_of(attacker);
  if (units_field == nullptr || !field_has_room(*units_field)) return;
  const auto field = target.field.lock();
  if (!field) return;
  const uint32_t race = static_cast<uint32_t>(target.race_id()) & kRaceBits;
  if (clone) {
    const std::shared_ptr<unit_t> made =
        add_unit(*system, race | kCloneBit, system->summon_base_level, field->number(), {},
                 target.cell, target.facing, 0);
    if (!made) return;
    made->ratio_a = made->ratio_b = 0.0f;
    made->set_hp(1.0f);
    made->hp_dirty = true;
    ++target.step_count;
    throw_new_unit(*made);
    return;
  }
  const std::shared_ptr<unit_t> made = add_unit(*system, race | kSplitBit, target.level,
                                                field->number(), {}, target.cell, target.facing, 0);
  if (!made) return;
  // Both shares are worked out before anything is written, because the loop below overwrites the
  // target's ratio. An hp of 300 becomes 150 each; an hp of 1 would give 0.5 and is raised to 1
  // for both.
  const float ratio = target.ratio_a * 0.5f;
  const float hp = std::max(1.0f, target.hp * 0.5f);
  for (unit_t* unit : {made.get(), &target}) unit->ratio_a = unit->ratio_b = ratio;
  made->set_hp(hp);
  target.set_hp(hp);
  // Both halves carry the raised mark, so it counts generations along a line, not splits of one
  // unit: from 9, both get 10 and an ordinary enemy splits no further.
  const int32_t mark = target.step_mark + 1;
  made->step_mark = target.step_mark = mark;
  throw_new_unit(*made);
}

}  // namespace orvane::battle
