#include "battle/units/unit_death.h"

#include <algorithm>
#include <cmath>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units.h"
#include "battle/units/revivals.h"
#include "battle/units/skin/skin.h"
#include "battle/units/unit_motion.h"
#include "battle/units/unit_reactions.h"
#include "gamedata/item_effect_type.h"

namespace orvane::battle {

namespace {

constexpr int32_t kDeathVoice = 7;
constexpr int32_t kLeft = 1;
constexpr int32_t kLoseMotion = 3, kDamageMotion = 4;
constexpr double kBoxFade = 1.5, kUnitDeathFade = 0.5;

bool busy(const unit_t& unit) { return unit.acting || unit.stagger_pending || unit.victory_pose; }

// The focused party unit's revival, when its rebirth bonus is unspent or an item is in stock.
std::function<void()> revival_of(unit_t& unit) {
  if (!unit.is_focused()) return nullptr;
  if (unit.bonuses[item_effect_type::rebirth].present && unit.player && !unit.player->rebirth_spent)
    return [&unit] { revive_by_bonus_done(unit); };
  const int32_t item = unit.system->player_control.first_available();
  if (item >= 0) return [&unit, item] { revive_by_item_done(unit, item); };
  return nullptr;
}

void start_death_motion(unit_t& unit) {
  unit.cancel_action(true);
  unit.clear_order();
  unit.death_motion_started = true;
  if (play_motion(unit, kLoseMotion, false)) return;
  play_motion(unit, kDamageMotion, true);
  unit.death_time = 0.0;
}

// The death motion starts, or the focused unit revives; the battle hears that the unit leaves.
void begin_death(unit_t& unit) {
  if (std::function<void()> revival = revival_of(unit)) {
    start_resurrection_motion(unit, std::move(revival));
    unit.dying = false;
  } else {
    start_death_motion(unit);
  }
  if (unit.system != nullptr) unit.system->notify_unit(unit, kLeft);
}

// The fade waits for the fall: it starts once the "LOSE" motion is over.
bool fall_finished(const unit_t& unit) {
  const skin_t* skin = unit.body.skin.get();
  return unit.body.motion_index != kLoseMotion || skin == nullptr || !skin->playing;
}

void show_fade(unit_t& unit, float value, bool focused) {
  if (!focused) unit.set_fade_request(unit.death_fade_key, value);
  unit.body.alpha = focused ? 255 : std::clamp(static_cast<int32_t>(value * 255.0f + 0.5f), 0, 255);
  unit.body.shadow_alpha = unit.on_active_field ? unit.body.alpha : 0;
}

// The fade is over: the unit leaves its list, the focused unit still shown, without its shadow.
void finish_death(unit_t& unit, bool focused) {
  const float value = focused ? 1.0f : 0.0f;
  unit.set_fade_request(unit.death_fade_key, value);
  if (unit.body.skin) unit.body.skin->set_opacity(value);
  unit.body.alpha = focused ? 255 : 0;
  unit.body.shadow_alpha = 0;
  unit.death_finished = true;
  if (unit.list != nullptr) unit.list->remove(&unit);
  // The finished death asks the battle for its end test.
  if (unit.system != nullptr && unit.system->end_check_request == 0)
    unit.system->end_check_request = 1;
}

}  // namespace

bool start_dying(unit_t& unit) {
  if (unit.skill.action != nullptr || unit.acting || unit.stagger_pending) {
    unit.death_pending = true;
    return true;
  }
  unit.dying = true;
  unit.play_voice(kDeathVoice, 1.0f);
  return true;
}

bool advance_death(unit_t& unit, double dt) {
  if (!unit.dying || unit.death_finished) return false;
  if (!unit.death_motion_started) {
    if (busy(unit)) return false;
    begin_death(unit);
    if (!unit.death_motion_started) return false;
  }
  if (std::isnan(unit.death_time)) {
    if (!fall_finished(unit)) return false;
    unit.death_time = 0.0;
  }
  unit.death_time += dt;
  if (unit.death_fade_key == 0) unit.death_fade_key = unit.add_fade_request(1.0f);
  const double length = unit.race_id() == RACE_TreasureBox ? kBoxFade : kUnitDeathFade;
  const bool focused = unit.is_focused();
  if (unit.death_time < length) {
    show_fade(unit, static_cast<float>(1.0 - unit.death_time / length), focused);
    return false;
  }
  finish_death(unit, focused);
  return true;
}

void start_pending_death(unit_t& unit) {
  if (!unit.death_pending || busy(unit)) return;
  unit.death_pending = false;
  start_dying(unit);
}

}  // namespace orvane::battle
