// The fixture selector's rows over the sample pack's items and fixture records: which stock makes a
// row and how it reads, the three filters, the two orders with their separators, and the cursor row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "gamedata/action_tables.h"
#include "gamedata/item_display_name.h"
#include "gamedata/item_records.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "modes/item_list_order.h"
#include "screens/fixture_rows.h"
#include "tests/scene/sample_pack_fixture.h"

namespace {

using namespace orvane;
using namespace orvane::usual;

// Feeds the row, filter, order, cursor, settings and button functions of the fixture selector with
// small inputs and compares what comes back. Rows are records built from items; the ordered lists
// hold pointers to them, with separator rows put in to head the groups. The sample pack is mounted
// before each test, because resolving an item needs its tables, and the user is fetched after the
// old ones are cleared, so a test begins with no stock of its own.
class FixtureRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_test::MountSamplePack();
    // A failed mount returns only from its own function. Stopping here leaves user_ null, which
    // TearDown can still reset.
    if (HasFatalFailure()) return;
    clear_users();
    user_ = current_user();
  }
  void TearDown() override {
    // The reverse of SetUp: this reference goes first, then the users, and the pack last.
    user_.reset();
    clear_users();
    scene_test::UnmountSamplePack();
  }
  // Writes a stock entry whose total agrees with its parts, free plus placed, with the placed ones
  // held in the first rental count.
  void Stock(item_id id, int32_t free, int32_t placed = 0, bool had = false) {
    item_stock_t& stock = user_->stock_for_write(id);
    stock.count = free;
    stock.rentals[0] = placed;
    stock.total = free + placed;
    stock.had = had;
  }
  // Only the item is filled in; the filter, order and cursor tests need nothing else from a row.
  static fixture_row_t Row(item_id id) {
    fixture_row_t row;
    row.item = resolve_item(id);
    return row;
  }
  static std::vector<fixture_row_t> Rows(std::initializer_list<item_id> ids) {
    std::vector<fixture_row_t> rows;
    for (item_id id : ids) rows.push_back(Row(id));
    return rows;
  }
  // The list points into rows, so that vector must outlive it and must not grow or be reordered
  // meanwhile.
  static std::vector<item_row_t> Pointers(const std::vector<fixture_row_t>& rows) {
    std::vector<item_row_t> list;
    for (const fixture_row_t& row : rows) list.push_back(&row);
    return list;
  }
  // 0 for a separator row.
  static std::vector<uint32_t> Ids(const std::vector<item_row_t>& rows) {
    std::vector<uint32_t> ids;
    // item.id is the whole packed id, rare and plus included, so it compares with bits() and not
    // with the bare id number.
    for (item_row_t row : rows) ids.push_back(row->separator != nullptr ? 0 : row->item.id);
    return ids;
  }

  std::shared_ptr<user_t> user_;
};

TEST_F(FixtureRowsTest, OnlyOwnedFixtureItemsMakeRowsPerStyle) {
  EXPECT_TRUE(build_fixture_rows(*user_).empty()) << "no fixture items";

  Stock({32, 0, 0}, 2);           // a kind-4 cup
  Stock({33, 0, 0}, 0, 1, true);  // a shelf, all placed: not free
  Stock({34, 0, 0}, 0, 0, true);  // a rug once had, none left: no listed count
  Stock({50, 0, 0}, 1);           // kind 5, subtype 501
  Stock({20011, 0, 0}, 1);        // kind 5 without a fixture record: a facility item
  Stock({10, 0, 0}, 5);           // a material
  Stock({40, 0, 0}, 5);           // a usable item
  Stock({20, 0, 0}, 1);           // kind 3, subtype 330: a decoration
  Stock({1, 1, 0}, 1);            // the rare sword only
  const std::vector<fixture_row_t> rows = build_fixture_rows(*user_);
  std::vector<item_id> ids;
  for (const fixture_row_t& row : rows) ids.push_back(id_of(row.item));
  // In ascending id order, not in the order of stocking. A row needs a free or a placed copy: the
  // shelf stays with 0 free and 1 placed, while the rug with 0 of both goes.
  const std::vector<item_id> expected = {{1, 1, 0}, {32, 0, 0}, {33, 0, 0}, {50, 0, 0}};
  EXPECT_EQ(ids, expected);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[1].enabled && rows[1].owned);
  EXPECT_FALSE(rows[2].enabled) << "all placed";
  EXPECT_TRUE(rows[2].owned);
  // The sort number in three places, three spaces, the name filled to 20 bytes, two spaces and the
  // count in five places: 33 bytes. The fill is an unsigned subtraction, so the pack's name must
  // not be longer than 20 bytes.
  EXPECT_EQ(rows[1].texts[0], "320   " + item_name(rows[1].item) +
                                  std::string(20 - item_name(rows[1].item).size(), ' ') +
                                  "      2");
  EXPECT_EQ(rows[2].texts[0].substr(rows[2].texts[0].size() - 5), "    0");
  // The sample's UI text 7, one double-byte character, padded to the five of the column.
  EXPECT_EQ(rows[3].texts[0].substr(28), "   \x97\x4c") << "a free kind-5 map shows UI text 7";
}

TEST_F(FixtureRowsTest, RowTextsCountBytesAndNeverCutLongNames) {
  // Lengths around the 20-byte name column: 19 is padded, 20 fits exactly, 27 and 31 push the
  // count to the right, so 31 gives 44 bytes in all.
  for (size_t length : {size_t{0}, size_t{19}, size_t{20}, size_t{27}, size_t{31}}) {
    iteminf_t info{};
    info.sort_number = 7;
    info.kind = 4;
    std::memset(info.name, 'x', length);
    const item_t item{item_id{77, 0, 0}.bits(), &info};
    const std::string text = fixture_row_text(item, item, 12345);
    EXPECT_EQ(text.size(), 3 + 1 + 2 + std::max<size_t>(20, length) + 2 + 5) << length;
    EXPECT_EQ(text.substr(0, 6), "  7   ") << length;
    EXPECT_EQ(text.substr(6, length), std::string(length, 'x')) << length;
    EXPECT_EQ(text.substr(text.size() - 7), "  12345") << length;
  }
  iteminf_t map{};
  map.kind = 5;
  map.subtype = 501;
  const item_t key{item_id{50, 0, 0}.bits(), &map};
  // The empty name still fills its 20 bytes, so the count column starts at 3 + 1 + 2 + 20 + 2 =
  // 28.
  EXPECT_EQ(fixture_row_text(key, key, 0).substr(28), "    0") << "none free: a plain 0";
}

TEST_F(FixtureRowsTest, FiltersByColourPlacementAndType) {
  struct Case {
    // In the order locate, style, color2; 0 leaves that filter off.
    fixture_filters_t filters;
    std::vector<int16_t> kept;
  };
  // The sample's fixture records: 30 furniture, 31 furniture 0x05, 32 furniture 0x09, 33 wall,
  // 34 floor decoration, 35 furniture, 36 floor tile, 37 furniture 0x22, 38 furniture 0x41.
  const Case cases[] = {
      {{0, 0, 0}, {1, 30, 31, 32, 33, 34, 35, 36, 37, 38}},
      {{1, 0, 0}, {30, 33, 34, 35, 36, 37, 38}},
      {{2, 0, 0}, {31}},
      {{3, 0, 0}, {32}},
      {{0, 1, 0}, {33}},
      {{0, 2, 0}, {34, 36}},
      {{0, 3, 0}, {37}},
      {{0, 4, 0}, {}},
      {{0, 6, 0}, {30, 31, 32, 35, 38}},
      {{1, 1, 0}, {33}},
      {{0, 0, 1},
       {30, 31, 32, 33, 34, 35, 36, 37, 38}},  // a record is needed once any filter is on
      {{0, 0, 2}, {}},
  };
  // The plain sword has no fixture record, so it is kept only in the case where the three filters
  // are 0.
  std::vector<fixture_row_t> rows = Rows({{1, 0, 0}});
  for (int16_t id = 30; id <= 38; ++id) rows.push_back(Row({id, 0, 0}));
  // An item must pass the filters together: locate 1 alone keeps seven items and style 1 alone
  // keeps 33, so {1, 1, 0} keeps just 33.
  for (const Case& c : cases) {
    std::vector<int16_t> kept;
    for (const fixture_row_t& row : rows)
      if (fixture_row_listed(row, c.filters)) kept.push_back(id_of(row.item).id);
    EXPECT_EQ(kept, c.kept) << c.filters.locate << " " << c.filters.style << " "
                            << c.filters.color2;
  }
  fixture_row_t rare = Row({1, 1, 0});
  EXPECT_FALSE(fixture_row_listed(rare, {0, 5, 0})) << "a sword without a fixture record";
}

TEST_F(FixtureRowsTest, OrdersHeadTheirGroupsWithSeparators) {
  const std::vector<fixture_row_t> rows = Rows({{50, 0, 0}, {33, 0, 0}, {1, 1, 0}, {32, 0, 0}});
  std::vector<item_row_t> list = Pointers(rows);
  separator_rows_t separators;
  // True tells that the first entry is now a separator. The items go in unsorted and come out as
  // three groups, the sword, then 32 and 33, then 50, each behind a separator that Ids shows as 0.
  EXPECT_TRUE(arrange_fixture_rows(list, false, separators, separator_rows()))
      << "the arms' separator heads the list";
  const std::vector<uint32_t> by_number = {0, item_id{1, 1, 0}.bits(), 0, 32, 33, 0, 50};
  EXPECT_EQ(Ids(list), by_number);

  // The same list goes in again with its three separators, so they have to be dropped before the
  // new order is made.
  arrange_fixture_rows(list, true, separators, separator_rows());
  std::vector<item_row_t> items = Pointers(rows);
  std::stable_sort(items.begin(), items.end(),
                   [](item_row_t a, item_row_t b) { return item_name_less(a->item, b->item); });
  std::vector<uint32_t> names = Ids(list);
  // Removing the zeros leaves just the items, so the comparison does not depend on where the
  // separators fall among the names.
  std::erase(names, 0u);
  EXPECT_EQ(names, Ids(items)) << "the old separators dropped, the items in name order";
  for (item_row_t row : list) {
    if (row->separator != nullptr) {
      EXPECT_EQ(row->separator->list_kind, 1);
    }
  }

  std::vector<item_row_t> empty;
  // An empty list stays empty instead of gaining a lone separator.
  EXPECT_FALSE(arrange_fixture_rows(empty, false, separators, separator_rows()));
  EXPECT_TRUE(empty.empty());
}

TEST_F(FixtureRowsTest, TheCursorPrefersTheClosestVariant) {
  const std::vector<fixture_row_t> rows = Rows({{32, 0, 0}, {3, 0, 2}, {3, 0, 0}, {1, 1, 0}});
  const std::vector<item_row_t> list = Pointers(rows);
  struct Case {
    item_id item;
    std::optional<size_t> row;
  };
  // An exact match wins over an earlier row of the same id: {3, 0, 0} finds row 2, not row 1.
  // Without one another variant serves, as the rare sword does for {1, 0, 4}. An id that is not
  // listed falls back to row 0, and the zero id gives no row.
  const Case cases[] = {
      {{3, 0, 0}, 2},
      {{3, 0, 2}, 1},
      {{3, 0, 1}, 1},
      {{1, 0, 0}, 3},
      {{1, 0, 4}, 3},
      {{99, 0, 0}, 0},
      {{0, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(fixture_cursor_row(list, c.item), c.row) << c.item.bits();
  // With no rows there is no row 0 to fall back to.
  EXPECT_EQ(fixture_cursor_row({}, {3, 0, 0}), std::nullopt);
}

TEST_F(FixtureRowsTest, SettingsAreReadBackClampedAndTheColourStartsAtZero) {
  const double nan = std::nan("");
  // Builds the saved state as an object of numbers; a negative pave leaves that member out, while
  // 0 and 1 store it as a flag.
  const auto document = [](std::initializer_list<std::pair<const char*, double>> numbers,
                           int pave) {
    j2b::value_t state;
    state.reset_type(j2b::type_object);
    for (const auto& [key, value] : numbers) {
      j2b::value_t member;
      member.set_number(value);
      state.set_member(key, member);
    }
    if (pave >= 0) {
      j2b::value_t flag;
      flag.set_bool(static_cast<unsigned char>(pave));
      state.set_member("pave", flag);
    }
    return state;
  };
  // Some values are out of range on purpose: sort 1.7 is cut to 1, locate 9 comes down to 3 and
  // style -2 goes up to 0.
  const j2b::value_t full = document({{"sort", 1.7},
                                      {"locate", 9},
                                      {"style", -2},
                                      {"color2", 2},
                                      {"item", 0x10020},
                                      {"scroll", 34.5}},
                                     0);
  fixture_settings_t s = read_fixture_settings(&full, {}, 0);
  EXPECT_EQ(s.sort, 1);
  EXPECT_EQ(s.filters.locate, 3);
  EXPECT_EQ(s.filters.style, 0);
  EXPECT_EQ(s.filters.color2, 0) << "the colour filter starts at 0";
  // The remembered numbers are the clamped ones in the order sort, locate, style, color2, and they
  // keep the colour 2 that the active filter does not take.
  EXPECT_EQ(s.remembered, (std::array<int32_t, 4>{1, 3, 0, 2}));
  EXPECT_FALSE(s.pave) << "pave 0: as remembered";
  // 0x10020 is 0x10000 for the rare flag plus 0x20, the id 32.
  EXPECT_EQ(s.item, (item_id{32, 1, 0}));
  EXPECT_FLOAT_EQ(s.scroll, 34.5f);

  // The last argument 1 turns pave on although the state holds false; with 0 the state decides.
  s = read_fixture_settings(&full, {5, 0, 0}, 1);
  EXPECT_EQ(s.item, (item_id{5, 0, 0})) << "the script's item wins";
  EXPECT_TRUE(s.pave);
  EXPECT_FALSE(read_fixture_settings(&full, {}, -1).pave);
  EXPECT_TRUE(read_fixture_settings(nullptr, {}, 0).pave) << "nothing remembered: on";

  struct Case {
    const char* what;
    j2b::value_t state;
    bool remembered;
    uint32_t item;
    int32_t sort = 0;
  };
  // remembered needs the four numbers complete, but sort is taken by itself: the first case keeps
  // sort 1 although the colour is missing. 1e300 fits no packed id and reads as 0.
  const Case cases[] = {
      {"no colour: the scroll is not taken",
       document({{"sort", 1}, {"locate", 1}, {"style", 2}}, -1), false, 0, 1},
      {"a NaN sort is missing",
       document({{"sort", nan}, {"locate", 1}, {"style", 2}, {"color2", 1}}, -1), false, 0},
      {"a saved 0xffff", document({{"item", 0xffff}}, -1), false, 0xffff},
      {"a saved 0", document({{"item", 0}}, -1), false, 0},
      {"an item out of range", document({{"item", 1e300}}, -1), false, 0},
  };
  for (const Case& c : cases) {
    const fixture_settings_t read = read_fixture_settings(&c.state, {}, 0);
    EXPECT_EQ(read.remembered.has_value(), c.remembered) << c.what;
    EXPECT_EQ(read.item.bits(), c.item) << c.what;
    EXPECT_EQ(read.sort, c.sort) << c.what;
  }

  // A round trip: the numbers written must come back in remembered, and the item as its whole
  // packed id.
  const j2b::value_t written = write_fixture_settings(1, {2, 4, 1}, false, 12.0f, 0x10021);
  s = read_fixture_settings(&written, {}, 0);
  EXPECT_EQ(s.remembered, (std::array<int32_t, 4>{1, 2, 4, 1}));
  EXPECT_EQ(s.item.bits(), 0x10021u);
  EXPECT_FALSE(s.pave);
  EXPECT_FLOAT_EQ(s.scroll, 12.0f);
  // Ends the test if the member is missing, before the pointer is read.
  ASSERT_NE(written.find_number("version"), nullptr);
  EXPECT_EQ(*written.find_number("version"), 1.0);
}

TEST_F(FixtureRowsTest, ButtonsChangeTheSettingsAndRelaxationUndoesWhatHidesTheItem) {
  struct Case {
    int32_t id;
    fixture_filters_t before;
    bool pave_before;
    fixture_filters_t after;
    int32_t sort_after;
    // known tells whether the id is a button handled here, changed whether a setting moved; a
    // known button may leave everything as it was.
    bool pave_after, known, changed;
  };
  const Case cases[] = {
      {2, {}, true, {}, 1, true, true, true},
      {1, {}, true, {}, 0, true, true, false},  // already so: the sound only
      {5, {1, 3, 0}, true, {2, 3, 0}, 0, true, true, true},
      {8, {3, 0, 0}, true, {0, 1, 0}, 0, true, true, true},  // a style 1 to 4 clears locate
      {12, {3, 0, 0}, true, {3, 6, 0}, 0, true, true, true},
      {16, {2, 6, 0}, true, {2, 5, 0}, 0, true, true, true},
      {7, {2, 6, 0}, true, {2, 0, 0}, 0, true, true, true},
      {31, {}, true, {0, 0, 2}, 0, true, true, true},
      {32, {0, 2, 0}, true, {0, 2, 0}, 0, false, true, true},
      {32, {0, 1, 0}, true, {0, 1, 0}, 0, true, true, false},  // walls: no pave
      {13, {1, 1, 1}, true, {1, 1, 1}, 0, true, false, false},
  };
  for (const Case& c : cases) {
    // Starts at 0 in each case, which is why id 2 changes the sort and id 1 does not.
    int32_t sort = 0;
    fixture_filters_t filters = c.before;
    bool pave = c.pave_before;
    // The settings are changed in place, so the checks that follow read these local copies.
    const fixture_button_result_t result = press_fixture_button(c.id, sort, filters, pave);
    EXPECT_EQ(result.known, c.known) << c.id;
    EXPECT_EQ(result.changed, c.changed) << c.id;
    EXPECT_EQ(sort, c.sort_after) << c.id;
    EXPECT_EQ(std::tie(filters.locate, filters.style, filters.color2),
              std::tie(c.after.locate, c.after.style, c.after.color2))
        << c.id;
    EXPECT_EQ(pave, c.pave_after) << c.id;
  }

  const fixture_filters_t start{2, 3, 1};
  // shows is a plain function pointer, so the conditions passed in must be lambdas without
  // captures.
  const auto when = [](bool (*shows)(const fixture_filters_t&)) {
    return relax_fixture_filters({2, 3, 1}, shows);
  };
  const auto same = [](const fixture_filters_t& a, const fixture_filters_t& b) {
    return a.locate == b.locate && a.style == b.style && a.color2 == b.color2;
  };
  EXPECT_TRUE(same(when([](const fixture_filters_t&) { return true; }), start));
  EXPECT_TRUE(same(when([](const fixture_filters_t& f) { return f.color2 == 0; }), {2, 3, 0}));
  // Clearing the colour alone gives {2, 3, 0}, where locate is still 2, so locate and style are
  // cleared as well: {0, 0, 0}, not {0, 3, 0}.
  EXPECT_TRUE(same(when([](const fixture_filters_t& f) { return f.locate == 0; }), {0, 0, 0}));
  EXPECT_TRUE(same(when([](const fixture_filters_t&) { return false; }), start))
      << "still hidden: the filters as they were";
}

}  // namespace
