/*
 * Sums what an action does to one target into a record and spends it when the record closes.
 * open_hit_record ties the record to both units, the add functions feed the total, and close turns
 * total, voice and drain into a popup, a sound and a payment. Each of those steps empties what it
 * used, so a second close shows nothing new.
 */
#include "battle/units/hit_record.h"

#include <algorithm>
#include <utility>

#include "battle/unit.h"
#include "core/utilities.h"
#include "services/skill_effects.h"

namespace orvane::battle {

namespace {

// Ten digits at most: a total beyond them is not a number a popup can show.
constexpr double kLargestShown = 9999999999.0;

std::weak_ptr<unit_t> weak_unit(unit_t& unit) {
  // Locking yields an empty pointer for a unit that no shared pointer owns, where shared_from_this
  // would throw.
  return std::static_pointer_cast<unit_t>(unit.weak_from_this().lock());
}

void add_to_total(hit_record_t& record, float amount) {
  if (std::isnan(amount)) return;
  // NaN plus an amount stays NaN, so the first amount has to start from 0.
  if (std::isnan(record.total)) record.total = 0.0f;
  record.total += amount;
}

}  // namespace

hit_record_t::hit_record_t(const hit_record_t& other)
    : attacker(other.attacker),
      target(other.target),
      kind(other.kind),
      total(other.total),
      voice_category(other.voice_category),
      voice_volume(other.voice_volume),
      voice_pan(other.voice_pan) {}

hit_record_t& hit_record_t::operator=(const hit_record_t& other) {
  // The temporary carries no drain, so a drain this record held is dropped as well.
  if (this != &other) *this = hit_record_t(other);
  return *this;
}

hit_record_t::hit_record_t(hit_record_t&& other) noexcept
    : attacker(std::move(other.attacker)),
      target(std::exchange(other.target, {})),
      kind(other.kind),
      total(std::exchange(other.total, 0.0f)),
      voice_category(std::exchange(other.voice_category, 0)),
      voice_volume(other.voice_volume),
      voice_pan(other.voice_pan),
      absorbs(std::move(other.absorbs)) {}

hit_record_t& hit_record_t::operator=(hit_record_t&& other) noexcept {
  attacker = std::move(other.attacker);
  target = std::exchange(other.target, {});
  kind = other.kind;
  total = std::exchange(other.total, 0.0f);
  voice_category = std::exchange(other.voice_category, 0);
  voice_volume = other.voice_volume;
  voice_pan = other.voice_pan;
  absorbs = std::move(other.absorbs);
  return *this;
}

void hit_record_t::add_damage(float amount) { add_to_total(*this, -amount); }

void hit_record_t::close() {
  // These steps read the target and the drain, so they must run before the reset below.
  show_popup();
  play_pending_voice();
  start_drain();
  *this = hit_record_t{};
}

void hit_record_t::show_popup() {
  const float shown = std::exchange(total, NAN);
  const auto unit = target.lock();
  if (!unit || !std::isfinite(shown)) return;
  // With kind 0, a total of -12.5 gives a damage popup of 12. A total of -0.3 still gives one,
  // showing 0, because the unrounded total picks the direction.
  const float direction = kind != 0 ? static_cast<float>(kind) : shown;
  if (direction == 0.0f) return;
  const double amount =
      std::clamp(RoundHalfEven(static_cast<double>(shown)), -kLargestShown, kLargestShown);
  const D3DXVECTOR3 point = unit->get_overlay_position(0.0f);
  if (direction < 0.0f)
    SkillEffectsServices().CreateDamagePopup(point, -amount, unit->is_party);
  else
    SkillEffectsServices().CreateHealPopup(point, amount);
}

void hit_record_t::play_pending_voice() {
  const int32_t category = std::exchange(voice_category, 0);
  if (category == 0) return;
  if (const auto unit = target.lock()) unit->play_voice(category, voice_volume, voice_pan);
}

hit_record_t open_hit_record(unit_t& attacker, unit_t& target, int32_t kind) {
  hit_record_t record;
  record.attacker = weak_unit(attacker);
  record.target = weak_unit(target);
  record.kind = kind;
  return record;
}

void hit_record_add(hit_record_t& record, float amount) { add_to_total(record, amount); }

}  // namespace orvane::battle
