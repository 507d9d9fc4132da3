// `orvane::battle::field_t`: a field as the battle uses it: the units standing on it, its events,
// its reservations for units not made yet, and the entrances, exits and treasure spots of its side
// document.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/field/field.h"
#include "battle/mode/event.h"
#include "battle/mode/reservations.h"
#include "battle/units.h"

namespace orvane::battle {

class system_t;

class field_t : public field::field_t {
 public:
  struct entrance_t {
    point_t cell;
    int32_t facing = 0;
  };
  // Numbered cells: a treasure spot's places, a named group.
  using numbered_cells_t = std::map<int32_t, point_t>;

  // The field of the base, then the battle's sections of its side document. A malformed section
  // throws std::domain_error "field system additional construction failure. <name> "<section>
  // <message>"", and no field is made.
  static std::shared_ptr<field_t> create(system_t* battle, field::system_t* owner,
                                         system::debug_draw_registry_t* registry, int32_t number,
                                         const std::string& name, draw_callback_t draw_callback,
                                         bool load_now);

  field_t(system_t* battle, field::system_t* owner, system::debug_draw_registry_t* registry,
          int32_t number, const std::string& name, draw_callback_t draw_callback, bool load_now);
  ~field_t() override;

  // The field stops being current: its walk debug draw goes, its shown state kept for the next.
  void unload_model() override;

  // The entrance's cell and facing; cell (INT_MIN, INT_MIN) and facing -1 when there is none.
  entrance_t find_entrance(int32_t entrance) const;
  // The group of the name, or one shared empty group.
  const numbered_cells_t& named_group(const std::string& name) const;

  system_t* battle() const { return battle_; }

  units_t units;
  std::vector<int32_t> races;  // enemy races present, ascending
  std::deque<reserved_enemy_t> reserved_enemies;
  // By cell; a second box reserved on a cell is kept beside the first.
  std::multimap<point_t, treasure_contents_t> reserved_boxes;
  bool boss_here = false;
  bool reached_by_redirect = false;
  bool no_random_treasure = false;
  std::vector<reserved_stash_t> reserved_stashes;
  std::set<int32_t> excluded_stashes;
  std::vector<event_t> events;
  std::deque<hidden_link_t> hidden_links;
  std::deque<hidden_warp_t> hidden_warps;
  std::vector<std::weak_ptr<unit_t>> random_units;
  float camera_override[3];  // yaw, pitch, distance; NaN when not given
  std::map<int32_t, entrance_t> entrances;
  std::multimap<int32_t, cell_rect_t> exits;
  std::map<std::string, numbered_cells_t> treasure_spots;
  std::map<std::string, numbered_cells_t> named_groups;

 private:
  void read_battle_sections();
  void read_entrances(const j2b::value_t& section);
  void read_exits(const j2b::value_t& section);
  void read_treasure_spots(const j2b::value_t& section);

  system_t* battle_;
};

}  // namespace orvane::battle
