// What a unit shows of its conditions: a stream of small pieces per ailment and the colour rings of
// the buffs.
#include <array>

#include "battle/unit.h"
#include "battle/units/skin/skin.h"
#include "battle/units/status_block.h"
#include "gamedata/item_effect_type.h"
#include "services/skill_effects.h"

namespace orvane::battle {

namespace {

constexpr double kRingPeriod = 0.05;
constexpr float kForcedRingSize = 2.0f;
constexpr uint32_t kDefenceDownStreaks = 0xF0C85032, kQuickDownStreaks = 0xF03232C8;

// The colour ring of conditions 1 to 8.
constexpr std::array<uint32_t, 8> kRingColours = {0x64C83232, 0x64C85032, 0x6432C832, 0x64643296,
                                                  0x64969632, 0x64C86496, 0x64FFFFFF, 0x64000000};

struct visual_points_t {
  D3DXVECTOR3 body;      // halfway between where the unit stands and its overlay point
  D3DXVECTOR3 overlay;   // above its head
  D3DXVECTOR3 standing;  // the skin's position
};

void spawn_stream(int32_t condition, unit_t::status_entry_t& entry, const visual_points_t& at,
                  double step) {
  skill_effects_services& effects = SkillEffectsServices();
  // The entry's third value serves as the size of its visuals.
  const float size = entry.value2;
  const double clock = entry.visual_timer;
  switch (condition) {
    case item_effect_type::poison: effects.SpawnPoisonBubbles(at.body, size, clock, step); break;
    case item_effect_type::confuse:
      effects.SpawnConfusionMarks(at.overlay, size, clock, step);
      break;
    case item_effect_type::paralyze: effects.SpawnParalysisSparks(at.overlay, size, step); break;
    case item_effect_type::dung: effects.SpawnStatusSmoke(size, clock, step, at.body); break;
    case item_effect_type::defence_down:
      effects.SpawnStatDownStreaks(at.body, size, kDefenceDownStreaks, clock, step);
      break;
    case item_effect_type::quick_down:
      effects.SpawnStatDownStreaks(at.body, size, kQuickDownStreaks, clock, step);
      break;
    default: break;
  }
}

void spawn_streams(unit_t& unit, const visual_points_t& at, double step) {
  // Entries may not exist for a unit, and then there is nothing to stream.
  if (!unit.status.entries) return;
  for (int32_t condition = item_effect_type::poison; condition <= item_effect_type::quick_down;
       ++condition) {
    unit_t::status_entry_t& entry = (*unit.status.entries)[condition];
    if (!entry.active) continue;
    // The timer runs only while the condition is on and already includes this step when the stream
    // is spawned. It restarts at 0 when an inactive entry is started again, not when an active one
    // gets another application.
    entry.visual_timer += step;
    spawn_stream(condition, entry, at, step);
  }
}

// A condition that is really on uses its own size even when it is also forced. The forced bytes
// are indexed by the condition's number, so the array must reach index 8.
void spawn_rings(unit_t& unit, const uint8_t* forced, const D3DXVECTOR3& standing) {
  for (int32_t condition = item_effect_type::offence; condition <= item_effect_type::invincibility;
       ++condition) {
    const bool active = unit.status_active(condition);
    if (!active && (forced == nullptr || forced[condition] == 0)) continue;
    const float size = active ? (*unit.status.entries)[condition].value2 : kForcedRingSize;
    // Conditions count from 1 and the table from 0, so condition 1 takes the first colour and 8
    // the last.
    SkillEffectsServices().SpawnStatusSparkle(kRingColours[condition - 1], standing, size);
  }
}

}  // namespace

void status_block_t::draw_visuals(unit_t& unit, const uint8_t* forced, double step) {
  // Without a skin there is no position to draw at, and the stream and ring timers stand still
  // too.
  if (!unit.body.skin) return;
  const D3DXVECTOR3 standing = unit.body.skin->position;
  const D3DXVECTOR3 overlay = unit.get_overlay_position(0.0f);
  // The three points are filled by position and share one type, so their order must match the
  // struct's fields.
  spawn_streams(unit, {(standing + overlay) * 0.5f, overlay, standing}, step);
  double& ring_timer = unit.status.ring_timer;
  ring_timer -= step;
  if (ring_timer > 0.0) return;
  // Setting the full period, not adding it, means a long step of 0.2 s draws the rings once and
  // does not catch up.
  ring_timer = kRingPeriod;
  spawn_rings(unit, forced, standing);
}

}  // namespace orvane::battle
