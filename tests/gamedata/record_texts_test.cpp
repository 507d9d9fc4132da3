// The text forms of item ids, item counts, screen states and stock entries, filling screen states,
// adding stock entries, and the stock lookup with its shared zero entry.
#include "gamedata/player/record_texts.h"

#include <gtest/gtest.h>

#include <sstream>

#include "gamedata/player/stock_lookup.h"
#include "tests/gamedata/player_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;
using namespace orvane::usual;

// Write is called with the stream and one record. The item id text takes a third argument, so its
// test calls it directly.
template <typename Write, typename Record>
std::string TextOf(Write write, const Record& record) {
  std::ostringstream text;
  write(text, record);
  return text.str();
}

using RecordTextsTest = PlayerTables;

TEST_F(RecordTextsTest, ItemIdsReadAsNumberNamePlusAndStyle) {
  iteminf_t axe{};
  std::strcpy(axe.name, "Axe");
  struct Case {
    item_id id;
    const iteminf_t* record;
    const char* text;
  };
  // The ids are number, style and plus. A zero plus or style is left out, as is the name when
  // there is no record; a plus carries its sign, style 1 reads Rare, and styles 2 and -1 read C2
  // and C-1.
  const Case cases[] = {
      {{1234, 1, 2}, &axe, "1234:Axe:+2:Rare"},
      {{77, 2, -1}, nullptr, "77:-1:C2"},
      {{5, 0, 0}, nullptr, "5"},
      {{-3, -1, 0}, &axe, "-3:Axe:C-1"},
  };
  for (const Case& c : cases) {
    std::ostringstream text;
    item_id_debug_text(text, c.id, c.record);
    EXPECT_EQ(text.str(), c.text);
  }
  EXPECT_EQ(TextOf(item_count_text, item_count_t{kMade, 5}), "((300:made):5)");
}

TEST_F(RecordTextsTest, ScreenStatesAndStockEntriesReadAsTheirFields) {
  dialog_state_t state{true, {1, 2, 3, 4}};
  EXPECT_EQ(TextOf(dialog_state_text, state), "([1,2,3,4],open)");
  // Closing the state drops the parentheses and the word open; the four results stay.
  state.open = false;
  EXPECT_EQ(TextOf(dialog_state_text, state), "[1,2,3,4]");

  EXPECT_EQ(TextOf(item_stock_text, item_stock_t{}), "0:0:0:0:0:0:0:0:0:unknown");
  // The first nine fields are printed in order. With both flags set the last word is recipe, with
  // neither it is unknown.
  const item_stock_t stock{9, 5, {1, 2, 1}, {-1, 0, 0, 7}, true, true};
  EXPECT_EQ(TextOf(item_stock_text, stock), "9:5:1:2:1:-1:0:0:7:recipe");
}

TEST_F(RecordTextsTest, ScreenStatesTakeUpToFourResults) {
  const int32_t six[] = {1, 2, 3, 4, 5, 6};
  dialog_state_t state{false, {9, 9, 9, 9}};
  // Six results are offered and the first four are taken; the other two are dropped.
  state.assign(true, six, six + 6);
  EXPECT_EQ(TextOf(dialog_state_text, state), "([1,2,3,4],open)");
  // Results that are not given become 0: the 3 and 4 of the call before must not remain. The set
  // functions below clear the rest in the same way.
  state.assign(false, six, six + 2);
  EXPECT_EQ(TextOf(dialog_state_text, state), "[1,2,0,0]");
  state.set3(true, 7, 8, 9);
  EXPECT_EQ(TextOf(dialog_state_text, state), "([7,8,9,0],open)");
  state.set2(false, 5, 6);
  EXPECT_EQ(TextOf(dialog_state_text, state), "[5,6,0,0]");
  state.set1(false, 4);
  EXPECT_EQ(TextOf(dialog_state_text, state), "[4,0,0,0]");
}

TEST_F(RecordTextsTest, StockEntriesAddFieldByField) {
  // Each number is added to its counterpart, so 1 and 3 give 4. INT32_MAX plus 1 wraps to
  // -2147483648 here instead of stopping at the end, and a flag set on either side is enough for
  // the sum to read recipe.
  item_stock_t sum{1, 1, {0, 1, 0}, {2, 0, 0, INT32_MAX}, false, true};
  sum.add({3, 2, {1, 0, 0}, {0, 0, 0, 1}, true, false});
  EXPECT_EQ(TextOf(item_stock_text, sum), "4:3:1:1:0:2:0:0:-2147483648:recipe");
}

TEST_F(RecordTextsTest, TheLookupMatchesAllThirtyTwoBitsOrGivesTheZeroEntry) {
  current_user()->add_item_count(kMaterialARare, 4);
  EXPECT_EQ(find_item_stock(kMaterialARare).total, 4);
  // Only the rare style is in stock, so the same number in another style misses.
  const item_stock_t& none = find_item_stock(kMaterialA);
  EXPECT_EQ(TextOf(item_stock_text, none), "0:0:0:0:0:0:0:0:0:unknown");
  // Addresses are compared: failed lookups share one zero entry, so a caller must not take its
  // address for a particular item's.
  EXPECT_EQ(&find_item_stock(item_id{0, 1, 0}), &none) << "number 0 is no item whatever its style";
  EXPECT_EQ(&find_item_stock(kMaterialAPlus), &none);
}

}  // namespace
}  // namespace gamedata_test
