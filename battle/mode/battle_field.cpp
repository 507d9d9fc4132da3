/*
 * Builds the battle's field on top of the base field and takes it down again. The base is
 * constructed first, then the side document's battle sections fill the tables, among them the
 * entrances that find_entrance looks up. Unloading leaves the units in place; only destruction
 * clears them.
 */
#include "battle/mode/battle_field.h"

#include <climits>
#include <cmath>

#include "battle/errors.h"

namespace orvane::battle {

std::shared_ptr<field_t> field_t::create(system_t* battle, field::system_t* owner,
                                         system::debug_draw_registry_t* registry, int32_t number,
                                         const std::string& name, draw_callback_t draw_callback,
                                         bool load_now) {
  return std::make_shared<field_t>(battle, owner, registry, number, name, std::move(draw_callback),
                                   load_now);
}

field_t::field_t(system_t* battle, field::system_t* owner, system::debug_draw_registry_t* registry,
                 int32_t number, const std::string& name, draw_callback_t draw_callback,
                 bool load_now)
    : field::field_t(owner, registry, number, name, std::move(draw_callback), load_now),
      units(battle, grid()),
      camera_override{NAN, NAN, NAN},
      battle_(battle) {
  // Covers only the battle sections: an error from the base constructor keeps its own text. A
  // throw from here unwinds the base and members without running ~field_t.
  try {
    read_battle_sections();
  } catch (const std::exception& error) {
    throw make_domain_error("field system additional construction failure. %s \"%s\"", name.c_str(),
                            error.what());
  } catch (...) {
    throw make_domain_error("field system additional construction failure. %s", name.c_str());
  }
}

field_t::~field_t() {
  if (system::debug_draw_registry_t* registry = entry_grid()->registry())
    registry->remove_walk_entry();
  // units is declared first and so would be destroyed last; clearing it here lets the units go
  // while the events and reservations still exist.
  units.clear();
}

void field_t::unload_model() {
  if (system::debug_draw_registry_t* registry = entry_grid()->registry();
      registry != nullptr && registry->has_walk_entry()) {
    // Must be read before the entry is removed. The has_walk_entry test keeps a field without an
    // entry from overwriting the kept state.
    g_walk_debug_shown = registry->is_walk_shown();
    registry->remove_walk_entry();
  }
  field::field_t::unload_model();
}

field_t::entrance_t field_t::find_entrance(int32_t entrance) const {
  const auto found = entrances.find(entrance);
  if (found == entrances.end()) return {{INT_MIN, INT_MIN}, -1};
  return found->second;
}

const field_t::numbered_cells_t& field_t::named_group(const std::string& name) const {
  // Static because the caller gets a reference, which must outlive the call.
  static const numbered_cells_t empty;
  const auto found = named_groups.find(name);
  return found != named_groups.end() ? found->second : empty;
}

}  // namespace orvane::battle
