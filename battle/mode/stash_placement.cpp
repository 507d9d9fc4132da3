// Hidden stashes: cell events spread over the fields that allow their id, every such field getting
// one before any gets a second, each kept away from the field's links, events, exits and boxes.
#include <stdexcept>

#include "battle/errors.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/stage_counts.h"
#include "battle/random_shuffle.h"

namespace orvane::battle {

namespace {

constexpr float kStashRadius = 1.8f;
constexpr float kStashMarkerSize = 1.6f;

// All draws of the count come first.
int32_t stash_count(float count) {
  int32_t stashes = 0;
  for (float left = bounded_stage_count(count, "stash"); left > 0; left -= 1)
    if (place_one_more(left)) ++stashes;
  return stashes;
}

// The open cells of the field, shuffled, and the circles around what is on it: built on first use.
field_exclusions_t& stash_cells_of(stash_cell_lists_t& lists, const battle::field_t& field) {
  if (field.entry_grid()->open_count() == 0) throw std::runtime_error("empty.");
  auto [entry, made] = lists.try_emplace(field.number());
  if (made) entry->second = field_exclusions(field);
  return entry->second;
}

}  // namespace

void system_t::add_stashes(float count, int32_t stash, int32_t amount, stash_cell_lists_t& lists) {
  const int32_t stashes = stash_count(count);
  std::vector<battle::field_t*> candidates;
  for (auto& [number, field] : fields) {
    auto* battle_field = dynamic_cast<battle::field_t*>(field.get());
    if (battle_field != nullptr && !battle_field->excluded_stashes.contains(stash))
      candidates.push_back(battle_field);
  }
  if (candidates.empty()) return;
  std::vector<battle::field_t*> pool;
  for (int32_t placed = 0; placed < stashes; ++placed) {
    if (pool.empty()) {
      pool = candidates;
      random_shuffle_shared(pool.begin(), pool.end());
    }
    battle::field_t& field = *pool.back();
    pool.pop_back();
    add_stash(field, stash, amount, lists);
  }
}

void system_t::add_stash(battle::field_t& field, int32_t stash, int32_t amount,
                         stash_cell_lists_t& lists) {
  if (current_field.get() != &field) {
    field.reserved_stashes.push_back({stash, amount});
    return;
  }
  if (field.excluded_stashes.contains(stash)) throw make_domain_error("not set stash. %d", stash);
  field_exclusions_t& cells = stash_cells_of(lists, field);
  while (!cells.candidates.empty()) {
    const point_t cell = cells.candidates.back();
    cells.candidates.pop_back();
    if (!is_free_candidate(cell, cells.circles)) continue;
    add_exclusion(cell, kStashRadius, cells.circles);
    field.events.push_back(make_cell_event(field, cell, stash, amount, kStashMarkerSize));
    return;
  }
}

}  // namespace orvane::battle
