// The quest board's lists, rows, order, first row and first page over quests written by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"
#include "screens/quest_rows.h"
#include "tests/screens/quest_tables_fixture.h"

namespace {

using namespace orvane;
using namespace orvane::usual;

// Checks how a player's board, taken quests and cleared quests become the lists, rows, cursor row
// and opening page of the quest board. The fixture writes seven quests into the quest table and
// takes the current user; the tests then change that user and build rows with make_quest_row,
// which reads the user as it stands at that moment. A row must therefore be made after the state
// it should show. The font height test needs neither table nor user and passes in its own width
// function.
constexpr uint32_t kUrgent = 1u << 8, kFree = 1u << 9;

// The low bits of kind_flags hold the kind and the bits from 8 up hold marks: 2 | kUrgent | 1u <<
// 12 is kind 2 with bits 8 and 12 set.
questinf_t Quest(int32_t id, uint32_t kind_flags, int32_t rank, int32_t order) {
  questinf_t row = screens_test::NamedQuest(id, kind_flags, rank);
  row.order = order;
  return row;
}

class QuestRowsTest : public screens_test::QuestTables {
 protected:
  void SetUp() override {
    PlayerTables::SetUp();
    WriteQuests({Quest(1, 1, 1, 30), Quest(2, 2 | kUrgent | 1u << 12, 2, 10),
                 Quest(3, 3 | kFree | 1u << 10 | 1u << 11 | 1u << 13, 5, 20), Quest(7, 5, 10, 50),
                 Quest(500, 1, 3, 5), Quest(10000, 2 | kFree, 1, 60),
                 Quest(10500, 2 | kFree, 2, 40)});
  }
  // Only adds to the board, so a second call in the same test joins its ids to those of the first.
  void Board(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) user_->set_quest_on_board(id, true);
  }
  quest_row_t Row(int32_t id) const { return make_quest_row(*user_, *find_questinf(id)); }
};

TEST_F(QuestRowsTest, ListsAndTheFirstPage) {
  EXPECT_TRUE(board_quest_lists(*user_)[1].empty());
  EXPECT_EQ(first_quest_page(*user_, 2, 2), 1) << "an empty board has page 1 only";

  Board({3, 7, 99});  // ranks 5 and 10; 99 has no record
  // List 1 holds both quests that have a record, whatever their kind, while lists 3 and 5 hold the
  // one quest of that kind.
  auto lists = board_quest_lists(*user_);
  EXPECT_EQ(lists[1].size(), 2u);
  EXPECT_TRUE(lists[2].empty());
  EXPECT_EQ(lists[3].size(), 1u);
  EXPECT_EQ(lists[5].size(), 1u);
  EXPECT_EQ(first_quest_page(*user_, 1, 2), 1) << "all ranks 4 and above: no page 2";

  Board({2, 500});
  struct Case {
    int32_t slot0, guild_rank, remembered, page;
  };
  // In the last case no quest is taken and neither rank 7 nor the remembered 9 has a page, so page
  // 1 is left.
  const Case cases[] = {
      {2, 7, 1, 2},                // the taken quest's page first
      {3, 2, 1, 2},                // the taken quest of rank 5 has no page: the guild's rank
      {0, 2, 1, 2}, {0, 7, 2, 2},  // the remembered page
      {0, 7, 1, 1}, {0, 7, 9, 1},
  };
  for (const Case& c : cases) {
    user_->quest_slots[0] = c.slot0;
    EXPECT_EQ(first_quest_page(*user_, c.guild_rank, c.remembered), c.page)
        << c.slot0 << " " << c.guild_rank << " " << c.remembered;
  }
}

TEST_F(QuestRowsTest, RowsShowMarksIconsAndWhetherTheyMayBeTaken) {
  user_->clear_quest(500);
  user_->quest_slots[1] = 10500;
  struct Case {
    int32_t id;
    bool taken, cleared_mark, selectable;
    std::vector<uint32_t> marks, icons;
  };
  // The kind's icon comes first, 805 plus the kind for kinds 1 to 3. Quest 2 gives 807, then 803
  // for bit 12 and 805 for bit 8. kFree has no icon, but it keeps 10500 selectable although its
  // base, 500, is cleared.
  const Case cases[] = {
      {1, false, false, true, {}, {806}},
      {2, false, false, true, {}, {807, 803, 805}},
      {3, false, false, true, {}, {808, 802, 801, 804}},
      {7, false, false, true, {}, {}},
      {500, false, true, false, {810}, {806}},       // cleared: greyed
      {10500, true, true, true, {809, 810}, {807}},  // free, taken, its base cleared
      {10000, false, false, true, {}, {807}},
  };
  for (const Case& c : cases) {
    const quest_row_t row = Row(c.id);
    EXPECT_EQ(row.taken, c.taken) << c.id;
    EXPECT_EQ(row.cleared_mark, c.cleared_mark) << c.id;
    EXPECT_EQ(row.selectable, c.selectable) << c.id;
    EXPECT_EQ(row.enabled, c.selectable) << c.id;
    EXPECT_EQ(row.marks, c.marks) << c.id;
    EXPECT_EQ(row.icons, c.icons) << c.id;
  }
  const questinf_t unranked = Quest(8, 5, -1, 0);
  EXPECT_EQ(make_quest_row(*user_, unranked).rank_text, "") << "a negative rank";
  EXPECT_EQ(Row(3).rank_text, "5");
  EXPECT_EQ(Row(3).name, "quest 3");
  user_->clear_quest(10000);
  EXPECT_EQ(Row(10000).marks, std::vector<uint32_t>{810});
}

TEST_F(QuestRowsTest, RowOrderAndTheRowTheCursorStartsOn) {
  user_->clear_quest(500);
  std::vector<quest_row_t> rows;
  for (int32_t id : {1, 2, 3, 500, 10500}) rows.push_back(Row(id));
  std::vector<const quest_row_t*> list;
  // Pointers are taken once rows is full, because a push_back that reallocates would leave them
  // dangling.
  for (const quest_row_t& row : rows) list.push_back(&row);
  list.push_back(nullptr);
  // Quest 500 has the smallest order number, 5, yet sorts below the selectable rows because it is
  // cleared; null goes last.
  std::sort(list.begin(), list.end(), quest_row_less);
  std::vector<int32_t> ids;
  for (const quest_row_t* row : list) ids.push_back(row != nullptr ? row->id : -1);
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 1, 10500, 500, -1}));

  struct Case {
    int32_t taken, guild_rank, first;
  };
  const Case cases[] = {
      {0, 0, 2},  // by order number
      {0, 5, 3},  // the guild's rank first
      {1, 5, 1},  // a taken quest first
      {0, 3, 2},  // a cleared one of the guild's rank is not first
  };
  for (const Case& c : cases) {
    user_->quest_slots = {c.taken, 0, 0};
    rows.clear();
    // Whether a quest is taken is fixed when its row is made, so each case needs new rows. The
    // list stays in id order, so quest 2 wins the first case by its order number 10 and not by its
    // place.
    for (int32_t id : {1, 2, 3, 500, 10500}) rows.push_back(Row(id));
    list.clear();
    for (const quest_row_t& row : rows) list.push_back(&row);
    const auto first = quest_row_first(list, c.guild_rank);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(list[*first]->id, c.first) << c.taken << " " << c.guild_rank;
  }
  EXPECT_FALSE(quest_row_first({}, 1).has_value());
}

TEST(QuestNameFont, LongNamesTakeTheLargestHeightThatFits) {
  // Each byte 0.6 of the height wide.
  struct Case {
    size_t bytes;
    int32_t kind;
    double scale;
    int32_t height;
  };
  // Names of 32 bytes for kind 1 and 26 for kind 2 keep height 18 whatever their width: 32 * 0.6 *
  // 18 is 345.6, above 295. At scale 1.5 the limit is 442.5, so 22 fits (435.6) and 23 would not
  // (455.4).
  const Case cases[] = {
      {32, 1, 1.0, 18}, {33, 1, 1.0, 14},   // 33 * 0.6 * 14 <= 295
      {26, 2, 1.0, 18}, {27, 3, 1.0, 15},   // 27 * 0.6 * 15 <= 253
      {33, 1, 1.5, 22}, {400, 2, 1.0, 18},  // nothing fits: the first height
  };
  for (const Case& c : cases) {
    const std::string name(c.bytes, 'n');
    const auto width = [&](int32_t height) { return static_cast<float>(c.bytes * 0.6 * height); };
    EXPECT_EQ(quest_name_font_height(name, c.kind, c.scale, width), c.height)
        << c.bytes << " " << c.kind << " " << c.scale;
  }
}

}  // namespace
