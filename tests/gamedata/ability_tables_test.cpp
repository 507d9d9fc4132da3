// The ability and action tables read from their files: effect sets expanded through chains,
// groups and cycles, the rare variants of a rare item's leaves, the second action table merged
// from its files in order, and the per-action data registry.
#include "gamedata/ability_tables.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "gamedata/action_tables.h"
#include "gamedata/btl_config.h"
#include "gamedata/item_tables.h"
#include "tests/gamedata/table_files.h"

namespace gamedata_test {
namespace {

using namespace orvane;

availinf_t Leaf(int32_t id, int32_t kind, double type, double first, double second,
                int32_t next = 0) {
  availinf_t row{};
  row.id = id;
  row.kind = kind;
  row.values[0] = type;
  row.values[1] = first;
  row.values[2] = second;
  row.next = next;
  return row;
}

availinf_t Group(int32_t id, std::vector<double> members, int32_t next = 0) {
  availinf_t row{};
  row.id = id;
  row.kind = availinf_t::kGroup;
  for (size_t i = 0; i < members.size(); ++i) row.values[i] = members[i];
  row.next = next;
  return row;
}

action2inf_t Command(int32_t type, int32_t action_id) {
  action2inf_t command{};
  command.type = type;
  command.action_id = action_id;
  return command;
}

std::vector<int32_t> Ids(const std::vector<const availinf_t*>& rows) {
  std::vector<int32_t> ids;
  for (const availinf_t* row : rows) ids.push_back(row->id);
  return ids;
}

// A group nested kDeepGroups deep, each group holding the next, the last holding one leaf.
constexpr int32_t kDeepFirst = 100000;
constexpr int32_t kDeepGroups = 20000;

std::vector<availinf_t> AvailRows() {
  std::vector<availinf_t> rows = {
      // A chain through a group whose empty and unreadable slots are skipped.
      Leaf(1, 10, 1, 3, 4, 2), Group(2, {3, 0, std::nan(""), 1e300, 4}), Leaf(3, 12, 1, 0, 0),
      Leaf(4, 10, 5, 7, 0),
      // A cycle: 10 -> 11 (members 10 and 12) -> 12 -> back to 10.
      Leaf(12, 10, 24, 0, 8, 10), Leaf(10, 10, 2, 1, 1, 11), Group(11, {10, 12}),
      // One leaf of each rare-adjusted type and two that no rare item changes.
      Group(20, {21, 22, 23, 24, 25, 26, 27}), Leaf(21, 10, 1, 10, 20), Leaf(22, 10, 5, 10, 20),
      Leaf(23, 10, 6.9, 10, 20), Leaf(24, 10, 16, 10, 20), Leaf(25, 10, 22, 10, 20),
      Leaf(26, 10, 23, 10, 20), Leaf(27, 12, 5, 10, 20),
      // A chain to an id without a row.
      Leaf(-5, 10, 1, 0, 0, 99)};
  for (int32_t i = 0; i < kDeepGroups; ++i)
    rows.push_back(Group(kDeepFirst + i, {kDeepFirst + i + 1.0}));
  rows.push_back(Leaf(kDeepFirst + kDeepGroups, 10, 1, 0, 0));
  return rows;
}

// The tables and the configuration are read once per run: every test writes the same files first.
class AbilityTablesTest : public TableFileHarness {
 protected:
  void SetUp() override {
    TableFileHarness::SetUp();
    WriteTable("btlAvail", Fld1Of(AvailRows()));
    std::vector<float> config(btl_config_t::kExpectedCount, 0.0f);
    for (uint32_t marker : btl_config_t::kMarkers) config[marker] = std::nanf("");
    config[58] = 1.0f;
    config[59] = 2.0f;
    config[60] = 3.0f;
    config[61] = 4.0f;
    config[62] = 0.5f;
    WriteTable("btlConfig", Bytes(config));

    decorinf_t decor{};
    decor.id = {20, 1, 0};
    decor.effect_set = 20;
    WriteTable("btlDecor", Fld1Of(std::vector{decor}));

    WriteTable("btlAction2p", Fld1Of(std::vector{Command(1, 30), Command(3, 1)}));
    WriteTable("btlAction2p2", Fld1Of(std::vector{Command(2, 10)}));
    WriteTable("btlAction2e", Fld1Of(std::vector{Command(1, 5), Command(4, 0)}));

    actioninf_t action{};
    action.id = 7;
    action.ability = 1;
    actioninf_t other = action;
    other.id = -2;
    WriteTable("btlAction", Fld1Of(std::vector{action, other}));

    oracleinf_t oracle{};
    oracle.id = 3;
    std::memset(oracle.name, 'N', sizeof oracle.name);
    std::strcpy(oracle.comment, "calm");
    WriteTable("btlOracle", Fld1Of(std::vector{oracle}));

    separatorinf_t second{};
    second.list_kind = 2;
    std::strcpy(second.caption + 32, "second");
    separatorinf_t first = second;
    first.list_kind = 1;
    std::memset(first.caption, 'p', 32);  // a full pattern runs up to the label
    std::strcpy(first.caption + 32, "first");
    WriteTable("btlSeparator", Fld1Of(std::vector{second, first}));
  }
};

TEST_F(AbilityTablesTest, EffectSetsFollowChainsAndGroups) {
  EXPECT_EQ(Ids(collect_avails(1, 0)), (std::vector<int32_t>{1, 3, 4}))
      << "the group's slots 0, NaN and 1e300 name nothing and its next id 0 ends the set";
  EXPECT_EQ(Ids(collect_avails(2, 0)), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(Ids(collect_avails(-5, 0)), (std::vector<int32_t>{-5})) << "no row 99";
  EXPECT_TRUE(collect_avails(99, 0).empty());
  EXPECT_TRUE(collect_avails(0, 1).empty());
}

TEST_F(AbilityTablesTest, AnActionsEffectListIsItsTargetSet) {
  EXPECT_EQ(Ids(get_effect_list(*find_actioninf(7))), (std::vector<int32_t>{1, 3, 4}));
  struct Case {
    double time;
    bool timed;
  } cases[] = {{0.1, true}, {30, true}, {0.0999, false}, {0, false}, {-1, false}, {NAN, false}};
  for (const Case& c : cases) {
    availinf_t effect{};
    effect.values[6] = c.time;
    EXPECT_EQ(avail_is_timed(effect), c.timed) << c.time;
  }
}

TEST_F(AbilityTablesTest, CyclesAndRepeatedMembersExpandOnce) {
  EXPECT_EQ(Ids(collect_avails(10, 0)), (std::vector<int32_t>{10, 12}));
  EXPECT_EQ(Ids(collect_avails(11, 0)), (std::vector<int32_t>{10, 12}));
  EXPECT_EQ(Ids(collect_avails(12, 0)), (std::vector<int32_t>{12, 10}));

  std::vector<const availinf_t*> rows;
  std::set<int32_t> visited{3};
  expand_avail(rows, visited, 1);
  EXPECT_EQ(Ids(rows), (std::vector<int32_t>{1, 4})) << "an id already visited is left out";
}

TEST_F(AbilityTablesTest, GroupsNestedThousandsDeepExpandOnASmallStack) {
  // A thread of 256 KiB stack: a walk that took a frame per level would overflow it.
  std::vector<int32_t> ids;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attributes,
                [](void* out) -> void* {
                  *static_cast<std::vector<int32_t>*>(out) = Ids(collect_avails(kDeepFirst, 0));
                  return nullptr;
                },
                &ids),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(ids, (std::vector<int32_t>{kDeepFirst + kDeepGroups}));
}

TEST_F(AbilityTablesTest, RareItemsTakeAdjustedCopiesOfTheirLeaves) {
  const std::vector<const availinf_t*> plain = collect_avails(20, 0);
  const std::vector<const availinf_t*> rare = collect_avails(20, kRareAvails);
  ASSERT_EQ(Ids(rare), (std::vector<int32_t>{21, 22, 23, 24, 25, 26, 27}));
  struct expected_t {
    double first, second;
  };
  const expected_t expected[] = {{10, 22},   // type 1: second value + entry 59
                                 {13, 20},   // type 5: first value + entry 60
                                 {14, 20},   // type 6.9 counts as type 6: first value + entry 61
                                 {9.5, 20},  // type 16: first value - entry 62
                                 {9.5, 20},  // type 22
                                 {10, 20},   // type 23: no variant
                                 {10, 20}};  // kind 12: no variant
  for (size_t i = 0; i < rare.size(); ++i) {
    EXPECT_EQ(rare[i]->first_value(), expected[i].first) << rare[i]->id;
    EXPECT_EQ(rare[i]->second_value(), expected[i].second) << rare[i]->id;
    EXPECT_EQ(plain[i]->first_value(), 10) << "the table row stays as it is";
    EXPECT_EQ(rare[i] == plain[i], i >= 5) << rare[i]->id;
  }
  EXPECT_EQ(collect_avails(12, kRareAvails)[0]->second_value(), 9) << "type 24 + entry 58";

  const std::vector<const availinf_t*> again = collect_avails(20, kRareAvails);
  EXPECT_EQ(again, rare) << "one variant per row for the run";
  EXPECT_EQ(collect_avails(20, 2), plain) << "only mode 1 is rare";
}

TEST_F(AbilityTablesTest, DecorationsOfStyleOneTakeTheRareVariants) {
  const decorinf_t* decor = find_decorinf_exact({20, 1, 0});
  ASSERT_NE(decor, nullptr);
  EXPECT_EQ(decor->avails(1), collect_avails(20, kRareAvails));
  EXPECT_EQ(decor->avails(0), collect_avails(20, 0));
  EXPECT_EQ(decor->avails(-1), collect_avails(20, 0)) << "only style 1 is rare";
}

TEST_F(AbilityTablesTest, SecondActionFilesJoinInTheirOrderWithoutSorting) {
  std::vector<std::pair<int32_t, int32_t>> commands;
  for (const action2inf_t& command : action2_rows())
    commands.emplace_back(command.type, command.action_id);
  EXPECT_EQ(commands,
            (std::vector<std::pair<int32_t, int32_t>>{{1, 30}, {3, 1}, {2, 10}, {1, 5}, {4, 0}}))
      << "no \"btlAction2p1\": the rows of p, p2 and e";
}

TEST_F(AbilityTablesTest, ActionsOraclesAndSeparators) {
  ASSERT_NE(find_actioninf(7), nullptr);
  EXPECT_EQ(Ids(collect_avails(find_actioninf(7)->ability, 0)), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(action_table.begin()->id, -2) << "signed order";
  EXPECT_EQ(find_actioninf(8), nullptr);

  const oracleinf_t* oracle = find_oracleinf(3);
  ASSERT_NE(oracle, nullptr);
  EXPECT_EQ(oracle->name_text(), std::string(28, 'N')) << "a full field ends at its size";
  EXPECT_EQ(oracle->comment_text(), "calm");
  EXPECT_EQ(find_oracleinf(4), nullptr);

  std::vector<std::string_view> labels;
  for (const separatorinf_t& row : separator_rows()) labels.push_back(row.label());
  EXPECT_EQ(labels, (std::vector<std::string_view>{"second", "first"})) << "file order";
  EXPECT_EQ(separator_rows()[1].pattern(), std::string(32, 'p'));
  EXPECT_EQ(separator_rows()[0].pattern(), "");
}

}  // namespace
}  // namespace gamedata_test
