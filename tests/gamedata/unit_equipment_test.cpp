// Equipment: the starting items, which slot an item takes, putting on and taking off through the
// equipment rental with its mismatch lines, and the bonuses on HP, power and critical.
#include <gtest/gtest.h>

#include <cstring>

#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "tests/gamedata/player_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;
using namespace orvane::usual;

// The tests put items on and off a character and check the two sides that must agree: the
// character's slots and the user's stock. Equipping moves a piece from the free count to the
// equipment rental and unequipping moves it back, while the total stays the same. A disagreement
// between the two is written to log_. Later tests read the HP, power and critical values that the
// worn items change.
class UnitEquipmentTest : public PlayerTables {
 protected:
  void SetUp() override {
    PlayerTables::SetUp();
    user = current_user();
    first = user->find_unit(RACE_Player1);
  }

  item_t Item(item_id id) { return make_equip_item(id, RACE_Player1); }
  const item_stock_t& Stock(item_id id) { return user->stock(id); }

  // This pointer shares ownership of the user, so a test that needs the user gone must reset it as
  // well as call clear_users().
  std::shared_ptr<user_t> user;
  std::shared_ptr<unit_t> first;
};

TEST_F(UnitEquipmentTest, NewCharactersWearTheirStartingItemsFromTheStock) {
  EXPECT_EQ(id_of(first->equips[EQUIPTYPE_Weapon]), kSword);
  EXPECT_EQ(id_of(user->find_unit(RACE_Player2)->equips[EQUIPTYPE_Decor]), kRing);
  for (item_id item : {kSword, kRing}) {
    // One piece in all, none free and one rented: total = count + rentals.
    EXPECT_EQ(Stock(item).total, 1);
    EXPECT_EQ(Stock(item).count, 0);
    EXPECT_EQ(Stock(item).rentals[BTLRENTAL_EQUIP], 1);
    EXPECT_TRUE(Stock(item).had);
  }
}

TEST_F(UnitEquipmentTest, AnItemTakesTheSlotOfItsSide) {
  struct Case {
    item_id item;
    bool allowed;
    int32_t slot;
  };
  for (const Case& c : {Case{kSword, true, 0}, Case{kAxe, true, 0}, Case{kRing, true, 1},
                        Case{kCharm, true, 1}, Case{kStaff, false, -1}, Case{kPotion, false, -1},
                        Case{kNoRecord, false, -1}, Case{{}, false, -1}}) {
    // This call judges the item alone, without looking for a free copy: the axe is allowed
    // although the stock has none yet.
    const equip_result_t result = first->equip_slot_for(Item(c.item));
    EXPECT_EQ(result.allowed, c.allowed) << c.item.id;
    EXPECT_EQ(result.slot, c.slot) << c.item.id;
  }
  // The piece is added first so that a lack of stock cannot be the reason for the refusal; the
  // charm got slot 1 above, but equip asks for more than the right side.
  user->add_item_count(kCharm, 1);
  EXPECT_FALSE(first->equip(Item(kCharm)).allowed) << "the decoration slot needs a decoration row";
  user->add_item_count(kAxe, 1);
  EXPECT_FALSE(first->equip_into(Item(kAxe), EQUIPTYPE_Decor).allowed);
}

TEST_F(UnitEquipmentTest, EquippingNeedsAFreeCopyUnlessTheItemIsWorn) {
  const equip_result_t none = first->equip(Item(kAxe));
  EXPECT_FALSE(none.allowed);
  EXPECT_EQ(none.slot, -1);
  // The only sword is already rented, so no copy is free; wearing it again is still allowed and
  // must not rent a second one.
  const equip_result_t worn = first->equip(Item(kSword));
  EXPECT_TRUE(worn.allowed);
  EXPECT_EQ(worn.slot, 0);
  EXPECT_EQ(Stock(kSword).rentals[BTLRENTAL_EQUIP], 1);
  EXPECT_EQ(Stock(kSword).count, 0);
}

TEST_F(UnitEquipmentTest, ASwapReturnsTheOldWeaponAndRentsTheNew) {
  user->add_item_count(kAxe, 2);
  // The sword goes from 0 free and 1 rented to 1 and 0, the axes from 2 free to 1 free and 1
  // rented; taking the axe off brings them back to 2.
  const equip_result_t swapped = first->equip_into(Item(kAxe), EQUIPTYPE_Weapon);
  EXPECT_TRUE(swapped.allowed);
  EXPECT_EQ(id_of(first->equips[EQUIPTYPE_Weapon]), kAxe);
  EXPECT_EQ(Stock(kSword).count, 1);
  EXPECT_EQ(Stock(kSword).rentals[BTLRENTAL_EQUIP], 0);
  EXPECT_EQ(Stock(kAxe).count, 1);
  EXPECT_EQ(Stock(kAxe).rentals[BTLRENTAL_EQUIP], 1);
  const unequip_result_t off = first->unequip(EQUIPTYPE_Weapon);
  EXPECT_TRUE(off.removed);
  EXPECT_EQ(id_of(off.item), kAxe);
  EXPECT_EQ(Stock(kAxe).count, 2);
  EXPECT_TRUE(first->equips[EQUIPTYPE_Weapon].info == nullptr);
  EXPECT_FALSE(first->unequip(EQUIPTYPE_Weapon).removed) << "an empty slot";
  // Slot 2 lies past the weapon (0) and the decoration (1).
  EXPECT_FALSE(first->unequip(2).removed);
  EXPECT_TRUE(log_.empty()) << log_;
}

TEST_F(UnitEquipmentTest, RentalDisagreementsAreLoggedAndTheChangeStillMade) {
  user->add_item_count(kAxe, 1);
  // Writing the slot directly leaves the stock at 1 free and 0 rented, so unequip finds no rental
  // to return; the line shows total and count still at 1.
  first->equips[EQUIPTYPE_Weapon] = Item(kAxe);  // worn without being rented
  const unequip_result_t off = first->unequip(EQUIPTYPE_Weapon);
  EXPECT_TRUE(off.removed);
  EXPECT_EQ(log_, "warning: unequip mismatch. first 303:axe 1:1:0:0:0:0:0:0:0\r\n");

  // A race name that fills its field has no zero: the line holds its 16 bytes and no more.
  const raceinf_t* const table_race = first->race_record;
  // A copy is changed so that the shared table row stays as it was.
  raceinf_t race = *table_race;
  std::memset(race.name, 'R', sizeof race.name);
  std::memset(&race.size_class, 'X', sizeof race.size_class);  // the bytes after it
  first->race_record = &race;
  first->equips[EQUIPTYPE_Weapon] = Item(kAxe);
  log_.clear();
  first->unequip(EQUIPTYPE_Weapon);
  EXPECT_EQ(log_, "warning: unequip mismatch. RRRRRRRRRRRRRRRR 303:axe 1:1:0:0:0:0:0:0:0\r\n");
  // The character outlives the local copy, so its pointer must return to the table row before the
  // test ends.
  first->race_record = table_race;
}

TEST_F(UnitEquipmentTest, AnOrphanedCharacterRefusesEquipment) {
  const std::shared_ptr<unit_t> orphan = first;
  clear_users();
  // Without this the fixture's own pointer would keep the user alive; the character itself lives
  // on through orphan.
  user.reset();
  const equip_result_t refused = orphan->equip(Item(kAxe));
  EXPECT_FALSE(refused.allowed);
  EXPECT_FALSE(orphan->unequip(EQUIPTYPE_Weapon).removed);
  EXPECT_EQ(id_of(orphan->equips[EQUIPTYPE_Weapon]), kSword) << "the slot stays as it is";
}

TEST_F(UnitEquipmentTest, BonusesComeFromBothSlots) {
  // The starting ring is rented to the second character, so the first needs a free one.
  user->add_item_count(kRing, 1);
  ASSERT_TRUE(first->equip(Item(kRing)).allowed);
  EXPECT_EQ(first->stats().hp, 200.0f);
  // The 10 % is taken of the base 200, not of 205: 200 + 5 + 20 = 225.
  EXPECT_FLOAT_EQ(first->max_hp(first->stats().hp), 225.0f) << "200 + 5 + 10 %";
  EXPECT_FLOAT_EQ(first->power(), 30.0f + 30 + 2) << "race, sword, the ring's flat 2";
  EXPECT_FLOAT_EQ(first->equip_critical_bonus(), 7.0f) << "(0.05 + 0.02) x 100";
  // Put straight into the slot, since the bonus is read from the worn items and needs no rental:
  // 45 + 2 + 2 = 49.
  first->equips[EQUIPTYPE_Weapon] = Item(kRareSword);
  EXPECT_FLOAT_EQ(first->equip_power_bonus(), 30 * 1.5f + 2 + 2) << "a rare weapon's attack";
}

TEST_F(UnitEquipmentTest, HpStaysAtLeastOneAndPowerAtLeastZero) {
  first->set_offsets(-1000, -1000, 0);
  // stats() gives the raw sum, 200 - 1000; the lower limit is applied only in max_hp().
  EXPECT_EQ(first->stats().hp, -800.0f);
  EXPECT_EQ(first->max_hp(first->stats().hp), 1.0f);
  EXPECT_EQ(first->power(), 0.0f);
  // The new offsets replace the old ones rather than adding to them, so HP is 200 + 0.5.
  first->set_offsets(0.5f, 0.5f, 0);
  EXPECT_EQ(first->max_hp(first->stats().hp), 200.0f) << "200.5 rounds half to even";
  EXPECT_EQ(first->set_level(10), 10u);
  // Setting the level it already has returns 0, so the result tells of a change and is not simply
  // the current level.
  EXPECT_EQ(first->set_level(10), 0u);
}

}  // namespace
}  // namespace gamedata_test
