/*
 * Carries out a hit's avails on one target. apply_hit_avails picks a handler by kind; the four
 * damage handlers work out a raw value from the attacker's numbers and hand it to deal_damage,
 * which applies the target's defence, divides by the hit count and takes the hit points. Results
 * such as the critical flag, the largest knock and whether damage was done gather in the shared
 * avail_target_t for the caller to read.
 */
#include "battle/units/hit_damage.h"

#include <algorithm>

#include "battle/control/manipulator.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/hit_config.h"
#include "battle/units/hit_record.h"
#include "battle/units/summons.h"
#include "core/random.h"
#include "core/utilities.h"
#include "gamedata/item_effect_type.h"

namespace orvane::battle {

namespace {

using type = item_effect_type;

constexpr uint32_t kNoDamageEvent = 1u << 17;
constexpr float kDefeatThreshold = 0.1f;

enum hit_damage_avail_kind : int32_t {
  kWeaponDamage = 1,
  kSkillDamage = 2,
  kBombDamage = 3,
  kPowerDamage = 4,
  kDefeat = 5,
  kSilentDefeat = 6,
  kSummon = 7,
  kControllerSignal = 9,
};

// n counts from 1, as in values 1, 2, 3 of the row.
float hit_damage_p(const availinf_t& avail, int n) {
  return static_cast<float>(avail.values[n - 1]);
}

// Rounds to two decimals: 1.236 becomes 1.24.
float hundredths(float value) { return static_cast<float>(RoundHalfAway(value * 100.0) / 100.0); }

float weapon_attack(const unit_t& unit) { return unit.player ? unit.player->weapon_attack : 0.0f; }

// Takes the next value of the attacker's deck and starts again at the front when it is used up.
// Without a deck, or with an empty one, the damage doesn't vary.
float next_variation(unit_t& unit) {
  if (unit.decks == nullptr || unit.decks->variance.values.empty()) return 0.0f;
  variance_deck_t& deck = unit.decks->variance;
  if (deck.cursor >= deck.values.size()) deck.cursor = 0;
  return deck.values[deck.cursor++];
}

void weapon_damage(avail_target_t& hit, const availinf_t& avail) {
  const unit_t& a = hit.attacker;
  // With power 100, an offence rate of 0.2, weapon attack 30 and a flat 10 the base is 160; an
  // offence status of 0.5 makes it 240, and a first value of 1.5 makes it 360.
  const float base = (1.0f + a.bonus_rate(type::offence, 0.0f)) * a.power + weapon_attack(a) +
                     a.bonus_flat(type::offence, 0.0f);
  const float value =
      hundredths(base * (1.0f + a.status_value(type::offence, 0.0f)) * hit_damage_p(avail, 1));
  const critical_record_t roll =
      roll_critical(a, hit.target, a.player ? a.player->critical_base : 0.0f);
  hit.critical = roll.critical();
  std::function<float(float)> modifier;
  // The factor is applied later, in deal_damage, after the target's defence.
  if (hit.critical) modifier = [](float v) { return hit_config().critical_weapon * v; };
  deal_damage(hit, value, modifier, hit_damage_p(avail, 2));
}

// The weapon attack counts twice here, as the skills were tuned with it.
void skill_damage(avail_target_t& hit, const availinf_t& avail) {
  const unit_t& a = hit.attacker;
  float value = 0.0f;
  // With both numbers 0 no hit points are taken, but deal_damage still records the knock and marks
  // the target as damaged.
  if (hit_damage_p(avail, 1) != 0.0f || hit_damage_p(avail, 2) != 0.0f) {
    value = (a.power + 2.0f * weapon_attack(a)) * hit_damage_p(avail, 1) *
                (1.0f + a.bonus_rate(type::skill_up, 0.0f)) +
            hit_damage_p(avail, 2);
  }
  deal_damage(hit, value, {}, hit_damage_p(avail, 3));
}

void bomb_damage(avail_target_t& hit, const availinf_t& avail) {
  const unit_t& a = hit.attacker;
  const float attack = a.player ? a.player->attack : 0.0f;
  const float value = (attack + weapon_attack(a)) * hit_damage_p(avail, 1) *
                      (1.0f + a.bonus_rate(type::bomb_up, 0.0f));
  deal_damage(hit, value, {}, hit_damage_p(avail, 3));
  // Set even when the damage comes to 0.
  hit.bomb_hit = true;
}

void power_damage(avail_target_t& hit, const availinf_t& avail) {
  const unit_t& a = hit.attacker;
  // Defence is a share of the attacker's power here: power 200 against 0.25 leaves 150, and a
  // first value of 0.5 raises that to 225 before the battle's factor.
  const float d =
      hit.target.bonus_flat(type::defence, 0.0f) - hit.target.bonus_flat(type::defence_down, 0.0f);
  const double factor = a.system != nullptr ? a.system->damage_factor : 1.0;
  const float value = static_cast<float>(
      hundredths((a.power - d * a.power) * (hit_damage_p(avail, 1) + 1.0f)) * factor);
  const critical_record_t roll = roll_critical(a, hit.target, hit_damage_p(avail, 2));
  hit.critical = roll.critical();
  std::function<float(float)> modifier;
  if (hit.critical) {
    // The critical factor is weighted by the chance itself: chance 0.3 with a factor of 2 gives
    // 0.3 * 2v + 0.7v = 1.3v. The chance is copied because the roll is local to this function.
    const float c = roll.chance();
    modifier = [c](float v) { return c * (hit_config().critical_power * v) + v * (1.0f - c); };
  }
  deal_damage(hit, value, modifier, hit_damage_p(avail, 3));
}

void defeat(avail_target_t& hit, const availinf_t& avail) {
  unit_t& target = hit.target;
  const bool self = &target == &hit.attacker;
  const float threshold =
      (hit.event_flags & kNoDamageEvent) != 0 ? hit_damage_p(avail, 2) : hit_damage_p(avail, 1);
  // The threshold must exceed 0.1. A blocked target is spared unless it is the attacker itself.
  if (!(threshold > kDefeatThreshold) || (!self && hit.blocked)) return;
  // The record gets the full maximum, whatever was left, while the drain gets no more than the
  // target's current hit points.
  if (hit.record != nullptr) hit.record->add_damage(target.max_hp);
  if (hit.drain != nullptr)
    add_absorb(hit.attacker.skill.drains, *hit.drain, std::min(target.hp, target.max_hp));
  // Lifted before set_hp, so that the status can't hold up a target outside the party.
  if (!target.is_party) target.status.undying = false;
  if (self && !target.status.undying) {
    target.hp_shown = true;
    target.ratio_a = target.ratio_b = 0.0f;
  }
  target.set_hp(0.0f);
  hit.damaged = true;
}

void signal_controller(avail_target_t& hit, const availinf_t& avail) {
  if (!hit.attacker.controller) return;
  const float first = hit_damage_p(avail, 1);
  // A point between the two values: 2 and 5 with a random 0.5 hold the controller for 3.5.
  hit.attacker.controller->hold(first + RandomFloat() * (hit_damage_p(avail, 2) - first));
}

}  // namespace

// Fills the record in order, as later entries are built from earlier ones. Base 0.05, 10 percent
// and a critical rate of 0.2 give (0.1 + 0.05) * 1.2 = 0.18; resistances of 0.5 in total halve
// that to 0.09, and the target's own base is added last, untouched by resistance.
critical_record_t roll_critical(const unit_t& attacker, unit_t& target, float base) {
  critical_record_t roll;
  auto& v = roll.values;
  const bool player = attacker.player != nullptr;
  v[0] = base;
  v[1] = player ? attacker.player->critical_percent / 100.0f : 0.0f;
  v[2] = 1.0f + attacker.bonus_rate(type::critical, 0.0f);
  v[3] = attacker.bonus_flat(type::critical, 0.0f);
  // The entries are read only after status_active has confirmed the status.
  v[4] = attacker.status_active(type::critical)
             ? 1.0f + (*attacker.status.entries)[type::critical].value1
             : 1.0f;
  v[5] = attacker.status_value(type::critical, 0.0f);
  v[6] = player ? static_cast<float>(attacker.player->influences[4] / 100.0) : 0.0f;
  v[7] = (v[1] + base) * v[2] * v[4] + v[3] + v[5] + v[6];
  v[8] = target.crit_resist;
  v[9] = target.bonus_flat(type::unti_critical, 0.0f);
  v[10] = target.status_value(type::unti_critical, 0.0f);
  v[11] = target.crit_base;
  v[12] = 1.0f - (v[9] + v[8] + v[10]);
  v[13] = v[12] * v[7] + v[11];
  // A chance of 1 or more is critical and one of 0 or less is not, both without using the target's
  // deck. Between them the deck decides, and a target without decks takes no critical hit. The
  // stored chance is not clamped.
  const bool critical = v[13] >= 1.0f || (v[13] > 0.0f && target.decks != nullptr &&
                                          rate_decks_t::test(target.decks->critical, v[13]));
  v[14] = critical ? 1.0f : 0.0f;
  return roll;
}

void deal_damage(avail_target_t& hit, float value, const std::function<float(float)>& modifier,
                 float knock) {
  unit_t& target = hit.target;
  const float defence = target.status_value(type::defence, 0.0f);
  const float weakened = target.status_value(type::defence_down, 0.0f);
  // Defence 0.3 and a weakening of 0.1 let 0.8 of the value through.
  float dealt = (1.0f - defence + weakened) * value;
  if (modifier) dealt = hundredths(modifier(dealt));
  // 300 over 3 hits is 100 for this one, and a variation of 0.05 makes it 105. The hit count must
  // not be 0.
  const float share =
      dealt / static_cast<float>(hit.hit_count) * (1.0f + next_variation(hit.attacker));
  // A share of 0 or less changes no hit points, so strong defence can't turn damage into healing.
  if (share > 0.0f) {
    if (hit.record != nullptr) hit.record->add_damage(share);
    // The drain must be added before set_hp, since it is limited to the hit points the target
    // still has.
    if (hit.drain != nullptr)
      add_absorb(hit.attacker.skill.drains, *hit.drain, std::min(share, target.hp));
    target.set_hp(target.hp - share);
  }
  // Written so that the first real distance replaces the initial NAN, which compares false with
  // everything; afterwards only a larger one does.
  if (!std::isnan(knock) && !(knock <= hit.knock)) hit.knock = knock;
  hit.damaged = true;
}

void apply_hit_avails(avail_target_t& hit, const std::vector<const availinf_t*>& avails) {
  const bool no_damage = (hit.event_flags & kNoDamageEvent) != 0;
  for (const availinf_t* avail : avails) {
    // Relies on the four damage kinds being numbered in one run, 1 to 4.
    const bool damage_kind = avail->kind >= kWeaponDamage && avail->kind <= kPowerDamage;
    // Only damage is skipped here; the other kinds make their own checks, and the controller
    // signal goes through in either case.
    if (damage_kind && (no_damage || hit.blocked)) continue;
    switch (avail->kind) {
      case kWeaponDamage: weapon_damage(hit, *avail); break;
      case kSkillDamage: skill_damage(hit, *avail); break;
      case kBombDamage: bomb_damage(hit, *avail); break;
      case kPowerDamage: power_damage(hit, *avail); break;
      case kDefeat: defeat(hit, *avail); break;
      case kSilentDefeat:
        if (!no_damage) hit.target.set_hp(0.0f);
        break;
      case kSummon:
        if (!no_damage) summon_from_avail(hit.attacker, hit.target, *avail);
        break;
      case kControllerSignal: signal_controller(hit, *avail); break;
      default: break;
    }
  }
}

}  // namespace orvane::battle
