// The player-data tables with quests, quest rewards, titles and two enemy races beside the player
// races, for the quests, titles and the player-data document.
#pragma once

#include <cstring>
#include <vector>

#include "gamedata/quest_title_records.h"
#include "tests/gamedata/player_tables.h"

namespace gamedata_test {

inline constexpr int32_t kDeliveryQuest = 1;  // kind 1, rank 0, reward 1500 and 5, three potions
inline constexpr int32_t kBattleQuest = 2;    // kind 2, rank 2, reward 5 and 3
inline constexpr int32_t kOtherQuest = 3;     // kind 3, rank 1
// None of the quest rows below has this id, so a lookup by it finds nothing and a test can drive
// the failing path.
inline constexpr int32_t kUnknownQuest = 99;

inline constexpr uint32_t kFirstTitle = 1;   // slots 0 and 2
inline constexpr uint32_t kSecondTitle = 2;  // slots 1 and 3
inline constexpr uint32_t kAlwaysTitle = 3;  // always owned
inline constexpr uint32_t kHiddenTitle = 4;  // slots 0 and 2, its name not shown
inline constexpr int32_t kSlime = 500;
inline constexpr int32_t kBat = 400;

// The row starts zeroed, so the fields not set here, such as target and amount, stay 0. The kind
// fills kind_flags alone, with no flag bits above it.
inline orvane::questinf_t QuestRow(int32_t id, int32_t kind, int32_t rank, int64_t money,
                                   int32_t reliability) {
  orvane::questinf_t row{};
  row.id = id;
  row.kind_flags = static_cast<uint32_t>(kind);
  row.rank = rank;
  row.reward_money = money;
  row.reward_reliability = reliability;
  return row;
}

inline orvane::titleinf_t TitleRow(uint32_t id, uint32_t flags, const char* name) {
  orvane::titleinf_t row{};
  row.id = id;
  row.flags = flags;
  // One byte less than the field is copied, so the last byte keeps its zero from the
  // initialisation and a name that is too long is cut but still ends.
  std::strncpy(row.name, name, sizeof row.name - 1);
  return row;
}

class QuestTitlePlayerTables : public PlayerTables {
 protected:
  void SetUp() override {
    PlayerTables::SetUp();
    orvane::raceinf_t slime = RaceRow(kSlime, 10, 1);
    std::strcpy(slime.name, "Slime");
    orvane::raceinf_t bat = RaceRow(kBat, 10, 1);
    std::strcpy(bat.name, "Bat");
    WriteTable("btlRace",
               Fld1Of(std::vector{RaceRow(10, 200, 30), RaceRow(20, 150, 40), slime, bat}));
    // The other quest has 0 money and 0 reliability, so its row gives a reward that adds nothing.
    WriteTable("btlQuest", Fld1Of(std::vector{QuestRow(kDeliveryQuest, 1, 0, 1500, 5),
                                              QuestRow(kBattleQuest, 2, 2, 5, 3),
                                              QuestRow(kOtherQuest, 3, 1, 0, 0)}));
    // Only the delivery quest gets a row here; the battle quest has money and reliability in its
    // quest row but no items to give.
    orvane::questiteminf_t reward{};
    reward.quest = kDeliveryQuest;
    reward.rewards[0] = {kPotion, 3};
    // A count of 0 makes this an entry that gives nothing, so the delivery quest yields three
    // potions and no kMaterialA.
    reward.rewards[1] = {kMaterialA, 0};
    WriteTable("btlQuestItem", Fld1Of(std::vector{reward}));
    using orvane::titleinf_t;
    // The last three rows are templates under ids fixed by titleinf_t; the %s marks the place of a
    // name.
    WriteTable("btlTitle", Fld1Of(std::vector{
                               TitleRow(kFirstTitle, 1, "First"),
                               TitleRow(kSecondTitle, 2, "Second"),
                               TitleRow(kAlwaysTitle, titleinf_t::kAlwaysOwned | 1, "Always"),
                               TitleRow(kHiddenTitle, 0x20 | 1, "Hidden"),
                               TitleRow(titleinf_t::kWeaponTemplate, 0, "%s master"),
                               TitleRow(titleinf_t::kEnemyTemplate, 0, "%s slayer"),
                               TitleRow(titleinf_t::kOtherEnemyTemplate, 0, "%s hunter"),
                           }));
  }
};

}  // namespace gamedata_test
