// The equipment page's rows over the sample pack's weapons and decorations: which items a character
// may choose, their texts, their order and what deciding them does to the equipment and the stock.
#include "screens/equip_rows.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "gamedata/action_tables.h"
#include "gamedata/item_display_name.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "menu2/item_icons.h"
#include "tests/screens/player_fixture.h"

namespace screens_test {
namespace {

using namespace orvane::usual;
using orvane::item_id;

// Checks the functions behind the equipment page without drawing. Candidates are picked from the
// user's stock, turned into rows and put into list order as pointers; a chosen pointer then goes
// to the decide function, which changes both the unit's equipment and the free counts. A null
// pointer stands for the row without an item. The weapon level and the row order are checked on
// records made by hand, the rest on the sample pack.
constexpr item_id kPotion{40, 0, 0};

class EquipRowsTest : public PlayerDevice {
 protected:
  // Keeps the candidates' order but only the id number, so a rare or plus variant reads like its
  // plain item.
  std::vector<int16_t> Ids(const std::vector<orvane::item_t>& items) const {
    std::vector<int16_t> ids;
    for (const auto& item : items) ids.push_back(orvane::id_of(item).id);
    return ids;
  }
  // The ordered lists hold pointers into the returned vector, so it must stay alive and unchanged
  // while such a list is in use.
  std::vector<equip_row_t> Rows(unit_t& unit, int32_t slot) {
    std::vector<equip_row_t> rows;
    for (const auto& item : equip_candidates(*user, unit, slot))
      rows.push_back(make_equip_row(item, {16, 29}, 1.0f));
    return rows;
  }
  static std::vector<int32_t> ListIds(const std::vector<const equip_row_t*>& list) {
    std::vector<int32_t> ids;
    for (const equip_row_t* row : list)
      ids.push_back(row == nullptr ? -1 : orvane::id_of(row->item).id);
    return ids;
  }
};

TEST(WeaponLevel, CountsActionsUpToTheFirstEmptyOneAndIsAtLeastOne) {
  struct row_t {
    int32_t actions[3];
    int32_t level;
  };
  // {4, 0, 9} gives 1, because the 9 after the gap is not reached; {0, 7, 9} counts none and is
  // raised to 1.
  for (const row_t& row : {row_t{{5, 7, 0}, 2}, row_t{{0, 7, 9}, 1}, row_t{{1, 6, 7}, 3},
                           row_t{{0, 0, 0}, 1}, row_t{{4, 0, 9}, 1}}) {
    orvane::weaponinf_t weapon{};
    std::copy(std::begin(row.actions), std::end(row.actions), weapon.actions);
    EXPECT_EQ(weapon_level(weapon), row.level)
        << row.actions[0] << row.actions[1] << row.actions[2];
  }
}

TEST(EquipRowLess, OrdersByExtraThenItemNumberThenIdWithEmptyRowsLast) {
  orvane::iteminf_t late{}, early{};
  late.sort_number = 300;
  early.sort_number = 100;
  orvane::itemexinf_t extra{};
  extra.order_number = 200;
  const auto row = [](uint32_t bits, const orvane::iteminf_t* info,
                      const orvane::itemexinf_t* extra_row) {
    equip_row_t made;
    made.item = {bits, info, nullptr, nullptr, extra_row};
    return made;
  };
  const equip_row_t by_extra = row(item_id{9, 0, 0}.bits(), &early, &extra);   // 200, not 100
  const equip_row_t by_item = row(item_id{5, 0, 0}.bits(), &late, nullptr);    // 300
  const equip_row_t low_item = row(item_id{6, 0, 0}.bits(), &early, nullptr);  // 100
  const equip_row_t plus = row(item_id{6, 0, 2}.bits(), &early, nullptr);      // 100, plus 2
  const equip_row_t rare = row(item_id{6, 1, 0}.bits(), &early, nullptr);      // 100, rare
  const equip_row_t bare = row(item_id{2, 0, 0}.bits(), nullptr, nullptr);     // 2147483647
  // With neither record there is no number to take, so the key is the largest one, which still
  // sorts before a null row.
  EXPECT_EQ(equip_order_number(bare.item), INT32_MAX);
  std::vector<const equip_row_t*> rows{nullptr,   &bare, &by_item, &rare,
                                       &by_extra, &plus, &low_item};
  // The comparison meets null pointers on either side and must stay a strict order there too.
  // Among the three rows at 100 the rare flag outweighs the plus, so plus 2 comes before the rare
  // one.
  std::sort(rows.begin(), rows.end(), equip_row_less);
  EXPECT_EQ(rows, (std::vector<const equip_row_t*>{&low_item, &plus, &rare, &by_extra, &by_item,
                                                   &bare, nullptr}));
}

TEST_F(EquipRowsTest, CandidatesFollowSlotRaceAndFreeCount) {
  if (IsSkipped()) return;
  for (item_id id : {kSword, kDagger, kStaff, kStick, kRing, kBangle, kPotion}) Own(id, 1);
  Own(kRareSword, 0);                                  // had, none free
  user->stock_for_write(item_id{99, 0, 0}).count = 3;  // an id without any row
  struct row_t {
    int32_t race, slot;
    std::vector<int16_t> ids;
  };
  // The staff (3) is left out for the first character and the sword (1) for the second. A listed
  // rare sword would show as another 1, and the potion fits neither slot.
  for (const row_t& row : {row_t{RACE_Player1, EQUIPTYPE_Weapon, {1, 2, 8}},
                           row_t{RACE_Player2, EQUIPTYPE_Weapon, {2, 3, 8}},
                           row_t{RACE_Player1, EQUIPTYPE_Decor, {20, 21}},
                           row_t{RACE_Player2, EQUIPTYPE_Decor, {20, 21}}}) {
    EXPECT_EQ(Ids(equip_candidates(*user, Unit(row.race), row.slot)), row.ids)
        << row.race << " " << row.slot;
  }
}

TEST_F(EquipRowsTest, TheEquippedItemStaysListedAtFreeCountZeroAndDecidingItChangesNothing) {
  if (IsSkipped()) return;
  Own(kSword, 1);
  Own(kDagger, 1);
  unit_t& unit = Unit(RACE_Player1);
  // Wearing the only copy takes it off the free count, while the total still includes it.
  ASSERT_TRUE(unit.equip(orvane::make_equip_item(kSword, RACE_Player1)).allowed);
  ASSERT_EQ(user->stock(kSword).count, 0);
  auto rows = Rows(unit, EQUIPTYPE_Weapon);
  ASSERT_EQ(rows.size(), 2u);
  const auto list = equip_list_order(rows, EQUIPTYPE_Weapon);
  EXPECT_EQ(ListIds(list), (std::vector<int32_t>{1, 2}));  // no empty row for weapons
  // Deciding the worn item again sounds like a success, but the copy is neither given back nor
  // taken twice: 0 free of 1 in total.
  const equip_decision_t again = equip_decide(unit, EQUIPTYPE_Weapon, list[0]);
  EXPECT_STREQ(again.sound, "se001");
  EXPECT_EQ(orvane::id_of(unit.equips[EQUIPTYPE_Weapon]), kSword);
  EXPECT_EQ(user->stock(kSword).count, 0);
  EXPECT_EQ(user->stock(kSword).total, 1);

  // Equipping the dagger: the sword is free again, the cursor's item is still found.
  const equip_decision_t swapped = equip_decide(unit, EQUIPTYPE_Weapon, list[1]);
  EXPECT_STREQ(swapped.sound, "se001");
  EXPECT_TRUE(swapped.changed);
  EXPECT_EQ(user->stock(kSword).count, 1);
  EXPECT_EQ(user->stock(kDagger).count, 0);
  // Assigning to rows invalidates the pointers in list, so a new order is built from the new rows
  // before an item is looked up.
  rows = Rows(unit, EQUIPTYPE_Weapon);
  const auto rebuilt = equip_list_order(rows, EQUIPTYPE_Weapon);
  EXPECT_EQ(equip_index_of(rebuilt, kDagger), 1);
  EXPECT_EQ(equip_index_of(rebuilt, kStaff), -1);

  // A disabled row does nothing; an item the slot does not take refuses.
  equip_row_t disabled = rows[0];
  // A disabled row gives no sound at all, a null pointer, unlike a refusal, which has its own.
  disabled.enabled = false;
  EXPECT_EQ(equip_decide(unit, EQUIPTYPE_Weapon, &disabled).sound, nullptr);
  // The staff is not among this character's candidates, so its row has to be made by hand.
  const equip_row_t other_race =
      make_equip_row(orvane::make_equip_item(kStaff, RACE_Player1), {0, 0}, 1.0f);
  EXPECT_STREQ(equip_decide(unit, EQUIPTYPE_Weapon, &other_race).sound, "se003");
}

TEST_F(EquipRowsTest, DecorListStartsWithTheEmptyRowWhichTakesTheDecorOff) {
  if (IsSkipped()) return;
  Own(kBangle, 1);
  Own(kRing, 1);
  unit_t& unit = Unit(RACE_Player2);
  const auto rows = Rows(unit, EQUIPTYPE_Decor);
  const auto list = equip_list_order(rows, EQUIPTYPE_Decor);
  EXPECT_EQ(ListIds(list), (std::vector<int32_t>{-1, 20, 21}));
  EXPECT_STREQ(equip_decide(unit, EQUIPTYPE_Decor, nullptr).sound, "se003");  // nothing worn
  // Index 2 is the bangle: the empty row is 0 and the ring, though stocked later, is 1.
  EXPECT_STREQ(equip_decide(unit, EQUIPTYPE_Decor, list[2]).sound, "se001");
  EXPECT_EQ(user->stock(kBangle).count, 0);
  // Now something is worn, so the same null row succeeds, empties the slot and returns the copy to
  // the free count.
  const equip_decision_t off = equip_decide(unit, EQUIPTYPE_Decor, nullptr);
  EXPECT_STREQ(off.sound, "se001");
  EXPECT_TRUE(off.changed);
  EXPECT_TRUE(orvane::is_no_item(unit.equips[EQUIPTYPE_Decor]));
  EXPECT_EQ(user->stock(kBangle).count, 1);
}

TEST_F(EquipRowsTest, RowsCarryNameFirstLineActionLevelAndIcon) {
  if (IsSkipped()) return;
  for (item_id id : {kSword, kStick, kRing}) Own(id, 1);
  // Returns a copy, as the rows built for the loop are gone afterwards. ADD_FAILURE does not leave
  // the lambda, so an empty row follows for the caller.
  const auto row_of = [&](item_id id, int32_t slot) {
    for (auto& row : Rows(Unit(RACE_Player1), slot))
      if (orvane::id_of(row.item) == id) return row;
    ADD_FAILURE() << id.id;
    return equip_row_t{};
  };
  equip_row_t sword = row_of(kSword, EQUIPTYPE_Weapon);
  EXPECT_EQ(sword.name, orvane::item_name(sword.item));
  EXPECT_FALSE(sword.first_line.empty());
  // The row shows the name of the weapon's first action, which is action 1 for the sword.
  EXPECT_EQ(sword.action_name, std::string(orvane::find_actioninf(1)->name_text()));
  EXPECT_FALSE(sword.action_name.empty());
  EXPECT_EQ(sword.level_text, "Lv.3");
  EXPECT_NE(sword.icon.source, nullptr);  // from its icon row
  EXPECT_TRUE(sword.enabled);
  // The stick's pattern starts without an action: no action name, level 1.
  const equip_row_t stick = row_of(kStick, EQUIPTYPE_Weapon);
  EXPECT_EQ(stick.action_name, "");
  EXPECT_EQ(stick.level_text, "Lv.1");
  // A decoration is no weapon, so its level text stays empty instead of reading level 1 as the
  // stick's does.
  const equip_row_t ring = row_of(kRing, EQUIPTYPE_Decor);
  EXPECT_EQ(ring.action_name, "");
  EXPECT_EQ(ring.level_text, "");
}

}  // namespace
}  // namespace screens_test
