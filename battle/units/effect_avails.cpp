/*
 * Applies one avail to one unit: it rolls a chance, queues or attaches a visual, then changes hit
 * points, gauges or conditions. apply_effect_avail picks the handler by kind, and the handlers
 * read the same p1 to p8 with different meanings, so a number's role must be looked up per
 * handler. Visuals are built by makers that receive the unit when they run, so a delayed one
 * appears where the unit is by then. Numbers from data are checked for being finite before they
 * reach the unit.
 */
#include "battle/units/effect_avails.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "battle/bad_index_log.h"
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "battle/units/hit_record.h"
#include "battle/units/skin/skin.h"
#include "battle/units/unit_bookkeeping.h"
#include "core/random.h"
#include "gamedata/btl_config.h"
#include "gamedata/btl_text.h"
#include "gamedata/item_effect_type.h"
#include "services/skill_effects.h"

namespace orvane::battle {

namespace {

// The values are the kinds stored in the data, counting up from 12 to 16, so the order of the
// names matters.
enum avail_kind : int32_t { kHeal = 12, kFloatGauge, kGauge, kCondition, kItemDrop };

constexpr double kVisualDelay = 0.5;
constexpr float kHealRadius = 3.0f, kHealHeight = 6.0f;
constexpr int32_t kPlainHealing = 0;
constexpr uint32_t kFloatGaugeGlow = 0xC8C86496, kGaugeGlow = 0xC8C85032;
constexpr int32_t kResistanceOffset = 7;  // "unti_poison" is 16 for poison's 9
constexpr double kGivesCondition = 0.1;   // p7 from here on gives, below it cures
// Slightly above 1, so clamping leaves a certain chance certain, and a small reduction by
// resistance can still leave it at 1 or more.
constexpr double kHighestChance = 1.001;
constexpr double kLowestChance = 0.0001;
constexpr int32_t kResistVoice = 6;
constexpr uint32_t kFirstAilmentNotice = 212;
constexpr int32_t kDropOption = 1, kDropNotice = 29;

// The avail's numbers p1 .. p8.
double p(const availinf_t& avail, int n) { return avail.values[n - 1]; }

bool is_bad_condition(int32_t s) {
  return s >= item_effect_type::poison && s <= item_effect_type::speed_down;
}

// A condition index from data; values that are not finite or far out of range become 0, which the
// index check refuses.
int32_t condition_index(double value) {
  if (!std::isfinite(value) || std::abs(value) > 1e6) return 0;
  return static_cast<int32_t>(std::trunc(value));
}

float config(uint32_t index, float fallback) { return btl_config_float(index, fallback); }

// The divisor of heals on bosses and variant enemies, read once per run.
float special_heal_divisor() {
  static const float divisor = config(9, 1.0f);
  return divisor;
}

// The unit's effect-deck test; a unit without decks rolls freely. False for NaN.
bool roll(unit_t& unit, rate_decks_t::deck_set_t rate_decks_t::*set, double chance) {
  if (unit.decks != nullptr) return rate_decks_t::test(unit.decks->*set, chance);
  if (!(chance > 0.0)) return false;
  return chance >= 1.0 || RandomFloat() < chance;
}

// A display of 2 shows the visual even on a failed roll; any other positive value needs success.
bool shows(int32_t display, bool succeeded) { return display > 0 && (succeeded || display == 2); }

bool food_up(const unit_t& unit) { return unit.bonuses[item_effect_type::food_up].present; }

std::optional<D3DXVECTOR3> skin_point(const unit_t& unit) {
  if (!unit.body.skin) return std::nullopt;
  return unit.body.skin->position;
}

using maker_t = std::function<effect_handle_t(unit_t&)>;

// Made at once and attached when the chance is certain, else made after half a second.
void show_now_or_later(unit_t& unit, double chance, const maker_t& maker) {
  if (chance >= 1.0)
    attach_effect(unit, maker(unit));
  else
    unit.add_timed_effect(maker, kVisualDelay);
}

// Captures plain numbers only and asks for the skin's point when run. If the unit has no skin by
// then, the empty handle means nothing is shown.
maker_t gauge_glow(float size, uint32_t colour, bool finish) {
  return [size, colour, finish](unit_t& unit) -> effect_handle_t {
    const auto point = skin_point(unit);
    if (!point) return {};
    return SkillEffectsServices().CreateCureEffect(*point, size, colour, finish);
  };
}

// p1 is the flat amount, p2 the share of maximum hit points, p3 the visual's variant and p4 the
// chance. With 200 maximum, p2 0.25 and p1 10 the heal is 60. A failed roll still returns true, so
// the result does not tell whether anything was healed.
bool heal(unit_t& unit, const availinf_t& avail, hit_record_t* record, int32_t display) {
  const bool succeeded = roll(unit, &rate_decks_t::percent, p(avail, 4));
  if (shows(display, succeeded)) {
    const int32_t variant = condition_index(p(avail, 3));
    show_now_or_later(unit, p(avail, 4),
                      [variant](unit_t& healed) { return create_healing_visual(healed, variant); });
  }
  if (!succeeded) return true;
  float amount = unit.max_hp * static_cast<float>(p(avail, 2)) + static_cast<float>(p(avail, 1));
  // The unit's food bonus scales first and adds afterwards: 60 with entry 92 at 0.5 and entry 91
  // at 5 becomes 95.
  if (food_up(unit)) amount = (1.0f + config(92, 0.0f)) * amount + config(91, 0.0f);
  // Entry 9 is also the factor by which refresh_enemy raises these enemies' maximum, so dividing
  // takes it back out of share heals. A base of 100 at factor 4 has 400; a share of 0.5 gives 200,
  // divided to 50.
  const float divisor = special_heal_divisor();
  if (!unit.is_party && unit.is_special_enemy() && divisor != 0.0f && divisor != 1.0f)
    amount /= divisor;
  // Tested before the max below, because std::max(NaN, 0) returns NaN and would pass it on to the
  // hit points.
  if (!std::isfinite(amount)) return true;
  amount = std::max(amount, 0.0f);
  unit.add_hp_direct(amount);
  if (record != nullptr) hit_record_add(*record, amount);
  return true;
}

bool fill_float_gauge(unit_t& unit, const availinf_t& avail, int32_t display) {
  const bool succeeded = roll(unit, &rate_decks_t::percent, p(avail, 4));
  if (shows(display, succeeded))
    show_now_or_later(unit, p(avail, 4),
                      gauge_glow(static_cast<float>(p(avail, 3)), kFloatGaugeGlow, false));
  if (!succeeded) return true;
  // One unit of p1 is worth 20 and one of p2 is worth 60: p1 2 and p2 0.5 give 70. The food bonus
  // from entry 93 is counted in the same steps of 20.
  float gauge = static_cast<float>(p(avail, 2) * 60 + p(avail, 1) * 20);
  if (food_up(unit)) gauge = (1.0f + config(94, 0.0f)) * gauge + config(93, 0.0f) * 20;
  if (std::isfinite(gauge)) unit.add_float_gauge(std::max(gauge, 0.0f));
  return true;
}

bool fill_gauge(unit_t& unit, const availinf_t& avail, int32_t display) {
  const bool succeeded = roll(unit, &rate_decks_t::percent, p(avail, 4));
  if (shows(display, succeeded))
    show_now_or_later(unit, p(avail, 4),
                      gauge_glow(static_cast<float>(p(avail, 3)), kGaugeGlow, true));
  // Fractions are dropped, so 2.9 adds 2. Clamping to 1e9 keeps the cast within int32_t, and
  // negative amounts become 0. Unlike the two handlers above, the food bonus has no effect here.
  const double amount = std::trunc(p(avail, 1));
  if (succeeded && std::isfinite(amount))
    unit.add_gauge(static_cast<int32_t>(std::clamp(amount, 0.0, 1e9)));
  return true;
}

// A buff's duration grows with the unit's own food bonus.
double fed_duration(const unit_t& unit, int32_t s, double duration) {
  if (!food_up(unit)) return duration;
  // The arguments are the added entry first and the factor second, as the calls below pass them. A
  // duration of 10 with factor 0.5 and 2 added becomes 17.
  auto grown = [&](uint32_t added, uint32_t factor) {
    return (1.0 + config(factor, 0.0f)) * duration + config(added, 0.0f);
  };
  if (s >= item_effect_type::offence && s <= item_effect_type::armor) return grown(85, 86);
  if (s == item_effect_type::invincibility) return grown(87, 88);
  if (s >= item_effect_type::unti_poison && s <= item_effect_type::unti_spd_down)
    return grown(89, 90);
  return duration;
}

struct odds_t {
  double chance;
  double duration;
};

// A bad condition meets the unit's resistances, and an enemy's configured resistance.
odds_t resisted(const unit_t& unit, int32_t s, odds_t odds, bool blocked) {
  const int32_t r = s + kResistanceOffset;
  const float resistance = unit.status_value(r, 0.0f);
  // Resistances are multipliers, so a smaller one protects more: chance 0.8 against 0.5 leaves
  // 0.4. Zero means no resistance is set and is skipped; multiplying by it would make the unit
  // immune.
  if (resistance != 0.0f) odds.chance *= resistance;
  const unit_t::bonus_t& bonus = unit.bonuses[r];
  if (bonus.present) {
    if (bonus.flat != 0.0f) odds.chance *= bonus.flat;
    if (bonus.rate != 0.0f) odds.duration *= bonus.rate;
  }
  if (!unit.is_party) {
    const bool special = unit.is_special_enemy();
    // The enemy entries work in opposite senses: the chance entry is the part taken away, while
    // the duration entry is the part that remains.
    odds.chance *= 1.0f - config(special ? 14 : 7, 0.0f);
    odds.duration *= config(special ? 15 : 8, 1.0f);
  }
  if (odds.chance < kLowestChance || blocked) odds.chance = 0.0;
  return odds;
}

bool give_condition(unit_t& unit, const availinf_t& avail, int32_t s, hit_record_t* record,
                    bool blocked, int32_t display, bool notify) {
  odds_t odds{std::clamp(p(avail, 8), 0.0, kHighestChance), p(avail, 5)};
  // Feeding lengthens only buffs and the resistances, and resisted handles only bad conditions, so
  // no condition passes through both adjustments.
  odds.duration = fed_duration(unit, s, odds.duration);
  const bool bad = is_bad_condition(s);
  if (bad) odds = resisted(unit, s, odds, blocked);
  const bool succeeded = roll(unit, &rate_decks_t::percent, static_cast<float>(odds.chance));
  if (succeeded && bad && record != nullptr) {
    record->voice_category = kResistVoice;
    record->voice_volume = 1.0f;
    record->voice_pan = 0.0f;
  }
  // A bad condition landing on an enemy is not shown from here. p4 is the visual's delay in this
  // handler, not a chance as it is for heals and gauges.
  if (shows(display, succeeded) && (unit.is_party || !bad))
    show_condition(s, static_cast<float>(p(avail, 3)), unit, p(avail, 4));
  if (!succeeded) return false;
  const float value0 = static_cast<float>(p(avail, 1)), value1 = static_cast<float>(p(avail, 2));
  if (!std::isfinite(value0) || !std::isfinite(value1) || !std::isfinite(odds.duration))
    return true;  // strengths and durations that are not numbers change nothing
  // The notice depends on the unit having taken the status, but the return value does not: true
  // means the roll succeeded.
  const bool took = unit.add_status(s, value0, value1, 2.0f, odds.duration);
  if (took && notify && unit.is_party && bad && unit.system != nullptr)
    post_text_notice(*unit.system,
                     btl_text(kFirstAilmentNotice + (s - item_effect_type::poison), ""));
  return true;
}

// The colour of the cure of conditions 9 to 14.
constexpr std::array<uint32_t, 6> kCureColours = {0xA032C832, 0xA0C86432, 0xA0969632,
                                                  0x78FFFFFF, 0xA05050FF, 0xC8C83232};

maker_t cure_maker(int32_t s) {
  // The bounds protect the colour table, which has six entries. Any other condition falls through
  // to the plain healing visual.
  if (s >= item_effect_type::poison && s <= item_effect_type::quick_down) {
    const uint32_t colour = kCureColours[s - item_effect_type::poison];
    return [colour](unit_t& unit) -> effect_handle_t {
      const auto point = skin_point(unit);
      if (!point) return {};
      return SkillEffectsServices().CreateCureBadStatus(*point, 1.0f, colour);
    };
  }
  return [](unit_t& unit) { return create_healing_visual(unit, kPlainHealing); };
}

bool cure_condition(unit_t& unit, const availinf_t& avail, int32_t s, int32_t display) {
  const bool succeeded = roll(unit, &rate_decks_t::percent, p(avail, 8));
  // A cure's visual waits the half second even when the chance is certain, whereas the status is
  // cleared at once.
  if (shows(display, succeeded) && s != item_effect_type::speed_down)
    unit.add_timed_effect(cure_maker(s), kVisualDelay);
  if (succeeded) unit.clear_status(s);
  return succeeded;
}

bool condition(unit_t& unit, const availinf_t& avail, hit_record_t* record, bool blocked,
               int32_t display, bool notify) {
  const int32_t s = condition_index(p(avail, 6));
  if (!accept_effect_index(s, "status")) return false;
  // A NaN p7 fails this comparison and is therefore treated as a cure.
  if (p(avail, 7) >= kGivesCondition)
    return give_condition(unit, avail, s, record, blocked, display, notify);
  return cure_condition(unit, avail, s, display);
}

void drop_items(unit_t& unit, const availinf_t& avail) {
  // The roll comes before the system test, so a unit with decks uses its test even when nothing
  // can drop.
  if (!roll(unit, &rate_decks_t::percent_second, p(avail, 1)) || unit.system == nullptr) return;
  const int32_t count = unit.system->roll_unit_drops(unit.race_id(), unit.is_variant2, unit.ratio_b,
                                                     kDropOption, kDropNotice);
  unit.system->spawn_box_lights(unit, count);
}

// The band colour of buffs 1 to 8.
constexpr std::array<uint32_t, 8> kUpperColours = {0xC8C83232, 0xC8C85032, 0xC832C832, 0xC8643296,
                                                   0xC8969632, 0xC8C86496, 0xC8FFFFFF, 0xC8000000};
constexpr uint32_t kDefenceDownColour = 0xC8C85032, kQuickDownColour = 0xC83232C8;

// The visual of condition s of that size, made by the unit when it runs; the buffs' bands and quick
// down's streaks follow the unit, the others stay where they were made.
effect_handle_t make_condition_visual(unit_t& unit, int32_t s, float size) {
  const auto point = skin_point(unit);
  if (!point) return {};
  skill_effects_services& effects = SkillEffectsServices();
  // Only these bands and quick down return their handle. The other cases discard it and return an
  // empty one, which is why they do not follow the unit.
  if (s >= item_effect_type::offence && s <= item_effect_type::invincibility)
    return effects.CreateUpper(*point, size, kUpperColours[s - 1]);
  switch (s) {
    case item_effect_type::poison: effects.CreateBatPoisonEffect(*point, size / 3); break;
    case item_effect_type::confuse: effects.CreateRisingSparks(*point, size); break;
    case item_effect_type::paralyze:
      // The ball is centred halfway between the skin's point and the overlay position.
      effects.CreateThunderBall((*point + unit.get_overlay_position(0.0f)) * 0.5f, size);
      break;
    case item_effect_type::dung: effects.CreateBatFailItemEffect(*point, size / 3); break;
    case item_effect_type::defence_down:
      effects.CreateDownerEffect(*point, size, kDefenceDownColour);
      break;
    case item_effect_type::quick_down:
      return effects.CreateDownerEffect(*point, size, kQuickDownColour);
    default: break;
  }
  return {};
}

}  // namespace

void show_condition(int32_t condition, float size, unit_t& unit, double delay) {
  // Written as a negation so that a NaN size is refused along with zero and negative ones.
  if (!(size > 0.0f) || !std::isfinite(delay)) return;
  if (condition < item_effect_type::offence || condition > item_effect_type::quick_down) return;
  unit.add_timed_effect(
      [condition, size](unit_t& shown) { return make_condition_visual(shown, condition, size); },
      delay);
}

bool apply_effect_avail(unit_t& unit, const availinf_t& avail, hit_record_t* record, bool blocked,
                        int32_t display, bool notify) {
  switch (avail.kind) {
    case kHeal: return heal(unit, avail, record, display);
    case kFloatGauge: return fill_float_gauge(unit, avail, display);
    case kGauge: return fill_gauge(unit, avail, display);
    case kCondition: return condition(unit, avail, record, blocked, display, notify);
    case kItemDrop: drop_items(unit, avail); return false;
    default: return false;
  }
}

effect_handle_t create_healing_visual(unit_t& unit, int32_t variant) {
  const auto point = skin_point(unit);
  if (!point) return {};
  return SkillEffectsServices().CreateHealingVariant(*point, kHealRadius, kHealHeight, variant);
}

}  // namespace orvane::battle
