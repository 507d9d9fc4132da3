// How one target of a hit event shows and feels the hit: the knockback, the reaction or stagger,
// the voice it will say, the hit effect between it and the attacker, the shake and the sound.
#pragma once

#include <cmath>
#include <cstdint>

#include "battle/unit.h"
#include "gamedata/action_records.h"
#include "platform/d3dx/d3dx_math.h"

namespace orvane::battle {

// What the hit resolution noted of one target before and while the avails ran.
struct hit_facts_t {
  bool hit = true;         // scored in the event's hit test
  bool can_knock = false;  // area mode, and the target was not invulnerable
  bool broken = false;     // its guard broke
  bool alive = false;      // before the avails
  bool pinch = false;      // below a fifth of its hit points before the avails
  bool blocked = false;    // invulnerable before the avails
  bool critical = false;
  float knock = NAN;  // the damages' knock distance
  struct voice_t {
    int32_t category = 0;
    float volume = 1.0f;
    float pan = 0.0f;
  } voice;
};

void react_to_hit(unit_t& attacker, unit_t& target, unit_t::action_event_t& event,
                  const action2_hit_t& row, hit_facts_t& facts);

// Starts action effect `code` - 65537 between the target's point `at` and the origin, moved by a
// random offset that keeps it between the two units; other codes show nothing.
void spawn_hit_effect(const D3DXVECTOR3& at, const D3DXVECTOR3& origin, const unit_t& attacker,
                      int32_t code, const unit_t& target, float scale);

// The shake of hit `index` of `count`: its amplitude, and its duration (doubled on the last hit).
struct hit_shake_t {
  float amplitude;
  double duration;
};
hit_shake_t hit_shake(int32_t index, int32_t count);

}  // namespace orvane::battle
