// `battle::player_control_t`: the battle's hold on the player's unit and its item stock: the items
// of the player's five item slots are lent to the battle for its length, their counts spent by the
// command bar and the auto-use rule, and what is left given back at its end.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle/field/point.h"
#include "gamedata/item_id.h"
#include "services/game_database.h"

namespace orvane::usual {
class user_t;
class unit_t;
}  // namespace orvane::usual

namespace orvane::battle {

class system_t;
class unit_t;
class field_t;

class player_control_t {
 public:
  struct slot_entry_t {
    int32_t item = 0;                  // the item id's bits
    std::array<uint32_t, 4> values{};  // the extra row's stock values
    int32_t count = 0;
    int32_t starting_count = 0;
  };

  player_control_t(std::shared_ptr<usual::user_t> user, system_t* battle);
  ~player_control_t();
  player_control_t(const player_control_t&) = delete;
  player_control_t& operator=(const player_control_t&) = delete;

  // Releases an earlier binding, takes the unit onto its field's list, lends the slots' items.
  void bind(const std::shared_ptr<unit_t>& unit, const std::shared_ptr<usual::unit_t>& record);
  // Gives the unspent items back and lets the unit go.
  void release();
  // Puts the bound unit on another field at the cell and facing.
  void move(int32_t facing, const std::shared_ptr<field_t>& field, point_t cell);
  // Keeps the bound unit's weapon slot as its command record; nothing without a bound unit or for a
  // slot with neither a weapon nor a decoration row.
  void set_command(const item_t& command);

  slot_entry_t slot_entry(int32_t slot) const;
  int32_t slot_count(int32_t slot) const;

  const std::shared_ptr<unit_t>& unit() const { return unit_; }
  const std::vector<int32_t>& auto_use_order() const { return auto_use_order_; }
  const item_t& command() const { return command_; }
  // The item rows of the unit's weapon and decoration slots, null for an empty slot.
  const std::array<const iteminf_t*, 2>& equipment() const { return equipment_; }
  std::map<int32_t, slot_entry_t>& slot_entries() { return slot_entries_; }

  // The command slot 0-6 the decide key uses: items 0-4, the skill 5, the bomb 6.
  int32_t selected_slot = 0;

 private:
  void lend_slot(int32_t slot, item_id item, std::multimap<float, int32_t>& auto_use);

  std::shared_ptr<usual::user_t> user_;
  system_t* battle_;
  std::shared_ptr<usual::unit_t> record_;
  std::shared_ptr<unit_t> unit_;
  int32_t last_warp_count_ = 0;
  point_t last_cell_;
  item_t command_;
  std::array<const iteminf_t*, 2> equipment_{};
  std::map<int32_t, slot_entry_t> slot_entries_;
  std::vector<int32_t> auto_use_order_;
};

}  // namespace orvane::battle
