// Redirects: on a first entry the party may be carried to the stage's redirect field instead, to
// one of its entrances, with the requested destination kept for the single warp back.
#include <climits>

#include "battle/mode/battle_system.h"
#include "core/random.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kNotCounted = 0xFFFFFFFFu;  // a redirect counter of -1 stays

std::vector<field_destination_t> entrances_of(const battle::field_t* field,
                                              std::initializer_list<int32_t> ids) {
  std::vector<field_destination_t> found;
  if (field == nullptr) return found;
  for (int32_t id : ids) {
    const battle::field_t::entrance_t entrance = field->find_entrance(id);
    if (entrance.cell.x != INT_MIN)
      found.push_back({field->number(), entrance.cell, entrance.facing});
  }
  return found;
}

// Entrances -1 to -9 in that order; else the first of entrances 1 and 2.
std::vector<field_destination_t> arrival_entrances(const battle::field_t* field) {
  std::vector<field_destination_t> found =
      entrances_of(field, {-1, -2, -3, -4, -5, -6, -7, -8, -9});
  if (!found.empty()) return found;
  found = entrances_of(field, {1, 2});
  if (found.size() > 1) found.resize(1);
  return found;
}

}  // namespace

bool system_t::roll_redirect() {
  return odds.redirect_field != 0 && odds.enabled != 0 &&
         RandomFloat() < odds.redirect.current_chance;
}

std::vector<field_destination_t> system_t::redirect_candidates(
    const field_destination_t& requested) {
  if (odds.redirect_candidates.empty()) {
    const auto found = fields.find(odds.redirect_field);
    odds.redirect_candidates = arrival_entrances(
        found != fields.end() ? dynamic_cast<battle::field_t*>(found->second.get()) : nullptr);
  }
  if (odds.redirect_candidates.empty()) return {requested};
  odds.redirect.lower();
  odds.requested = requested;
  return odds.redirect_candidates;
}

void system_t::record_redirect() {
  if (battle_totals->total_haunted != kNotCounted) ++battle_totals->total_haunted;
  if (quest != nullptr && quest->id > 0) user->mutated_quest.insert(-quest->id);
}

}  // namespace orvane::battle
