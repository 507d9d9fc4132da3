// A character's equipment: which slot an item takes, putting it on and taking it off through the
// equipment rental of the owner's stock, and the bonuses the two slots give.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "core/log.h"
#include "core/utilities.h"
#include "gamedata/item_effects.h"
#include "gamedata/item_records.h"
#include "gamedata/multibyte_order.h"
#include "gamedata/player/record_texts.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "gamedata/weapon_attack.h"

namespace orvane::usual {
namespace {

constexpr int32_t kValueEffect = 10;
// The types are doubles so that they compare directly with an effect's truncated first value.
constexpr double kHpType = 24;
constexpr double kPowerType = 1;
constexpr double kCriticalType = 5;

bool is_empty(const item_t& item) { return id_of(item).is_none(); }

// The flat and rate sums of the value effects of one type over both slots; NaN values are skipped.
struct effect_sums_t {
  double flat = 0.0;
  double rate = 0.0;

  // The rate works on the base alone: flat 10 and rate 0.2 on a base of 200 give 10 + 40 = 50. A
  // zero rate leaves the base out, so an infinite base cannot turn the sum into NaN.
  double bonus_on(double base) const { return rate != 0.0 ? flat + rate * base : flat; }
};

effect_sums_t effect_sums(const std::array<item_t, EQUIPTYPE_Max>& equips, double type) {
  effect_sums_t sums;
  for (const item_t& item : equips) {
    for (const availinf_t* effect : equip_avails(item)) {
      // The type is compared truncated but never converted: a NaN or huge type matches nothing.
      if (effect->kind != kValueEffect || std::trunc(effect->values[0]) != type) continue;
      // Each number is tested by itself, so a NaN in one does not drop the other. Rates add up and
      // do not compound: 0.1 and 0.2 make 0.3.
      if (!std::isnan(effect->first_value())) sums.flat += effect->first_value();
      if (!std::isnan(effect->second_value())) sums.rate += effect->second_value();
    }
  }
  return sums;
}

// "warning: <word> mismatch. " with the race's name, the item and its stock before the move.
void log_mismatch(const char* word, const unit_t& unit, const item_t& item,
                  const item_stock_t& before) {
  std::ostringstream line;
  line << "warning: " << word << " mismatch. " << field_text(unit.race_record->name) << ' '
       << debug_text(item) << ' ';
  item_stock_text(line, before);
  GetLogStream() << line.str() << '\r' << std::endl;
}

// One of the item back from the equipment rental into the free count.
void return_from_rental(user_t& owner, const unit_t& unit, const item_t& item) {
  // A copy, because the move changes the entry and the log must show the state before it.
  const item_stock_t before = owner.stock(id_of(item));
  // The result is the amount moved. Any other amount is logged, and taking the item off goes on
  // regardless.
  if (owner.move_to_rental(id_of(item), BTLRENTAL_EQUIP, -1) != -1) {
    log_mismatch("unequip", unit, item, before);
  }
}

}  // namespace

float unit_t::equip_hp_bonus() {
  return static_cast<float>(effect_sums(equips, kHpType).bonus_on(stats().hp));
}

float unit_t::equip_power_bonus() {
  effect_sums_t sums = effect_sums(equips, kPowerType);
  for (const item_t& item : equips) {
    // Weapon attack joins the flat part, so rates do not raise it: attack 50, flat 5 and rate 0.1
    // on a base power of 200 give 55 + 20 = 75.
    if (item.weapon != nullptr) sums.flat += weapon_attack(item, *item.weapon);
  }
  return static_cast<float>(sums.bonus_on(stats().power));
}

float unit_t::equip_critical_bonus() {
  double critical = 0.0;
  for (const item_t& item : equips) {
    if (item.weapon != nullptr) critical += item.weapon->critical;
  }
  const effect_sums_t sums = effect_sums(equips, kCriticalType);
  // Here the rate raises the weapons' own critical and the flat part comes after, unraised. A
  // critical of 0.05 with rate 0.5 and flat 0.02 gives 0.075 + 0.02 = 0.095, returned as 9.5
  // percent.
  if (sums.rate != 0.0) critical *= 1.0 + sums.rate;
  if (sums.flat != 0.0) critical += sums.flat;
  return static_cast<float>(critical * 100.0);
}

float unit_t::max_hp(float base_hp) {
  // Halves round to the even number, so 100.5 gives 100 and 101.5 gives 102. However large a
  // negative bonus is, 1 HP is left.
  return std::max(RoundHalfEvenF(base_hp + equip_hp_bonus()), 1.0f);
}

float unit_t::power_from(float base_power) {
  return std::max(RoundHalfEvenF(base_power + equip_power_bonus()), 0.0f);
}

float unit_t::power() { return power_from(stats().power); }

equip_result_t unit_t::equip_slot_for(const item_t& item) const {
  if (is_empty(item) || item.info == nullptr) return {};
  // A weapon with race -1 goes on any character; any other must match this one's race.
  if (item.weapon != nullptr && item.weapon->race != -1 && item.weapon->race != race()) return {};
  const int32_t side = item.info->equip_side();
  if (side != EQUIPTYPE_Weapon && side != EQUIPTYPE_Decor) return {};
  return {true, side};
}

equip_result_t unit_t::equip_slot_with_row(const item_t& item) const {
  const equip_result_t result = equip_slot_for(item);
  // For a refused item the slot is -1 and the decor row is looked at, which does no harm because
  // the result also needs `allowed`.
  const bool has_row =
      result.slot == EQUIPTYPE_Weapon ? item.weapon != nullptr : item.decor != nullptr;
  return result.allowed && has_row ? result : equip_result_t{};
}

equip_result_t unit_t::equip(const item_t& item) {
  return equip_step(item, equip_slot_with_row(item));
}

equip_result_t unit_t::equip_into(const item_t& item, int32_t slot) {
  const equip_result_t result = equip_slot_with_row(item);
  // The slot asked for can only confirm the item's own side, never override it; a different slot
  // is a refusal.
  return equip_step(item, result.slot == slot ? result : equip_result_t{});
}

equip_result_t unit_t::equip_step(const item_t& item, equip_result_t allowed) {
  if (!allowed.allowed) return {};
  item_t& worn = equips[allowed.slot];
  // Putting on what is already worn succeeds without touching the stock, so no count moves out and
  // back.
  if (id_of(worn) == id_of(item)) return allowed;
  const std::shared_ptr<user_t> user = owner.lock();
  // Tested before the worn item comes off, so a refusal leaves the character dressed as before. At
  // least one free item is needed.
  if (user == nullptr || user->stock(id_of(item)).count <= 0) return {};
  if (!is_empty(worn)) {
    // The old item goes back to the free count before the slot is emptied, since `worn` refers to
    // the slot itself and its id is still needed.
    return_from_rental(*user, *this, worn);
    worn = {};
  }
  const item_stock_t before = user->stock(id_of(item));
  // A move that does not report exactly 1 is logged but does not stop the item from going on.
  if (user->move_to_rental(id_of(item), BTLRENTAL_EQUIP, 1) != 1) {
    log_mismatch("equip", *this, item, before);
  }
  worn = item;
  return allowed;
}

unequip_result_t unit_t::unequip(int32_t slot) {
  // Must come before the array access; it also turns away the -1 that a refused equip_result_t
  // carries.
  if (slot != EQUIPTYPE_Weapon && slot != EQUIPTYPE_Decor) return {};
  item_t& worn = equips[slot];
  const std::shared_ptr<user_t> user = owner.lock();
  // Without the owner there is no stock to give the item back to, so it stays on.
  if (is_empty(worn) || user == nullptr) return {};
  return_from_rental(*user, *this, worn);
  // Hands the item out and empties the slot in one step. The rental return must come first,
  // because it reads the item through the slot.
  return {true, std::exchange(worn, item_t{})};
}

}  // namespace orvane::usual
