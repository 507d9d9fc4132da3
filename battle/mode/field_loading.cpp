// Fields loaded into the battle by its stage: the field itself, its treasure spots joined to the
// stage load's spot lists, the first field made current, and each field's camera override.
#include <algorithm>
#include <cmath>

#include "battle/errors.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/script_arguments.h"
#include "battle/random_shuffle.h"
#include "core/log.h"

namespace orvane::battle {

namespace {

// The spot key's list grows by the field's cells, then is reversed and shuffled twice.
void add_treasure_spots(const battle::field_t& field, spot_lists_t& lists) {
  for (const auto& [key, cells] : field.treasure_spots) {
    // Skipped before lists[key] is touched, since that lookup would create an empty list and the
    // shuffles would reorder spots that earlier fields had put there.
    if (cells.empty()) continue;
    std::vector<treasure_spot_t>& list = lists[key];
    for (const auto& [number, cell] : cells) list.push_back({field.number(), cell});
    // The whole list is reordered, not just the cells added now, so the result depends on the
    // order in which fields are loaded.
    std::reverse(list.begin(), list.end());
    random_shuffle_shared(list.begin(), list.end());
    random_shuffle_shared(list.begin(), list.end());
  }
}

// NaN stands for a value not given, which leaves 0 usable as a real angle or distance.
float field_loading_given_or(float value, float fallback) {
  return std::isnan(value) ? fallback : value;
}

int64_t cells_of(const orvane::field::system_t::fields_t& fields) {
  int64_t cells = 0;
  // Width is widened to 64 bits before the multiplication, so a large grid cannot overflow the
  // product.
  for (const auto& [id, field] : fields)
    cells += int64_t{field->grid()->width} * field->grid()->depth;
  return cells;
}

}  // namespace

// Throws both for an unknown id and for a field of another class, as the cast yields null in
// either case. The returned reference does not keep the field alive.
battle::field_t& system_t::loaded_field(int32_t id) const {
  auto* field = dynamic_cast<battle::field_t*>(find_field(id).get());
  if (field == nullptr) throw make_domain_error("field is not loaded. %d", id);
  return *field;
}

// The first field is admitted whatever its size; after that the total may reach most_field_cells
// but not pass it.
bool system_t::admits_grid(int32_t number, int64_t cells) const {
  if (fields.empty()) return true;
  const int64_t total = cells_of(fields) + cells;
  if (total <= most_field_cells) return true;
  LogPrintf("warning: field %d: the battle's fields would hold %lld cells, more than %lld.", number,
            static_cast<long long>(total), static_cast<long long>(most_field_cells));
  return false;
}

void system_t::load_field(int32_t id, const std::string& name, bool not_current) {
  fields_t::iterator entry;
  try {
    entry = add_field(id, name).first;
  } catch (const std::exception& error) {
    // The cause goes to the log here because the error thrown on carries just the id and the name.
    GetLogStream() << "warning: " << error.what() << std::endl;
    throw make_domain_error("field load failure. %d:%s", id, name.c_str());
  }
  auto* field = dynamic_cast<battle::field_t*>(entry->second.get());
  if (field == nullptr) throw make_domain_error("field load failure. %d:%s", id, name.c_str());
  // Done before the return below, so that fields loaded without becoming current still add their
  // spots.
  if (stage_context) add_treasure_spots(*field, stage_context->lists.spots);
  if (not_current || fields.size() != 1) return;
  field->load_model(nullptr);
  field->units.register_debug_draw(debug_draws);
  current_units = &field->units;
}

// Given values are merged into the stored override and NaN leaves a slot as it was, so yaw and
// pitch can be set by separate calls. The override is kept for a field that is not current, but
// the camera is replaced at once just for the current one.
void system_t::set_camera_override(int32_t id, float yaw, float pitch, float distance) {
  battle::field_t& field = loaded_field(id);
  float* override_values = field.camera_override;
  for (const auto& [slot, value] : {std::pair{0, yaw}, {1, pitch}, {2, distance}})
    if (!std::isnan(value)) override_values[slot] = value;
  if (current_field.get() != &field) return;
  const SFieldCamera& own = field.environment.camera;
  // Slots still NaN after the merge take the field's own camera values.
  replace_camera_record(field_loading_given_or(override_values[0], own.yaw),
                        field_loading_given_or(override_values[1], own.pitch),
                        field_loading_given_or(override_values[2], own.distance));
}

void system_t::replace_camera_record(float yaw, float pitch, float distance) {
  if (!field_camera) return;
  // Works on a copy, so the record's other members carry over and holders of the old record see no
  // change.
  auto record = std::make_shared<graphic::raw_camera_t>(*field_camera->current);
  record->yaw = yaw;
  record->pitch = pitch;
  record->distance = distance;
  field_camera.emplace(record);
}

void system_t::set_event_args(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                              int32_t a5) {
  set_battle_args({script_value_t::from_int(a0), script_value_t::from_int(a1),
                   script_value_t::from_int(a2), script_value_t::from_int(a3),
                   script_value_t::from_int(a4), script_value_t::from_int(a5)});
}

}  // namespace orvane::battle
