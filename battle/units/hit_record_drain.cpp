// The drains of hit records: what an action took from one unit gathered for the unit that drains
// it, and paid back once the record closes, through the battle's drain visual.
#include <cmath>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/hit_record.h"
#include "battle/units/skin/skin.h"
#include "gamedata/btl_config.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kDrainFactor = 81;

// Halfway between the unit's feet and the point above it.
field::field_location_t midpoint_of(const unit_t& unit) {
  const D3DXVECTOR3 above = unit.get_overlay_position(0.0f);
  // Without a skin there is no feet point, so the middle falls on the point above the unit.
  const D3DXVECTOR3 feet = unit.body.skin ? unit.body.skin->position : above;
  const D3DXVECTOR3 middle = (above + feet) * 0.5f;
  return {1, middle.x, middle.y, middle.z};
}

}  // namespace

float absorb_share(int32_t pending) {
  if (pending <= 1) return 1.0f;
  double harmonic = 0.0;
  // For 3 pending the sum is 1 + 1/2 = 1.5 and the share (1 + 0.75) / 3, about 0.58; for 2 pending
  // it is 0.75.
  for (int32_t k = 1; k < pending; ++k) harmonic += 1.0 / k;
  return static_cast<float>((1.0 + harmonic / 2.0) / pending);
}

bool add_absorb(std::shared_ptr<int32_t>& pending, hit_record_t& record, float amount) {
  // Written as a negation so that NaN is refused as well.
  if (!(amount > 0.0f)) return false;
  if (record.absorbs) {
    record.absorbs->total += amount;
    record.absorbs->pending = pending;
    // The counter goes up for each amount taken, even when the record already holds a drain.
    if (pending) ++*pending;
    return true;
  }
  const auto drained = record.target.lock();
  const auto drainer = record.attacker.lock();
  // Checked before the counter is made, so a refused drain leaves pending as it was.
  if (!drained || !drainer) return false;
  if (!pending) pending = std::make_shared<int32_t>(0);
  auto absorbs = std::make_unique<absorbs_t>();
  absorbs->system = drainer->system;
  absorbs->drained = drained;
  absorbs->drainer = drainer;
  absorbs->drained_point = midpoint_of(*drained);
  absorbs->drainer_point = midpoint_of(*drainer);
  absorbs->pending = pending;
  absorbs->total = amount;
  record.absorbs = std::move(absorbs);
  ++*pending;
  return true;
}

bool hit_record_t::start_drain() {
  if (!absorbs) return false;
  const std::unique_ptr<absorbs_t> drain = std::move(absorbs);
  // The units may have moved since the drain began; one that is gone keeps the point taken then.
  if (const auto drained = drain->drained.lock()) drain->drained_point = midpoint_of(*drained);
  const auto drainer = drain->drainer.lock();
  if (drainer) drain->drainer_point = midpoint_of(*drainer);
  float factor = btl_config_float(kDrainFactor, 1.0f);
  // The counter is read at payment, so amounts counted on it by other records lower this share
  // too: 100 drained with 2 pending pays 75 at a factor of 1.
  if (drain->pending) factor *= absorb_share(*drain->pending);
  const float amount = drain->total * factor;
  if (drain->system != nullptr && drainer)
    drain->system->queue_drain(drain->drained_point, drain->drainer_point, drainer, amount);
  return true;
}

}  // namespace orvane::battle
