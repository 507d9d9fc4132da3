// Which titles the player owns (table titles in `titles`, weapon and enemy titles as bits of the
// battle totals' words), the list the title selector shows, the title sets and a unit's title slots.
#include <algorithm>
#include <string>

#include "gamedata/item_records.h"
#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/title_ref.h"

namespace orvane::usual {
namespace {

// The first id with a kind byte of 4. The ownership methods turn away ids from here on, which
// leaves kinds 0 to 3.
constexpr uint32_t kNoTitleAbove = 0x4000000;
// The weapon and enemy words lie in separate maps, so bit 31 can serve in both without a clash.
constexpr uint32_t kWeaponOwned = 1u << 31;
constexpr uint32_t kEnemyOwned = 1u << 30;
constexpr uint32_t kOtherEnemyOwned = 1u << 31;
constexpr uint32_t kFitsSlot1And3 = 2;

uint32_t kind_of(uint32_t id) { return id >> 24; }
uint32_t number_of(uint32_t id) { return id & 0xFFFFFF; }
// The number is cut to 24 bits so that a negative map key cannot spill into the kind byte: -1
// becomes 0xFFFFFF.
uint32_t typed_id(uint32_t kind, uint32_t number) { return kind << 24 | number_of(number); }

// Slots 1 and 3 take titles whose row allows them; slots 0 and 2 what `fits_slot_0_2` allows.
bool fits_slot(uint32_t slot, const title_ref_t& title) {
  // A reference without a title row never fits slots 1 and 3.
  if (slot % 2 == 1) return title.title != nullptr && (title.title->flags & kFitsSlot1And3) != 0;
  return title.fits_slot_0_2();
}

// The slot takes the title when the owner has it and it fits; a title naming nothing empties it.
bool put_title(std::array<uint32_t, 4>& slots, uint32_t slot, uint32_t id, const user_t* owner) {
  // Only the number decides, so an id with a kind but number 0 empties the slot too. This comes
  // before the owner test, so a slot can be emptied even when the owner is gone.
  if (number_of(id) == 0) {
    slots[slot] = 0;
    return true;
  }
  // The null test must come first, as has_title is called on the owner. A refusal leaves the
  // slot's old title in place.
  if (owner == nullptr || !owner->has_title(id) || !fits_slot(slot, title_ref_t(id))) return false;
  slots[slot] = id;
  return true;
}

std::string names_of(const std::array<uint32_t, 4>& slots) {
  std::string names;
  for (const uint32_t id : slots) names += title_ref_t(id).display_name();
  return names;
}

// The selector's order: by race between enemy titles, by the item rows' sort numbers between
// weapon titles, else by kind and then number.
bool listed_before(const title_ref_t& a, const title_ref_t& b) {
  // The race and sort number rules need both sides to have the row; a mixed pair, such as a weapon
  // and an enemy title, falls through to the kind.
  if (a.race != nullptr && b.race != nullptr) return a.race->race < b.race->race;
  if (a.item.info != nullptr && b.item.info != nullptr) {
    return a.item.info->sort_number < b.item.info->sort_number;
  }
  const auto kind = [](const title_ref_t& ref) { return static_cast<int8_t>(kind_of(ref.id)); };
  if (kind(a) != kind(b)) return kind(a) < kind(b);
  return number_of(a.id) < number_of(b.id);
}

// Each goes before the first reference that does not order before it.
void insert_listed(std::vector<title_ref_t>& list, title_ref_t ref) {
  // A title equal in order to one already listed goes in front of it, so ties come out in reverse
  // order of insertion.
  const auto place = std::find_if(list.begin(), list.end(), [&ref](const title_ref_t& held) {
    return !listed_before(held, ref);
  });
  list.insert(place, std::move(ref));
}

void insert_resolved(std::vector<title_ref_t>& list, uint32_t id) {
  title_ref_t ref(id);
  // A stored number that no longer finds an item, title or race row is left out of the list.
  if (ref.item.id == 0 && ref.title == nullptr && ref.race == nullptr) return;
  insert_listed(list, std::move(ref));
}

bool always_owned(const titleinf_t& row) { return (row.flags & titleinf_t::kAlwaysOwned) != 0; }

}  // namespace

bool user_t::has_title(uint32_t id) const {
  if (id >= kNoTitleAbove || number_of(id) == 0) return false;
  const uint32_t number = number_of(id);
  // Looks up with find, so asking about a number never adds a word to the map.
  const auto word = [number](const std::map<int32_t, uint32_t>& words, uint32_t bit) {
    const auto it = words.find(static_cast<int32_t>(number));
    return it != words.end() && (it->second & bit) != 0;
  };
  switch (kind_of(id)) {
    case title_ref_t::kTableTitle: {
      // The binary search needs `titles` sorted ascending, which set_title_owned keeps. Titles
      // that are owned by their row's flag are not stored by it, so the row is asked next.
      if (std::binary_search(titles.begin(), titles.end(), number)) return true;
      const titleinf_t* row = find_titleinf(number);
      return row != nullptr && always_owned(*row);
    }
    case title_ref_t::kWeaponTitle: return word(battle_totals.weapons, kWeaponOwned);
    case title_ref_t::kEnemyTitle: return word(battle_totals.enemies, kEnemyOwned);
    // The range test above leaves just one kind for this case.
    default: return word(battle_totals.enemies, kOtherEnemyOwned);
  }
}

void user_t::set_title_owned(uint32_t id, bool flag) {
  if (id >= kNoTitleAbove) return;
  const uint32_t number = number_of(id);
  const auto set_bit = [number, flag](std::map<int32_t, uint32_t>& words, uint32_t bit) {
    const int32_t key = static_cast<int32_t>(number);
    // Giving a title makes the word when it is missing; taking one away never does. Both change a
    // single bit, so the rest of the battle totals' word stays as it was.
    if (flag) {
      words[key] |= bit;
    } else if (const auto it = words.find(key); it != words.end()) {
      it->second &= ~bit;
    }
  };
  switch (kind_of(id)) {
    case title_ref_t::kTableTitle: {
      // Taking away comes before the row lookup, so a number whose row no longer exists can still
      // be removed. A title owned by its row's flag stays owned whatever is removed here.
      if (!flag) {
        titles.erase(std::remove(titles.begin(), titles.end(), number), titles.end());
        return;
      }
      const titleinf_t* row = find_titleinf(number);
      if (row == nullptr || always_owned(*row)) return;
      // Inserts at the sorted place and only when absent, which keeps the list free of duplicates
      // and fit for the binary searches.
      const auto place = std::lower_bound(titles.begin(), titles.end(), number);
      if (place == titles.end() || *place != number) titles.insert(place, number);
      return;
    }
    case title_ref_t::kWeaponTitle: set_bit(battle_totals.weapons, kWeaponOwned); return;
    case title_ref_t::kEnemyTitle: set_bit(battle_totals.enemies, kEnemyOwned); return;
    default: set_bit(battle_totals.enemies, kOtherEnemyOwned); return;
  }
}

std::vector<title_ref_t> user_t::owned_titles() const {
  std::vector<title_ref_t> list;
  for (const titleinf_t& row : title_table) {
    // The walk goes over the table and not over `titles`, so an owned number without a row does
    // not show up. The row is at hand, so the reference is filled directly.
    if (!always_owned(row) && !std::binary_search(titles.begin(), titles.end(), row.id)) continue;
    title_ref_t ref;
    ref.id = row.id;
    ref.title = &row;
    insert_listed(list, std::move(ref));
  }
  for (const auto& [weapon, word] : battle_totals.weapons) {
    if (word & kWeaponOwned) {
      insert_resolved(list, typed_id(title_ref_t::kWeaponTitle, static_cast<uint32_t>(weapon)));
    }
  }
  for (const auto& [race, word] : battle_totals.enemies) {
    if (word & kEnemyOwned) {
      insert_resolved(list, typed_id(title_ref_t::kEnemyTitle, static_cast<uint32_t>(race)));
    }
    // Tested apart from the other bit, because one race can give two titles.
    if (word & kOtherEnemyOwned) {
      insert_resolved(list, typed_id(title_ref_t::kOtherEnemyTitle, static_cast<uint32_t>(race)));
    }
  }
  return list;
}

bool user_t::set_myset_title(uint32_t set, uint32_t slot, uint32_t id) {
  if (slot >= 4) return false;
  // The index makes a missing set with four empty slots, even if the title is then refused. The
  // slot test above comes first, so a bad slot makes no set.
  return put_title(mysets[set], slot, id, this);
}

uint32_t user_t::myset_title(uint32_t set, uint32_t slot) const {
  const auto it = mysets.find(set);
  // A missing set and a slot out of range read the same as an empty slot.
  return it == mysets.end() || slot >= 4 ? 0 : it->second[slot];
}

std::string user_t::myset_title_names(uint32_t set) const {
  const auto it = mysets.find(set);
  return it == mysets.end() ? std::string() : names_of(it->second);
}

bool unit_t::set_title(uint32_t slot, uint32_t id) {
  if (slot >= 4) return false;
  // The locked pointer lives until the call has returned, so the raw pointer stays valid inside
  // it. With the owner gone it is null, and only emptying a slot succeeds.
  return put_title(titles, slot, id, owner.lock().get());
}

std::string unit_t::title_names() const { return names_of(titles); }

}  // namespace orvane::usual
