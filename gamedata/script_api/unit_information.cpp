// The 13 unit information codes over a player character of the current player, chosen by its race:
// a table of one reader and one writer per code.
#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "gamedata/multibyte_order.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "gamedata/script_api/game_information.h"
#include "gamedata/script_api/information_code.h"
#include "gamedata/title_ref.h"
#include "script/script_binder.h"

namespace orvane {
namespace {

using usual::unit_t;

using unit_code_t = information_code_t<unit_t>;

// Shared answer for a race with no unit, a code with no reader and an index the reader doesn't
// know.
const script_value_t kUnitInformationNothing{};
constexpr int32_t kOffsetIndex = 3;

// Numbers go out as doubles, which hold each 32-bit unsigned value exactly, so an experience of
// 4294967295 isn't rounded.
script_value_t unit_information_real_value(double v) { return script_value_t::from_double(v); }

// The experience the next level begins at; 4294967295 when the level cap stops the unit.
double next_level_exp(const unit_t& unit) {
  const usual::unit_level_t& level = unit.level;
  // The cap is tested first, so no total is asked for a level past it.
  if (level.level >= level.level_cap) return std::numeric_limits<uint32_t>::max();
  return level.total(level.level + 1);
}

// Index 0 is the final value, 1 the stat, 2 the equipment's share and 3 the script offset. Only 3
// can be written, through write_hp_offset.
script_value_t read_hp(unit_t& unit, int32_t index) {
  switch (index) {
    case 0: return unit_information_real_value(unit.max_hp(unit.stats().hp));
    case 1: return unit_information_real_value(unit.stats().hp);
    case 2: return unit_information_real_value(unit.equip_hp_bonus());
    case kOffsetIndex: return unit_information_real_value(unit.offset_hp);
    default: return kUnitInformationNothing;
  }
}

// Takes the same indexes as read_hp, but power() needs no stat handed in.
script_value_t read_power(unit_t& unit, int32_t index) {
  switch (index) {
    case 0: return unit_information_real_value(unit.power());
    case 1: return unit_information_real_value(unit.stats().power);
    case 2: return unit_information_real_value(unit.equip_power_bonus());
    case kOffsetIndex: return unit_information_real_value(unit.offset_power);
    default: return kUnitInformationNothing;
  }
}

// The offsets are set through their code's index 3, the other two kept.
bool write_hp_offset(unit_t& unit, int32_t index, const script_value_t& value) {
  // False tells the caller that nothing was written; indexes 0 to 2 are results and can't be set.
  if (index != kOffsetIndex) return false;
  // set_offsets takes all three offsets at once, in the order HP, power, critical, so each of the
  // three writers passes the unit's current values for the two it leaves alone.
  unit.set_offsets(value.to_float(), unit.offset_power, unit.offset_critical);
  return true;
}
bool write_power_offset(unit_t& unit, int32_t index, const script_value_t& value) {
  if (index != kOffsetIndex) return false;
  unit.set_offsets(unit.offset_hp, value.to_float(), unit.offset_critical);
  return true;
}
bool write_critical_offset(unit_t& unit, int32_t index, const script_value_t& value) {
  if (index != kOffsetIndex) return false;
  unit.set_offsets(unit.offset_hp, unit.offset_power, value.to_float());
  return true;
}

// A key puts the item on (index -1: the slot its record allows; 0 or 1: that slot); the key 0
// takes the slot's item off.
bool write_equip(unit_t& unit, int32_t index, const script_value_t& value) {
  const uint32_t key = value.to_uint();
  const bool slot = index == usual::EQUIPTYPE_Weapon || index == usual::EQUIPTYPE_Decor;
  // Removal needs a real slot: key 0 with index -1 gives false, and the short circuit keeps
  // unequip from seeing a bad index. This comes before the item is built, so key 0 never becomes
  // an item.
  if (key == 0) return slot && unit.unequip(index).removed;
  // Built for the unit's own race, just as the UINF_CanEquip reader does, so both ask about the
  // same item.
  const item_t item = make_equip_item(item_id::from_bits(key), unit.race());
  if (index == -1) return unit.equip(item).allowed;
  // Index 1 puts the item into slot 1; index 5 gives false without calling equip_into.
  return slot && unit.equip_into(item, index).allowed;
}

script_value_t read_title_text(unit_t& unit, int32_t index) {
  // Index -1 asks for the joined text of the titles, so it must be handled before the range check
  // below, which would refuse it.
  if (index == -1) return script_value_t::from_text(unit.title_names());
  if (index < 0 || index >= 4) return kUnitInformationNothing;
  // Resolves the stored id on each read. It uses name(), not display_name(), so a title whose row
  // hides its name still gives its text here.
  return script_value_t::from_text(title_ref_t(unit.titles[static_cast<size_t>(index)]).name());
}

// A row's position is its code, so the empty rows must stay: they keep UINF_Equip at 8 and
// UINF_Critical at 12. A row with one function can be read but not written.
const unit_code_t kUnitCodes[] = {
    /* UINF_None */ {},
    /* UINF_Name */
    {[](unit_t& u, int32_t i) {
      return i == 0 ? script_value_t::from_text(std::string(field_text(u.race_record->name)))
                    : kUnitInformationNothing;
    }},
    /* UINF_Level */
    {[](unit_t& u, int32_t i) {
       return i == 0 ? script_value_t::from_uint(u.level.level) : kUnitInformationNothing;
     },
     [](unit_t& u, int32_t i, const script_value_t& v) {
       // A negative level becomes 0 before the cast; -3 would otherwise turn into 4294967293. The
       // comma drops what set_level gives, so index 0 always answers true.
       return i == 0 && (u.set_level(static_cast<uint32_t>(std::max(v.to_int(), 0))), true);
     }},
    /* UINF_Experience */
    {[](unit_t& u, int32_t i) {
       if (i == 0) return unit_information_real_value(u.level.exp);
       return i == 1 ? unit_information_real_value(next_level_exp(u)) : kUnitInformationNothing;
     },
     [](unit_t& u, int32_t i, const script_value_t& v) {
       // Clamped while still 64 bits wide, since the cast to 32 bits would wrap: 5000000000 is
       // stored as 4294967295, not 705032704, and -5 as 0.
       const int64_t exp = std::clamp<int64_t>(truncated_int64(v.to_double()), 0,
                                               std::numeric_limits<uint32_t>::max());
       return i == 0 && (u.set_exp(static_cast<uint32_t>(exp)), true);
     }},
    /* UINF_HP */ {read_hp, write_hp_offset},
    /* UINF_Power */ {read_power, write_power_offset},
    /* UINF__reserve_1 */ {},
    /* UINF__reserve_2 */ {},
    /* UINF_Equip */
    {[](unit_t& u, int32_t i) {
       return i == 0 || i == 1 ? script_value_t::from_uint(u.equips[static_cast<size_t>(i)].id)
                               : kUnitInformationNothing;
     },
     write_equip},
    /* UINF_CanEquip */
    {[](unit_t& u, int32_t i) {
      // The index carries an item key here, not a position. The cast keeps its bits, so a key with
      // the top bit set, which arrives as a negative number, still works.
      const item_t item = make_equip_item(item_id::from_bits(static_cast<uint32_t>(i)), u.race());
      const usual::equip_result_t can = u.equip_slot_for(item);
      // Gives the slot the item would go into, or -1 when it isn't allowed; 0 is a valid slot, so
      // scripts must compare with -1.
      return script_value_t::from_int(can.allowed ? can.slot : -1);
    }},
    /* UINF_Title */
    {[](unit_t& u, int32_t i) {
       return i >= 0 && i < 4 ? script_value_t::from_uint(u.titles[static_cast<size_t>(i)])
                              : kUnitInformationNothing;
     },
     [](unit_t& u, int32_t i, const script_value_t& v) {
       return u.set_title(static_cast<uint32_t>(i), v.to_uint());
     }},
    /* UINF_TitleText */ {read_title_text},
    /* UINF_Critical */
    {[](unit_t& u, int32_t i) {
       return i == kOffsetIndex ? unit_information_real_value(u.offset_critical)
                                : kUnitInformationNothing;
     },
     write_critical_offset},
};
// Catches a row added or dropped, which would shift the codes after it; the order itself has to be
// kept by hand.
static_assert(std::size(kUnitCodes) == 13);

}  // namespace

script_value_t read_unit_information(int32_t race, int32_t code, int32_t index) {
  return RunGameNative(kUnitInformationNothing, [&] {
    // The shared pointer is held until the reader returns, so the unit it gets by reference stays
    // alive.
    const std::shared_ptr<unit_t> unit = usual::current_user()->find_unit(race);
    const unit_code_t* entry = find_information_code(kUnitCodes, code);
    if (unit == nullptr || entry == nullptr || entry->read == nullptr)
      return kUnitInformationNothing;
    return entry->read(*unit, index);
  });
}

bool write_unit_information(int32_t race, int32_t code, int32_t index,
                            const script_value_t& value) {
  return RunGameNative(false, [&] {
    const std::shared_ptr<unit_t> unit = usual::current_user()->find_unit(race);
    const unit_code_t* entry = find_information_code(kUnitCodes, code);
    // The tests run left to right, so the writer is called only with a unit and a row that has
    // one. Its own answer becomes the result.
    return unit != nullptr && entry != nullptr && entry->write != nullptr &&
           entry->write(*unit, index, value);
  });
}

}  // namespace orvane
