/*
 * Finds or opens the hit record for a target, attacker and drain flag in a map the event holds by
 * shared pointer. The deleter closes the record, so erasing entries or dropping the map is what
 * ends it.
 */
#include "battle/units/post_actions.h"

#include <memory>

#include "battle/units/hit_record.h"

namespace orvane::battle {

namespace {

// A record that closes itself when its last holder lets it go.
std::shared_ptr<hit_record_t> closing_record(hit_record_t record) {
  return std::shared_ptr<hit_record_t>(new hit_record_t(std::move(record)), [](hit_record_t* held) {
    held->close();
    delete held;
  });
}

void take_out(unit_t::post_actions_t* records, const unit_t::pa_key_t& key) {
  if (records != nullptr) records->erase(key);
}

}  // namespace

hit_record_t& hit_record_for(unit_t::action_event_t& event, unit_t& target, unit_t& attacker,
                             bool damage_kind, bool drain) {
  if (!event.post_actions) event.post_actions = std::make_shared<unit_t::post_actions_t>();
  std::shared_ptr<hit_record_t>& record = (*event.post_actions)[{&target, &attacker, drain}];
  if (!record) {
    record = closing_record(open_hit_record(attacker, target, damage_kind ? -1 : 0));
  } else if (damage_kind && record->kind == 0) {
    // A record opened by a harmless hit is raised by a later damaging one, and is not lowered
    // again.
    record->kind = -1;
  }
  return *record;
}

void close_hit_record_now(unit_t::action_event_t& event, unit_t& target, unit_t& attacker) {
  const unit_t::pa_key_t key{&target, &attacker, false};
  // The event and the running skill may hold different maps, so the key leaves both.
  take_out(event.post_actions.get(), key);
  take_out(attacker.skill.post_actions.get(), key);
}

}  // namespace orvane::battle
