/*
 * Binding ties a unit and its player record to this object, lends the item slots to the battle and
 * builds the auto-use order; release undoes this and settles the stock. Lent items sit in a
 * per-slot map holding the starting and remaining counts, and the difference is what was spent.
 * Bind releases first and the destructor releases last, so lent items go back before a new loan or
 * the object's end.
 */
#include "battle/mode/player_control.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "battle/mode/battle_field.h"
#include "battle/unit.h"
#include "core/log.h"
#include "gamedata/ability_records.h"
#include "gamedata/item_effects.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"

namespace orvane::battle {

namespace {

constexpr int32_t kSlotCount = 5;
constexpr int32_t kAutoUse = 11;
constexpr int32_t kHeal = 12;
constexpr int32_t kWeaponModelSlot = 2;

// Needs an item with an extra row; lend_slot checks for one before calling.
int32_t per_battle_limit(const item_t& item) {
  return static_cast<int32_t>(item.extra->count_limit);
}

float heal_amount(const effect_list_t& effects, float max_hp) {
  float amount = 0;
  for (const availinf_t* effect : effects) {
    if (effect == nullptr || effect->kind != kHeal) continue;
    // A heal's own numbers, as it heals: a fixed amount, then a fraction of the maximum.
    const float fixed = static_cast<float>(effect->values[0]);
    const float fraction = static_cast<float>(effect->values[1]) * max_hp;
    // The best single figure wins and nothing is summed: a fixed 50 and a fraction of 0.25 at 400
    // maximum hit points give 100. With no heal effect the result is 0.
    amount = std::max(amount, std::max(fixed, fraction));
  }
  return amount;
}

bool marked_for_auto_use(const effect_list_t& effects) {
  return std::any_of(effects.begin(), effects.end(),
                     [](const availinf_t* e) { return e != nullptr && e->kind == kAutoUse; });
}

}  // namespace

player_control_t::player_control_t(std::shared_ptr<usual::user_t> user, system_t* battle)
    : user_(std::move(user)), battle_(battle) {}

player_control_t::~player_control_t() { release(); }

void player_control_t::bind(const std::shared_ptr<unit_t>& unit,
                            const std::shared_ptr<usual::unit_t>& record) {
  release();
  record_ = record;
  if (const auto field = std::dynamic_pointer_cast<field_t>(unit->get_field()))
    field->units.add(unit);
  // Set before the slots are lent and the command is taken: lend_slot reads the unit's maximum hit
  // points, and set_command does nothing without a unit.
  unit_ = unit;
  last_warp_count_ = unit->battle.warp_count;
  last_cell_ = unit->cell;
  for (size_t slot = 0; slot < equipment_.size(); ++slot)
    equipment_[slot] = record ? record->equips[slot].info : nullptr;
  slot_entries_.clear();
  // Sorted by heal amount, so the weakest heal is used first and equal amounts keep slot order:
  // slots 0, 1 and 2 healing 100, 30 and 100 give the order 1, 0, 2.
  std::multimap<float, int32_t> auto_use;
  for (int32_t slot = 0; slot < kSlotCount && user_; ++slot) {
    const item_id item = user_->itemslots[slot];
    if (!item.is_none()) lend_slot(slot, item, auto_use);
  }
  auto_use_order_.clear();
  for (const auto& [amount, slot] : auto_use) auto_use_order_.push_back(slot);
  if (record) set_command(record->equips[usual::EQUIPTYPE_Weapon]);
  take_weapon_actions();
}

// The weapon's model takes the place of the one the last command hung, and the unit's values follow
// the new command. A skin table without the weapon's point is logged and the model left off.
void player_control_t::set_command(const item_t& command) {
  if (!unit_ || (command.weapon == nullptr && command.decor == nullptr)) return;
  // Read before command_ is overwritten, since the attach call needs the weapon whose model is
  // being replaced.
  const weaponinf_t* previous = command_.weapon;
  command_ = command;
  if (command.weapon != nullptr) {
    try {
      unit_->attach_equipment_model(kWeaponModelSlot, *command.weapon, previous);
    } catch (const std::exception& error) {
      LogPrintf("error: %s", error.what());
    }
  }
  unit_->refresh_derived(false);
}

void player_control_t::lend_slot(int32_t slot, item_id item,
                                 std::multimap<float, int32_t>& auto_use) {
  const item_t resolved = resolve_item(item);
  // Only an item with a battle row that allows it can be used in a battle.
  if (resolved.extra == nullptr || resolved.extra->battle_usable == 0) return;
  slot_entry_t entry;
  entry.item = static_cast<int32_t>(item.bits());
  std::copy_n(resolved.extra->stock_values, entry.values.size(), entry.values.begin());
  const int32_t free = user_->stock(item).count;
  // With 8 in stock and a limit of 5, 5 are lent; a negative figure becomes 0. A slot lent 0 keeps
  // its entry.
  const int32_t count = std::max(std::min(free, per_battle_limit(resolved)), 0);
  entry.count = entry.starting_count = count;
  slot_entries_[slot] = entry;
  user_->move_to_rental(item, usual::BTLRENTAL_BATTLE, count);
  const effect_list_t effects = avails(resolved);
  if (marked_for_auto_use(effects)) auto_use.emplace(heal_amount(effects, unit_->max_hp), slot);
}

// Clearing the entries and the unit makes a second call harmless to the stock: nothing is returned
// or deducted twice.
void player_control_t::release() {
  for (const auto& [slot, entry] : slot_entries_) {
    if (entry.item == 0 || entry.starting_count == 0 || !user_) continue;
    const item_id item = item_id::from_bits(static_cast<uint32_t>(entry.item));
    // The whole loan is reversed first, then the spent part is deducted: 5 lent with 2 left moves
    // -5 on the rental and adds -3 to the item count.
    user_->move_to_rental(item, usual::BTLRENTAL_BATTLE, -entry.starting_count);
    user_->add_item_count(item, entry.count - entry.starting_count);
  }
  slot_entries_.clear();
  // The equipment the command hung comes off with the binding.
  if (unit_) unit_->remove_appended_models();
  // Has to run before the reset below, because the list is reached through the unit.
  if (unit_ && unit_->list != nullptr) unit_->list->remove(unit_.get());
  unit_.reset();
  record_.reset();
  main_action = item_skill_action = held_action = nullptr;
  gauge_skills.clear();
  cooldowns.clear();
  queued_command = -1;
  walking = hold_move = false;
  hold_deadline = 0.0;
  command_ = {};
  equipment_ = {};
}

void player_control_t::move(int32_t facing, const std::shared_ptr<field_t>& field, point_t cell) {
  if (!unit_) return;
  unit_->move_to_field(field, cell);
  unit_->facing = facing;
  unit_->set_facing(facing, true);
  // The unit leaves its list before joining the new field's; with a null field it is added to
  // none.
  if (unit_->list != nullptr) unit_->list->remove(unit_.get());
  if (field) field->units.add(unit_);
}

player_control_t::slot_entry_t player_control_t::slot_entry(int32_t slot) const {
  const auto found = slot_entries_.find(slot);
  if (found == slot_entries_.end()) return {};
  slot_entry_t entry = found->second;
  // The copy describes the item only, with both counts zeroed; the live count comes from
  // slot_count.
  entry.count = entry.starting_count = 0;
  return entry;
}

int32_t player_control_t::slot_count(int32_t slot) const {
  const auto found = slot_entries_.find(slot);
  return found != slot_entries_.end() ? found->second.count : 0;
}

}  // namespace orvane::battle
