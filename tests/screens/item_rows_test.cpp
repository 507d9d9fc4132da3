// The tab lists and the arrangement of an item page's rows over the sample pack's items: tabs by
// kind, the default item maker, the assortment filters, the two orders and the separator rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/pack.h"
#include "core/path_table.h"
#include "gamedata/item_display_name.h"
#include "gamedata/item_records.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/win32/debug_output.h"
#include "screens/item_rows.h"
#include "screens/separator_pattern.h"

namespace {

using namespace orvane;
using namespace orvane::usual;

// Each test runs over the mounted sample pack with a fresh current user, and debug output is
// gathered in log_ so that a test can count what was logged. The tests turn item numbers into
// entries with Entry, pass pointers to them through the filter, sort and separator steps, and read
// the outcome back with Ids as plain numbers.
class ItemRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    ASSERT_EQ(MountPacks(platform::ToGamePath(CORVALIS_SAMPLE_PACK).c_str()), 1);
    // Joined before the first item is resolved, so that no merge thread is still at work while a
    // test reads records.
    ThePack().JoinMergeThreads();
    clear_users();
    user_ = current_user();
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
  }
  void TearDown() override {
    // The sink holds this fixture's pointer, so it is taken out before log_ goes away.
    SetDebugOutputSink({});
    user_.reset();
    clear_users();
    ThePack().UnmountAll();
    CloseMountEvents();
  }
  // An entry of the default maker for the item with a count.
  itemdat_t Entry(item_id id, int64_t count = 1) const {
    // Availability 0 gives an enabled row; the tab test below passes -1 to get a disabled one.
    return make_itemdat(*user_, {resolve_item(id), 0, {count}, false}, {});
  }
  // A null row reads as -1 and a separator as 0, otherwise the item's number alone: item 12 with
  // second part 1 reads as 12.
  std::vector<int16_t> Ids(const std::vector<item_row_t>& rows) const {
    std::vector<int16_t> ids;
    for (item_row_t row : rows)
      ids.push_back(row == nullptr ? -1 : row->separator != nullptr ? 0 : id_of(row->item).id);
    return ids;
  }

  std::shared_ptr<user_t> user_;
  std::string log_;
};

TEST_F(ItemRowsTest, TabListsSortEntriesByKindAndKeepRequestedPagesAlive) {
  item_selector_t selector(user_.get());
  tab_lists_t lists;
  const choice_lister_t nothing = [](const user_t&) { return std::vector<itemchoice_t>{}; };
  selector.build_tab_lists(lists, {1, 2, 8}, nothing, make_itemdat);
  for (size_t tab : {1u, 2u, 8u}) {
    ASSERT_EQ(lists[tab].size(), 1u) << tab;
    EXPECT_EQ(lists[tab][0].item.info, nullptr);  // an empty entry
  }
  EXPECT_TRUE(lists[3].empty());

  const choice_lister_t some = [](const user_t&) {
    return std::vector<itemchoice_t>{{resolve_item({40, 0, 0}), 0, {2}, true},    // kind 2
                                     {resolve_item({10, 0, 0}), -1, {5}, false},  // kind 1: tab 6
                                     {resolve_item({77, 0, 0}), 1, {1}, false}};  // no row
  };
  // The requested tabs only decide where an empty entry may stand: tabs 1 and 6 are filled without
  // being asked for. The empty entry of the first call is gone from tab 2, whose single entry is
  // now item 40.
  selector.build_tab_lists(lists, {2, 3}, some, make_itemdat);
  EXPECT_EQ(lists[1].size(), 2u);
  EXPECT_EQ(lists[2].size(), 1u);
  EXPECT_EQ(lists[6].size(), 1u);
  EXPECT_TRUE(lists[3].empty()) << "a listed item and fewer than six tabs: no empty page";
  EXPECT_TRUE(lists[2][0].enabled);
  EXPECT_TRUE(lists[2][0].show_icon);
  EXPECT_FALSE(lists[6][0].enabled) << "availability below 0";
  EXPECT_EQ(lists[6][0].texts[2], "5");
}

TEST_F(ItemRowsTest, KindsSixAndNineHundredNeedTabModeTwo) {
  iteminf_t catalog{};
  catalog.kind = 6;
  iteminf_t book = catalog;
  book.kind = 900;
  itemdat_t entry;
  // The record is made by hand, so the tab follows from the id, the record's kind and tab_mode
  // without the pack.
  entry.item = {item_id{5, 0, 0}.bits(), &catalog};
  EXPECT_EQ(tab_of_item(entry), 0);
  entry.tab_mode = 2;
  EXPECT_EQ(tab_of_item(entry), 7);
  entry.item.info = &book;
  EXPECT_EQ(tab_of_item(entry), 8);
  // A zero id gives tab 0 even though the record of kind 900 and tab mode 2 are still set.
  entry.item.id = 0;
  EXPECT_EQ(tab_of_item(entry), 0);
}

TEST_F(ItemRowsTest, FiltersHideByFixtureKindEquipmentAndStyle) {
  struct Case {
    assortment_choices_t choices;
    std::vector<int16_t> shown;
  };
  // 31 table (type 1, flag 4), 32 cup (flag 8), 33 shelf (type 2), 34 rug (type 3), 37 plant
  // (0x20), 1 sword of race 10, 20 a decoration, 12/1 a rare material, 10 a material.
  const std::vector<item_id> items = {{31, 0, 0}, {32, 0, 0}, {33, 0, 0}, {34, 0, 0}, {37, 0, 0},
                                      {1, 0, 0},  {20, 0, 0}, {12, 1, 0}, {10, 0, 0}};
  // Flag choice 4 takes away just 31 and 32, while 5 and 6 keep one of them and drop all the rest.
  // Kinds 8 to 10 keep one sort each, and 12 removes those three. Styles 31 and 30 split the nine
  // items into one and eight.
  const Case cases[] = {
      {{}, {31, 32, 33, 34, 37, 1, 20, 12, 10}},
      {{.fixture_flags = 4}, {33, 34, 37, 1, 20, 12, 10}},
      {{.fixture_flags = 5}, {31}},
      {{.fixture_flags = 6}, {32}},
      {{.kind = 8}, {33}},
      {{.kind = 9}, {34}},
      {{.kind = 10}, {37}},
      {{.kind = 12}, {31, 32, 1, 20, 12, 10}},
      {{.style = 31}, {12}},
      {{.style = 30}, {31, 32, 33, 34, 37, 1, 20, 10}},
  };
  std::vector<itemdat_t> entries;
  for (item_id id : items) entries.push_back(Entry(id));
  for (const Case& c : cases) {
    std::vector<int16_t> shown;
    for (const itemdat_t& entry : entries)
      if (!row_hidden(&entry, c.choices)) shown.push_back(id_of(entry.item).id);
    EXPECT_EQ(shown, c.shown) << c.choices.fixture_flags << " " << c.choices.kind << " "
                              << c.choices.style;
  }
  // A row without entry passes even a filter that keeps a single item of the nine, which is why
  // callers may leave null rows in the list.
  EXPECT_FALSE(row_hidden(nullptr, {.kind = 8}));
}

TEST_F(ItemRowsTest, SeparatorsHeadTheirRowsInTheirOwnOrderOnly) {
  separatorinf_t records[3]{};
  records[0].list_kind = 2;
  records[0].values[0] = 300;
  records[0].values[1] = 400;
  // The caption field has two parts: a pattern from byte 0 and the text shown from byte 32. A
  // record of list kind 2 goes by its values, so its pattern stays empty.
  std::strcpy(records[0].caption + 32, "fixtures");
  records[1].list_kind = 2;
  records[1].values[0] = 5000;  // heads nothing
  records[1].values[1] = 6000;
  records[2].list_kind = 1;
  // Readings are held in CP932, so the pattern must be too. It takes 5 bytes and a terminator,
  // well short of the text at byte 32.
  const std::string pattern = Utf8ToCp932("^きの");
  std::strcpy(records[2].caption, pattern.c_str());
  std::strcpy(records[2].caption + 32, "wood");

  std::vector<itemdat_t> entries;
  for (int16_t id : {10, 31, 30, 40}) entries.push_back(Entry({id, 0, 0}));
  std::vector<item_row_t> rows = {nullptr};
  // Pointers are taken only once entries is full, since a later push_back could move the entries
  // and leave the rows dangling.
  for (const itemdat_t& entry : entries) rows.push_back(&entry);

  separator_rows_t separators;
  filter_and_sort_rows(rows, {});
  ASSERT_EQ(Ids(rows), (std::vector<int16_t>{30, 31, 40, 10, -1}));  // by record number
  // The returned end counts the added separator: five rows become six. Rows 40 and 10 belong to no
  // record here and follow without a heading.
  size_t end = separators.insert(rows, 0, rows.size(), false, records);
  EXPECT_EQ(Ids(rows), (std::vector<int16_t>{0, 30, 31, 40, 10, -1}));
  EXPECT_EQ(end, rows.size());
  // The row points at the caller's record, not a copy, so the records must outlive the rows.
  EXPECT_EQ(rows[0]->separator, &records[0]);

  filter_and_sort_rows(rows, {.name_order = true});  // the separators leave first
  separators.insert(rows, 0, rows.size(), true, records);
  // By their readings: 傷薬 (きずぐすり), then the wooden items (きのいす, きのてーぶる) under
  // their separator, 銅鉱石 (どうこうせき), the row without entry last.
  ASSERT_EQ(Ids(rows), (std::vector<int16_t>{40, 0, 30, 31, 10, -1}));
  EXPECT_EQ(rows[1]->separator, &records[2]);
  EXPECT_EQ(std::string(item_reading(rows[2]->item)), Utf8ToCp932("きのいす"));
}

TEST_F(ItemRowsTest, APatternThatDoesNotCompileIsSkippedWithOneLogLine) {
  separatorinf_t broken{};
  broken.list_kind = 1;
  std::strcpy(broken.caption, "([");
  std::strcpy(broken.caption + 32, "broken");
  const itemdat_t entry = Entry({10, 0, 0});
  std::vector<item_row_t> rows = {&entry, &entry};
  separator_rows_t separators;
  // The same separators object serves both rounds, as it is what remembers that the pattern has
  // already failed.
  for (int i = 0; i < 2; ++i) separators.insert(rows, 0, rows.size(), true, {&broken, 1});
  EXPECT_EQ(rows.size(), 2u);
  // Checked before the next line, because find and rfind also agree when the text is absent.
  EXPECT_THAT(log_, ::testing::HasSubstr("broken"));
  EXPECT_EQ(log_.find("broken"), log_.rfind("broken")) << "compiled, and logged, once";
}

TEST_F(ItemRowsTest, APatternOfNestedRepetitionsSearchesInBoundedTime) {
  // No b occurs, so every pattern below must fail after all its possibilities are ruled out. For
  // (a+)+b a backtracking search could split the 32 letters in 2^31 ways from the first position
  // alone.
  const std::string reading(32, 'a');
  const auto start = std::chrono::steady_clock::now();
  for (const char* pattern : {"(a+)+b", "(a|a)*b", "a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"}) {
    const orvane::separator_pattern_t nested(pattern, "nested");
    ASSERT_TRUE(nested.compiled()) << pattern;
    EXPECT_FALSE(nested.matches(reading)) << pattern;
  }
  // The limit covers compiling as well as searching, for the three patterns together.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_FALSE(orvane::separator_pattern_t("(a)\\1", "backref").compiled())
      << "a back-reference would need the backtracking search";
  EXPECT_THAT(log_, ::testing::HasSubstr("backref"));
}

}  // namespace
