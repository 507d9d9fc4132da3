// The quest, quest reward, title and image tables read from their files: what each quest kind
// answers, the rewards that give something, the title templates, and the key orders.
#include "gamedata/quest_title_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/gamedata/table_files.h"

namespace gamedata_test {
namespace {

using namespace orvane;

// What target and amount mean depends on the kind: for a delivery they are the bits of an item id
// and a count, for a battle a stage and a spot. The caller must pass values that suit the kind in
// the low byte of kind_flags.
questinf_t Quest(int32_t id, uint32_t kind_flags, int32_t target, int32_t amount) {
  questinf_t quest{};
  quest.id = id;
  quest.kind_flags = kind_flags;
  quest.target = target;
  quest.amount = amount;
  return quest;
}

titleinf_t Title(uint32_t id, const char* name) {
  titleinf_t title{};
  title.id = id;
  std::strncpy(title.name, name, sizeof title.name - 1);
  return title;
}

imageinf_t Image(uint32_t id) {
  imageinf_t image{};
  image.image_id = id;
  return image;
}

// The tables are read once per run: every test writes the same files before the first access.
class QuestTitleTablesTest : public TableFileHarness {
 protected:
  void SetUp() override {
    TableFileHarness::SetUp();
    const int32_t ingot = item_id{11, 1, 2}.bits();
    // The rows stand out of id order, 2, 1, 3, 5, -1, so the loaded table shows its own sorting.
    // Id 4 is left free for the lookup that must fail.
    WriteTable("btlQuest",
               Fld1Of(std::vector{Quest(2, 2 | questinf_t::kUrgent, 7, 3), Quest(1, 1, ingot, 5),
                                  Quest(3, 3, 8, 1), Quest(5, 5, 9, 9), Quest(-1, 1, 0, 0)}));
    questiteminf_t reward{};
    reward.quest = 1;
    reward.rewards[0] = {{10, 0, 0}, 2};
    // This entry has an item but no count, and the next has a count of 4 but item number 0. Either
    // lack is enough to leave an entry out, so only the first and fourth remain.
    reward.rewards[1] = {{12, 0, 0}, 0};
    reward.rewards[2] = {{0, 0, 0}, 4};
    reward.rewards[3] = {{40, 0, 0}, 1};
    WriteTable("btlQuestItem", Fld1Of(std::vector{reward}));
    WriteTable("btlTitle", Fld1Of(std::vector{Title(titleinf_t::kWeaponTemplate, "%s master"),
                                              Title(0x80000000u, "high"), Title(1, "first")}));
    // Read as signed, 0xFFFFFFFF is -1 and comes before 10 and 455; in unsigned order it would
    // come last.
    WriteTable("btlImage", Fld1Of(std::vector{Image(455), Image(0xFFFFFFFFu), Image(10)}));
  }
};

// An accessor that does not belong to the quest's kind answers 0 or an empty item id, even though
// target and amount are filled in.
TEST_F(QuestTitleTablesTest, EachQuestKindAnswersItsOwnFields) {
  const questinf_t* delivery = find_questinf(1);
  ASSERT_NE(delivery, nullptr);
  EXPECT_EQ(delivery->delivery_item(), (item_id{11, 1, 2}));
  EXPECT_EQ(delivery->delivery_count(), 5);
  EXPECT_EQ(delivery->battle_stage(), 0);
  EXPECT_EQ(delivery->battle_spot(), 0);

  const questinf_t* battle = find_questinf(2);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->kind(), 2) << "the flags above the low byte are not the kind";
  EXPECT_TRUE(battle->kind_flags & questinf_t::kUrgent);
  EXPECT_EQ(battle->delivery_item(), item_id{});
  EXPECT_EQ(battle->delivery_count(), 0);
  EXPECT_EQ(battle->battle_stage(), 7);
  EXPECT_EQ(battle->battle_spot(), 3);
  EXPECT_EQ(find_questinf(3)->battle_stage(), 8);

  // Each pair is a quest id, which equals its kind in these rows, and the expected slot. Kind 5
  // takes slot 3, so the slot is not simply the kind less one.
  const int32_t slots[][2] = {{1, 0}, {2, 1}, {3, 2}, {5, 3}};
  for (const auto& [id, slot] : slots) EXPECT_EQ(find_questinf(id)->kind_index(), slot) << id;
  // Quest 5 has target 9, yet its kind has no battle stage, so the answer is 0.
  EXPECT_EQ(find_questinf(5)->battle_stage(), 0);
  EXPECT_EQ(find_questinf(4), nullptr);
  EXPECT_EQ(quest_table.begin()->id, -1) << "signed order";
}

TEST_F(QuestTitleTablesTest, RewardsLeaveOutEmptyEntries) {
  const questiteminf_t* reward = find_questiteminf(1);
  ASSERT_NE(reward, nullptr);
  const std::vector<item_count_t> given = reward->given();
  // The test stops here on a wrong size, since the lines below index both entries.
  ASSERT_EQ(given.size(), 2u);
  EXPECT_EQ(given[0].item, (item_id{10, 0, 0}));
  EXPECT_EQ(given[1].item, (item_id{40, 0, 0}));
  EXPECT_EQ(find_questiteminf(2), nullptr);
}

TEST_F(QuestTitleTablesTest, TitlesInUnsignedOrderWithTheirTemplates) {
  EXPECT_STREQ(find_titleinf(titleinf_t::kWeaponTemplate)->name, "%s master");
  EXPECT_STREQ(find_titleinf(1)->name, "first");
  // As a signed number 0x80000000 would be the lowest key and come first; being last shows the
  // unsigned order.
  EXPECT_STREQ((title_table.end() - 1)->name, "high");
  EXPECT_EQ(find_titleinf(2), nullptr);
}

TEST_F(QuestTitleTablesTest, ImagesInSignedOrder) {
  std::vector<uint32_t> ids;
  for (const imageinf_t& image : image_rows()) ids.push_back(image.image_id);
  EXPECT_EQ(ids, (std::vector<uint32_t>{0xFFFFFFFFu, 10, 455}));
}

}  // namespace
}  // namespace gamedata_test
