// Titles of the player: ownership of the four kinds, granting and revoking, the selector's list and
// its order, the slot rules of title sets and of a unit's slots, and the shown names.
#include <gtest/gtest.h>

#include "gamedata/player/user.h"
#include "gamedata/title_ref.h"
#include "tests/gamedata/quest_title_player_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;
using namespace orvane::usual;

// Builds title references and checks how a player owns, lists and wears the titles they name. A
// reference holds its kind from bit 24 up and a number below: kind 0 is a row of the title table,
// 1 a weapon, 2 and 3 two titles of one enemy race. Table titles are stored in a sorted list,
// while weapon and enemy titles are bits in the battle totals' words. Ownership comes first: the
// title sets and the units' slots refuse a title the player does not own, then apply their slot
// rules.
constexpr uint32_t Weapon(item_id id) { return 1u << 24 | static_cast<uint16_t>(id.id); }
// The race must fit below bit 24, as a larger or negative number would change the kind.
constexpr uint32_t Enemy(int32_t race) { return 2u << 24 | static_cast<uint32_t>(race); }
constexpr uint32_t OtherEnemy(int32_t race) { return 3u << 24 | static_cast<uint32_t>(race); }

class PlayerTitlesTest : public QuestTitlePlayerTables {
 protected:
  std::shared_ptr<user_t>& user() { return current_user(); }
};

TEST_F(PlayerTitlesTest, EachKindIsOwnedThroughItsOwnStore) {
  user_t& player = *user();
  EXPECT_TRUE(player.has_title(kAlwaysTitle));
  player.set_title_owned(kAlwaysTitle, true);
  EXPECT_TRUE(player.titles.empty()) << "an always-owned title is not stored";

  player.set_title_owned(kSecondTitle, true);
  player.set_title_owned(kFirstTitle, true);
  player.set_title_owned(kFirstTitle, true);
  player.set_title_owned(77, true);
  EXPECT_EQ(player.titles, (std::vector<uint32_t>{kFirstTitle, kSecondTitle}))
      << "sorted, once each, only titles with a row";
  player.set_title_owned(kFirstTitle, false);
  EXPECT_FALSE(player.has_title(kFirstTitle));
  EXPECT_TRUE(player.has_title(kSecondTitle));

  player.set_title_owned(Weapon(kAxe), true);
  EXPECT_EQ(player.battle_totals.weapons[kAxe.id], 1u << 31) << "a weapon never used: no count";
  EXPECT_TRUE(player.has_title(Weapon(kAxe)));

  // One word per race serves both enemy titles and a count. Bit 31 is the title of kind 3, which
  // is why OtherEnemy(kSlime) is owned without being granted; granting and revoking kind 2 must
  // leave that bit and the 12 alone.
  player.battle_totals.enemies[kSlime] = 1u << 31 | 12;
  player.set_title_owned(Enemy(kSlime), true);
  EXPECT_TRUE(player.has_title(Enemy(kSlime)));
  player.set_title_owned(Enemy(kSlime), false);
  EXPECT_EQ(player.battle_totals.enemies[kSlime], 1u << 31 | 12) << "the rest of the word stays";
  EXPECT_FALSE(player.has_title(Enemy(kSlime)));
  EXPECT_TRUE(player.has_title(OtherEnemy(kSlime)));

  player.set_title_owned(Weapon(kSword), false);
  EXPECT_FALSE(player.battle_totals.weapons.contains(kSword.id)) << "revoking makes no word";
  EXPECT_FALSE(player.has_title(0x4000000));
  // Kind 4 does not exist, so the grant must be ignored as a whole. Dropping the upper bits would
  // instead grant kFirstTitle, which was revoked above.
  player.set_title_owned(0x4000000 | kFirstTitle, true);
  EXPECT_FALSE(player.has_title(kFirstTitle));
}

TEST_F(PlayerTitlesTest, TheListHasTableThenWeaponThenEnemyTitles) {
  user_t& player = *user();
  // The grants are made out of list order, the axe before the sword and the slime before the bat,
  // so the expected order can only come from sorting. kAlwaysTitle is listed without any grant.
  player.set_title_owned(kSecondTitle, true);
  player.set_title_owned(Weapon(kAxe), true);
  player.set_title_owned(Weapon(kSword), true);
  player.set_title_owned(OtherEnemy(kSlime), true);
  player.set_title_owned(Enemy(kSlime), true);
  player.set_title_owned(Enemy(kBat), true);
  player.set_title_owned(Enemy(12345), true);  // no race row: names nothing

  std::vector<uint32_t> ids;
  for (const title_ref_t& title : player.owned_titles()) ids.push_back(title.id);
  EXPECT_EQ(ids, (std::vector<uint32_t>{kSecondTitle, kAlwaysTitle, Weapon(kSword), Weapon(kAxe),
                                        Enemy(kBat), OtherEnemy(kSlime), Enemy(kSlime)}))
      << "table titles by kind and number, weapons by sort number, enemies by race; an equal "
         "reference goes before the one already listed";
}

TEST_F(PlayerTitlesTest, TitleSetsKeepTheSlotRules) {
  user_t& player = *user();
  player.set_title_owned(kFirstTitle, true);
  player.set_title_owned(kSecondTitle, true);
  player.set_title_owned(kHiddenTitle, true);
  player.set_title_owned(Weapon(kAxe), true);
  struct Case {
    uint32_t slot;
    uint32_t id;
    bool taken;
  };
  // The rows build up one title set in order. A refused row leaves the slot as it was, so slot 0
  // still holds kFirstTitle after kSecondTitle is turned away, and slot 2 keeps the axe title.
  const Case cases[] = {
      {1, kFirstTitle, false},     // slot 1 needs flag bit 1
      {0, kFirstTitle, true},      //
      {0, kSecondTitle, false},    // slot 0 needs flag bit 0
      {1, kSecondTitle, true},     //
      {2, Weapon(kAxe), true},     // a weapon title fits slots 0 and 2
      {3, Weapon(kAxe), false},    //
      {2, Weapon(kSword), false},  // not owned
      {3, kHiddenTitle, false},    //
      {4, kFirstTitle, false},     // no slot 4
      {3, 0x5000000, true},        // names nothing: empties the slot
  };
  for (const Case& c : cases) {
    EXPECT_EQ(player.set_myset_title(7, c.slot, c.id), c.taken) << c.slot << " " << c.id;
  }
  EXPECT_EQ(player.mysets[7],
            (std::array<uint32_t, 4>{kFirstTitle, kSecondTitle, Weapon(kAxe), 0}));
  EXPECT_EQ(player.myset_title(7, 2), Weapon(kAxe));
  // A set never written reads as 0 and as an empty name, and reading it must not create it, as the
  // last check of this test confirms.
  EXPECT_EQ(player.myset_title(8, 0), 0u);
  // The names are joined in slot order with no separator, and the empty slot 3 adds nothing.
  EXPECT_EQ(player.myset_title_names(7), "FirstSecondaxe master");
  EXPECT_EQ(player.myset_title_names(8), "");
  player.set_myset_title(7, 0, kHiddenTitle);
  EXPECT_EQ(player.myset_title_names(7), "Secondaxe master") << "a hidden name shows as nothing";
  EXPECT_FALSE(player.mysets.contains(8));
}

TEST_F(PlayerTitlesTest, AUnitTakesTitlesOnlyWhileItsOwnerLives) {
  // This shared pointer keeps the unit alive after clear_users() has dropped its owner, the state
  // the last two checks need.
  std::shared_ptr<unit_t> unit = user()->find_unit(RACE_Player1);
  user()->set_title_owned(kFirstTitle, true);
  EXPECT_TRUE(unit->set_title(0, kFirstTitle));
  // A unit's slots follow the same rule as a title set: kFirstTitle is owned, but its flags do not
  // allow slot 1.
  EXPECT_FALSE(unit->set_title(1, kFirstTitle));
  EXPECT_FALSE(unit->set_title(2, Enemy(kSlime))) << "not owned";
  EXPECT_EQ(unit->title_names(), "First");
  clear_users();
  EXPECT_FALSE(unit->set_title(2, kFirstTitle)) << "no owner to ask";
  // Losing the owner only blocks new titles; the one set earlier stays in its slot.
  EXPECT_EQ(unit->titles[0], kFirstTitle);
}

}  // namespace
}  // namespace gamedata_test
