/*
 * Plays out what a hit looks and sounds like on its target. react_to_hit decides whether the
 * target is thrown, then sets the length of its reaction, chooses a voice and shows the effect,
 * camera shake and sound. The caller's hit_facts_t carries the hit's outcome in and the chosen
 * voice along, and the attacker's skill keeps knock distances by target serial for later hits.
 * Distances on the ground are in cells for knocks and in world units for effects.
 */
#include "battle/units/hit_reactions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/field/cell_centre.h"
#include "battle/field/field.h"
#include "battle/mode/battle_system.h"
#include "battle/units/hit_config.h"
#include "battle/units/post_actions.h"
#include "battle/units/skin/skin.h"
#include "battle/units/unit_movements.h"
#include "battle/units/unit_reactions.h"
#include "battle/units/unit_voices.h"
#include "battle/units/voice_samples.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "gamedata/item_effect_type.h"

namespace orvane::battle {

namespace {
constexpr uint32_t kActionKnockFromConfig = 1u << 2, kActionCancelledByHits = 1u << 18,
                   kActionEffectOnKnockOnly = 1u << 21, kActionQueuesSound = 1u << 22,
                   kActionStrong = 1u << 25, kActionCriticalVoice = 1u << 27,
                   kActionKeepsDeadStill = 1u << 28, kActionMultiHit = 1u << 29;
constexpr uint32_t kEventAlwaysKnocks = 1u << 16, kEventNoEffect = 1u << 17,
                   kEventSweeps = 1u << 22, kEventDeadStayStill = 1u << 23, kEventShakes = 1u << 25;
constexpr float kDefaultReactionRate = 0.5f;
constexpr float kPinch = 0.2f;
constexpr int32_t kHitReactionsHurtVoice = 4, kCriticalVoice = 5, kPinchVoice = 6;
constexpr int32_t kFirstEffectCode = 65537, kLastEffectCode = 65537 + 78;

float random_float() { return RandomFloat(); }

// The knock distance: the damage's, the one kept for the target, the configuration's for an
// action that asks for it, else 3 to 5 cells.
float knock_distance(unit_t& attacker, const unit_t& target, float knock) {
  // Each source is tried only while the distance is still not a number, so the order of these
  // steps is their priority.
  if (std::isnan(knock)) {
    const auto kept = attacker.skill.knock_distances.find(target.serial);
    if (kept != attacker.skill.knock_distances.end()) knock = kept->second;
  }
  if (std::isnan(knock) && attacker.skill.action != nullptr &&
      (attacker.skill.action->flags & kActionKnockFromConfig) != 0) {
    // With a random range of 2 and a base of 3, a draw of 0.5 gives 4 cells.
    knock = random_float() * hit_config().knock_random + hit_config().knock_base;
  }
  if (std::isnan(knock)) knock = random_float() * 2.0f + 3.0f;
  return knock;
}

float knock_angle(const unit_t& attacker, const unit_t& target) {
  // Widened to 64 bits before subtracting, so cells far apart can't overflow. The angle runs from
  // the action's cell, not from the attacker's own.
  const auto dx = static_cast<float>(int64_t{target.cell.x} - attacker.skill.cell.x);
  const auto dy = static_cast<float>(int64_t{target.cell.y} - attacker.skill.cell.y);
  // A target on the action's cell itself has no direction away from it, so the attacker's facing
  // is used: facing 0 is a quarter turn (+y), facing 2 is angle 0 (+x).
  const float angle = dx == 0.0f && dy == 0.0f
                          ? std::numbers::pi_v<float> / 2 -
                                static_cast<float>(attacker.facing) * std::numbers::pi_v<float> / 4
                          : std::atan2(dy, dx);
  // Scattered by up to 15 degrees to either side.
  return angle + (random_float() * 30.0f - 15.0f) * std::numbers::pi_v<float> / 180.0f;
}

// Turned off the attacker's facing toward the side the target leaves on: 68 to 180 degrees.
float swept_angle(float angle, int32_t facing) {
  const float f =
      std::numbers::pi_v<float> / 2 - static_cast<float>(facing) * std::numbers::pi_v<float> / 4;
  float a = wrap_mod(angle, 2 * std::numbers::pi_v<float>);
  const float b = wrap_mod(f, 2 * std::numbers::pi_v<float>);
  if (a < b) a += 2 * std::numbers::pi_v<float>;
  // The signed turn from the facing to the target's angle, brought into the half turn on either
  // side.
  const float diff = wrap_mod(a - b + std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float>) -
                     std::numbers::pi_v<float>;
  const float share = std::fabs(diff) / std::numbers::pi_v<float>;
  // Grows with the square of the share: straight ahead gives 1.187 radians (68 degrees), a quarter
  // turn 0.25 * 1.955 + 1.187 = 1.676 (96 degrees), a half turn 180 degrees.
  const float k = share * share * 1.9547688961029053f + 1.186823844909668f;
  // The turn keeps the side of the difference; a target exactly ahead goes to the positive side.
  return f + std::copysign(k, diff);
}

// Throws the target back; the reaction rate with its random share.
float knock_target(unit_t& attacker, unit_t& target, const unit_t::action_event_t& event,
                   const hit_facts_t& facts, float rate) {
  float distance = knock_distance(attacker, target, facts.knock);
  float angle = knock_angle(attacker, target);
  const float height = random_float() * 2.0f + 2.0f;
  // Lengthened by up to a fifth. The caller uses the returned rate for the reaction time as well.
  rate *= 1.0f + random_float() * 0.2f;
  distance += attacker.bonus_flat(item_effect_type::knockback, 0.0f);
  if ((event.flags & kEventSweeps) != 0) angle = swept_angle(angle, attacker.facing);
  // A broken guard or a fallen target makes the throw strong even if the action is not.
  const bool strong =
      (event.action->flags & kActionStrong) != 0 || facts.broken || !target.is_alive();
  if (target.skill.action != nullptr &&
      (target.skill.action->flags & kActionCancelledByHits) != 0 &&
      can_react(target, strong, false, true)) {
    // Cancelled before the throw, and only if the target is able to react to it.
    target.cancel_action(true);
  }
  // At least 1 cell far and 1 long in time, so the rate lengthens the throw only above 2: a rate
  // of 3 gives 1.5.
  knock_back(target, strong, angle, std::max(1.0f, distance * hit_config().knock_scale), height,
             std::max(1.0, static_cast<double>(rate) * 0.5));
  return rate;
}

double reaction_time(const unit_t& attacker, unit_t& target, const unit_t::action_event_t& event,
                     float rate, bool knocked) {
  double t = rate;
  // More time while the attacker still has combo steps asked for but not done.
  if (attacker.skill.combo_requests > attacker.skill.combo_done) t += 0.5;
  if ((event.action->flags & kActionMultiHit) != 0 && !target.is_alive()) {
    // Further hits of a multiple hit on a fallen target may only shorten its running reaction, and
    // they add no rest time.
    if (target.acting && target.reaction_time_left > t) target.reaction_time_left = t;
  } else if (event.rest_time > 0.0) {
    t += event.rest_time;
  }
  // The caller adds 0.1, which leaves 0.01: the fallen target's reaction ends almost at once.
  if (!knocked && !target.is_alive() && (event.flags & kEventDeadStayStill) != 0) t = -0.09;
  return t;
}

bool has_item_to_revive(const unit_t& unit) {
  // -1 means that nothing is available. Only the focused unit is asked.
  return unit.is_focused() && unit.system->player_control.first_available() != -1;
}

void choose_voice(const unit_t& target, const unit_t::action_event_t& event, hit_facts_t& facts) {
  // A unit that this hit brought down stays silent unless it has something to revive with.
  if (!facts.alive || !(target.is_alive() || has_item_to_revive(target))) return;
  const bool pinch_now = target.hp / target.max_hp < kPinch;
  // The low hit point voice is for the hit that crosses the line, such as from 30 to 15 of 100,
  // and it replaces a voice already chosen. Later hits below the line use the ordinary choice,
  // which fills only an empty one.
  if (!facts.pinch && pinch_now) {
    facts.voice = {kPinchVoice, 1.0f, 0.0f};
  } else if (facts.voice.category == 0) {
    const bool critical = facts.critical || (event.action->flags & kActionCriticalVoice) != 0;
    facts.voice = {critical ? kCriticalVoice : kHitReactionsHurtVoice, 1.0f, 0.0f};
  }
}

D3DXVECTOR3 hit_reactions_skin_point(const unit_t& unit) {
  return unit.body.skin ? unit.body.skin->position : D3DXVECTOR3{0, 0, 0};
}

void show_effect(unit_t& attacker, const unit_t& target, const unit_t::action_event_t& event,
                 const hit_facts_t& facts) {
  int32_t code = event.effect_code;
  // -1 means that the event has no effect of its own for critical hits.
  if (facts.critical && event.critical_effect_code != -1) code = event.critical_effect_code;
  D3DXVECTOR3 origin = hit_reactions_skin_point(attacker);
  const auto field = attacker.get_field();
  // A target beside the aimed cell is hit from that cell's centre, as by a blast, rather than from
  // the attacker.
  if (target.cell != event.aim_cell && field)
    origin = field::cell_centre(*field->grid(), event.aim_cell, 0.0f);
  spawn_hit_effect(hit_reactions_skin_point(target), origin - attacker.body.offsets.centre(),
                   attacker, code, target, 1.0f);
}

void shake(const unit_t& attacker, const unit_t::action_event_t& event) {
  if (attacker.system == nullptr) return;
  const hit_shake_t shake = hit_shake(event.hit_index, event.hit_count);
  attacker.system->shake_camera(shake.amplitude, 1.0f, 1.0f, 1.0f, shake.duration);
}

void sound(unit_t& attacker, const unit_t::action_event_t& event, const action2_hit_t& row) {
  const std::string_view own_sound = row.sound_text();
  // A counted hit uses its row's sound unless that starts with "*"; then, and for other row types,
  // the event's sound is used. An empty name plays nothing.
  const bool own = row.type == action2inf_t::kCountedHit && !own_sound.starts_with("*");
  const std::string name(own ? own_sound : std::string_view(event.sound));
  if (name.empty()) return;
  if ((event.action->flags & kActionQueuesSound) != 0) {
    // Delayed by 0, 0.1 or 0.2, so that sounds of hits landing together don't all start at once.
    queue_sound(attacker, name.c_str(), static_cast<double>(NextRandom() % 3) * 0.1, 1.0f);
  } else if (SeLevel > 0) {
    play_voice_sample(name.c_str(), kSoundKind, 1.0f, 0.0f);
  }
}

void present(unit_t& attacker, unit_t& target, unit_t::action_event_t& event,
             const action2_hit_t& row, const hit_facts_t& facts, bool knocked) {
  // The record of a thrown, fallen target is closed first, before the checks below can return.
  if (knocked && !target.is_alive()) close_hit_record_now(event, target, attacker);
  const bool effect_only_on_knock = (event.action->flags & kActionEffectOnKnockOnly) != 0;
  if (!facts.hit || (event.flags & kEventNoEffect) != 0 || (!knocked && effect_only_on_knock))
    return;
  show_effect(attacker, target, event, facts);
  if ((event.flags & kEventShakes) != 0) shake(attacker, event);
  sound(attacker, event, row);
}

}  // namespace

void react_to_hit(unit_t& attacker, unit_t& target, unit_t::action_event_t& event,
                  const action2_hit_t& row, hit_facts_t& facts) {
  if (facts.can_knock || facts.broken) {
    // Kept under the target's serial, so a later hit that brings no distance of its own throws as
    // far as this one.
    if (!std::isnan(facts.knock)) attacker.skill.knock_distances[target.serial] = facts.knock;
    float rate = std::isnan(row.reaction_rate) ? kDefaultReactionRate : row.reaction_rate;
    const bool alive_now = target.is_alive();
    const bool keeps_dead_still = (event.flags & kEventDeadStayStill) != 0 ||
                                  (event.action->flags & kActionKeepsDeadStill) != 0;
    // A real hit throws the target if its guard broke, if it has fallen and nothing keeps it
    // still, or if the event always knocks and has a row.
    const bool knocked =
        facts.hit && (facts.broken || (!alive_now && !keeps_dead_still) ||
                      (event.row != nullptr && (event.flags & kEventAlwaysKnocks) != 0));
    if (knocked) rate = knock_target(attacker, target, event, facts, rate);
    // Must follow the throw, which may have raised the rate.
    const double t = reaction_time(attacker, target, event, rate, knocked);
    const float motion_rate = attacker.body.motion_rate;
    if (knocked || facts.hit || target.acting) {
      const int32_t level = (event.action->flags & kActionStrong) != 0 ? 1 : 0;
      // Times are divided by the attacker's motion rate, so at rate 2 a t of 0.5 gives (0.5 + 0.1)
      // / 2 = 0.3. The rate must not be 0.
      start_reaction(target, kDamageReaction, level, 2.0f, (t + 0.1) / motion_rate, nullptr);
    } else {
      // A target that was neither hit nor already acting gets only a stagger request.
      request_stagger(target, (t + 0.25) / motion_rate);
    }
    choose_voice(target, event, facts);
    present(attacker, target, event, row, facts, knocked);
  }
  // Outside the block above, so a voice set by the caller is played even when the target can't be
  // knocked. Hits with an index above 1 are silent, which keeps a multiple hit from repeating it.
  if (facts.alive && facts.voice.category != 0 && event.hit_index <= 1)
    target.play_voice(facts.voice.category, facts.voice.volume, facts.voice.pan);
}

void spawn_hit_effect(const D3DXVECTOR3& at, const D3DXVECTOR3& origin, const unit_t& attacker,
                      int32_t code, const unit_t& target, float scale) {
  if (code < 1) return;
  const float dx = origin.x - at.x, dz = origin.z - at.z;
  float angle = std::atan2(dz, dx);
  const float distance = std::hypot(dx, dz);
  const auto size = [](const unit_t& unit) {
    return unit.info ? static_cast<float>(static_cast<uint32_t>(unit.info->bound)) : 0.0f;
  };
  const auto height = [](const unit_t& unit) { return unit.info ? unit.info->height : 0.0f; };
  // Set at the target's edge toward the origin, but not past the attacker's. With both bounds 1
  // and a distance of 5, the smaller of 4.25 and 0.25 is 0.25, then shifted by up to 0.3125 either
  // way, so it can fall just behind the target's centre.
  const float r =
      std::min(distance - (size(attacker) - 0.7f) * 2.5f, (size(target) - 0.9f) * 2.5f) +
      (random_float() - 0.5f) * 2.5f * 0.25f;
  // Up to 22.5 degrees to either side.
  angle += (random_float() - 0.5f) * std::numbers::pi_v<float> / 4;
  // Around half the mean of the two heights, give or take a quarter of the target's: a target of 3
  // and an attacker of 1 give 1, shifted by up to 0.75.
  const float y = (random_float() - 0.5f) * height(target) * 0.5f +
                  ((height(target) - height(attacker)) * 0.5f + height(attacker)) * 0.5f;
  const D3DXVECTOR3 offset{std::cos(angle) * r, y, std::sin(angle) * r};
  // Checked after the random draws, so a code of 1 or more outside the range still moves the
  // random sequence on by three.
  if (code < kFirstEffectCode || code > kLastEffectCode || attacker.system == nullptr) return;
  // The same offset on both ends keeps the effect's direction unchanged.
  const D3DXVECTOR3 from = at + offset, to = origin + offset;
  // The effect's number counts from 0, so code 65537 is passed on as 0.
  attacker.system->create_action_effect({1, from.x, from.y, from.z}, {1, to.x, to.y, to.z}, scale,
                                        1.0, code - kFirstEffectCode);
}

// The shake grows over a multiple hit: index 1 of 4 gives (0.5 * 0.25 + 0.5) squared, about 0.39,
// for both amplitude and duration. The last one, 4 of 4, has amplitude 1 and lasts twice that, 2.
hit_shake_t hit_shake(int32_t index, int32_t count) {
  // Stands in for the share when the count is 0, which would otherwise be a division by zero.
  float q = index != 0 ? 1.0f : 0.0f;
  if (count != 0) q = static_cast<float>(index) / static_cast<float>(count);
  const float a = (0.5f * q + 0.5f) * (0.5f * q + 0.5f);
  return {a, index >= count ? 2.0 * a : static_cast<double>(a)};
}

}  // namespace orvane::battle
