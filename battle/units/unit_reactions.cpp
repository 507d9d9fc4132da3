/*
 * Runs a reaction as a small state machine kept in the unit: start motion, wait for the time to
 * run out, end motion, idle. start_reaction checks can_react, clears the way and plays the start
 * motion; advance_reaction, called each step, moves it on. The completion runs once, when the end
 * motion starts or at once when the skin has no start motion. A pending stagger and the win pose
 * are separate state, though the win pose blocks later reactions.
 */
#include "battle/units/unit_reactions.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <utility>

#include "battle/unit.h"
#include "battle/units/skin/motion_names.h"
#include "battle/units/skin/skin.h"
#include "battle/units/unit_motion.h"
#include "gamedata/item_effect_type.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kNeverReacts = 0x1;                 // of the enemy row's flags
constexpr uint32_t kUninterruptible = 0x1000;          // of the running action's flags
constexpr uint32_t kUnitReactionsSkillLock = 0x40000;  // likewise
constexpr double kEndMotionLead = 0.25;  // the end motion starts this much before the time
constexpr double kKnockedHold = 0.1;     // a knocked unit's reaction waits for the landing
constexpr int32_t kWinMotion = 2;

struct reaction_motions_t {
  int32_t start;
  int32_t fallback;
  int32_t end;
};
constexpr std::array<reaction_motions_t, 2> kReactionMotions{{
    {6, 4, 7},  // "DAMAGE_BEGIN", "DAMAGE", "DAMAGE_END"
    {8, 5, 9},  // "RESURRECT_BEGIN", "RESURRECT", "RESURRECT_END"
}};

const reaction_motions_t& motions_of(int32_t kind) {
  // Any kind other than a resurrection uses the damage motions.
  return kReactionMotions[kind == kResurrectionReaction ? 1 : 0];
}

bool unshaken(const unit_t& unit) {
  const enemyinf_t* row = unit.enemy_row();
  return unit.is_boss || unit.is_variant2 || (row != nullptr && (row->flags & kNeverReacts) != 0) ||
         unit.status_active(item_effect_type::armor) ||
         unit.bonuses[item_effect_type::armor].present;
}

bool skill_allows(const unit_t& unit, bool ignore_skill_lock) {
  if (unit.skill.action == nullptr) return true;
  const uint32_t flags = unit.skill.action->flags;
  // This flag refuses even when the skill lock is ignored.
  if ((flags & kUninterruptible) != 0) return false;
  return ignore_skill_lock || (flags & kUnitReactionsSkillLock) == 0;
}

void set_motion_speed(unit_t& unit, float speed) {
  unit.body.rate_base = speed;
  unit.body.motion_rate = speed * unit.body.rate_scale;
}

// The completion is taken out of the unit before it runs: it may start another reaction.
void complete(unit_t& unit) {
  std::function<void()> done = std::exchange(unit.reaction_done, nullptr);
  if (done) done();
}

bool unit_reactions_skin_playing(const unit_t& unit) {
  return unit.body.skin && unit.body.skin->playing;
}

}  // namespace

bool can_react(const unit_t& unit, bool force, bool over_resurrection, bool ignore_skill_lock) {
  if (unit.victory_pose || unit.death_motion_started) return false;
  // A running damage reaction passes here; start_reaction decides whether it may be replaced.
  if (unit.acting && unit.action_kind != kDamageReaction && !over_resurrection) return false;
  if (!force && unshaken(unit)) return false;
  return skill_allows(unit, ignore_skill_lock);
}

bool start_reaction(unit_t& unit, int32_t kind, int32_t level, float speed, double duration,
                    std::function<void()> done) {
  // The skill lock is respected at every level, so even level 2 cannot break a locked skill.
  if (!can_react(unit, level >= 1, level >= 2, false)) return false;
  if (unit.acting) {
    if (kind == kResurrectionReaction && unit.action_kind != kResurrectionReaction)
      unit.cancel_action(true);
    // Tested again because the cancel above may have ended the reaction. A damage reaction never
    // replaces a running one, and a resurrection does not restart itself.
    if (unit.acting) return false;
  }
  unit.cancel_action(true);
  unit.action_kind = kind;
  unit.reaction_speed = speed;
  unit.acting = true;
  unit.reaction_elapsed = 0.0;
  unit.reaction_done = std::move(done);
  const reaction_motions_t& motions = motions_of(kind);
  unit.reaction_motion_found = play_motion(unit, motions.start, false);
  if (unit.reaction_motion_found) {
    set_motion_speed(unit, speed);
    unit.reaction_motion_played = true;
    // A duration of 1.0 leaves 0.75 before the end motion. Durations up to 0.25 are raised to the
    // smallest positive double, so the time is still above 0 until a step takes from it.
    unit.reaction_time_left = std::max(duration - kEndMotionLead, DBL_TRUE_MIN);
    return true;
  }
  unit.reaction_motion_played = false;
  unit.reaction_time_left = std::max(duration, DBL_TRUE_MIN);
  play_motion(unit, motions.fallback, true);
  // The unit stays in the reaction after this: advance_reaction returns it to idle once the full
  // duration has passed.
  complete(unit);
  return true;
}

bool start_resurrection_motion(unit_t& unit, std::function<void()> done) {
  // With duration 0 the end motion follows as soon as the start motion has stopped, unless the
  // unit is knocked.
  return start_reaction(unit, kResurrectionReaction, 2, 1.0f, 0.0, std::move(done));
}

bool request_stagger(unit_t& unit, double seconds) {
  if (!(seconds > 0.0)) return false;
  // With 0.5 pending, a request for 0.3 keeps 0.5. When none is pending the old time is a leftover
  // and is ignored.
  unit.stagger_time = unit.stagger_pending ? std::max(unit.stagger_time, seconds) : seconds;
  unit.stagger_pending = true;
  return true;
}

bool play_win_motion(unit_t& unit) {
  if (!unit.is_alive() || unit.skill.action != nullptr || unit.acting) return false;
  skin_t* skin = unit.body.skin.get();
  if (skin == nullptr) return false;
  const bool started = skin->play_animation(motion_name(kWinMotion), false);
  skin->motion_id = kWinMotion;
  if (!started) return false;
  skin->select_part_variant(0, 0);
  // Set only once the animation has started; from then on can_react refuses, even when forced.
  unit.victory_pose = true;
  return true;
}

void advance_stagger(unit_t& unit, double dt) {
  if (!unit.stagger_pending) return;
  unit.stagger_time -= dt;
  if (unit.stagger_time <= 0.0) unit.stagger_pending = false;
}

void advance_reaction(unit_t& unit, double dt) {
  if (!unit.acting) return;
  unit.reaction_time_left -= dt;
  unit.reaction_elapsed += dt;
  // Topped up on every step while knocked, so the time cannot run out before the unit is released.
  if (unit.knocked) unit.reaction_time_left = std::max(unit.reaction_time_left, kKnockedHold);
  if (!unit.reaction_motion_found) {
    if (unit.reaction_time_left > 0.0) return;
    if (unit.is_alive()) play_motion(unit, unit.body.idle_motion, true);
    unit.acting = false;
    return;
  }
  // Time counts down while the motion plays, but a motion longer than the duration is still played
  // out.
  if (unit_reactions_skin_playing(unit)) return;
  // The end motion has been started and has now stopped, so the reaction is over.
  if (!unit.reaction_motion_played) {
    play_motion(unit, unit.body.idle_motion, true);
    unit.acting = false;
    return;
  }
  if (unit.reaction_time_left > 0.0) return;
  unit.reaction_motion_played = false;
  // If the skin lacks the end motion this becomes false, and the next step ends the reaction
  // through the branch for missing motions.
  unit.reaction_motion_found = play_motion(unit, motions_of(unit.action_kind).end, false);
  set_motion_speed(unit, unit.reaction_speed);
  // Runs as the end motion begins, while the unit still counts as reacting.
  complete(unit);
}

}  // namespace orvane::battle
