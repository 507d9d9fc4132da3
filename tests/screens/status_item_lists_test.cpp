// The status menu's item lists over the sample pack: every item ever had with its normal form's
// count, rare rows of weapons and decorations, the items kept out of the collection, and the
// assortment buttons of each tab.
#include "screens/status_item_lists.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "tests/screens/player_fixture.h"

namespace {

using namespace orvane;
using namespace orvane::usual;

class StatusItemListsTest : public screens_test::PlayerDevice {
 protected:
  ITEMSTOCK& Stock(item_id id, int32_t total) {
    ITEMSTOCK& stock = user->stock_for_write(id);
    stock.total = stock.count = total;
    return stock;
  }
};

TEST_F(StatusItemListsTest, ListsEveryItemEverHadWithRareRowsForEquipment) {
  if (IsSkipped()) return;
  Stock({1, 0, 0}, 0).had = true;  // the sword, had once: disabled at 0
  Stock({2, 1, 0}, 2);             // a dagger owned only in its rare form
  Stock({3, 0, 0}, 1);             // the staff at plus levels 0 and 2
  Stock({3, 0, 2}, 1);
  Stock({12, 1, 0}, 4);                // rare charcoal: a material has no rare row
  Stock({10, 0, 0}, 0).recipe = true;  // known recipe, none owned
  Stock({39, 0, 0}, 1);                // flag 0x04
  Stock({20011, 0, 0}, 1);             // kind 5 without fixture row
  Stock({50, 0, 0}, 1);                // kind 5, subtype 501
  Stock({99, 0, 0}, 5);                // no item row at all
  Stock({40, 0, 0}, 0);                // never had
  using row_t = std::tuple<int16_t, int8_t, int8_t, int32_t, int64_t, bool>;
  std::vector<row_t> rows;
  for (const itemchoice_t& choice : status_choice_lister(*user)) {
    const item_id id = id_of(choice.item);
    ASSERT_NE(choice.item.info, nullptr) << id.id;
    ASSERT_EQ(choice.numbers.size(), 1u);
    rows.emplace_back(id.id, id.style, id.plus, choice.availability, choice.numbers[0],
                      choice.show_icon);
  }
  EXPECT_EQ(rows, (std::vector<row_t>{
                      {1, 0, 0, -1, 0, true},
                      {2, 0, 0, -1, 0, false},
                      {2, 1, 0, 1, 2, true},
                      {3, 0, 0, 1, 1, true},
                      {3, 0, 2, 1, 1, true},
                      {10, 0, 0, -1, 0, true},
                      {12, 0, 0, -1, 0, false},
                      {50, 0, 0, 1, 1, true},
                  }));
}

TEST(StatusAssortmentLister, GivesEachTabsButtonsOnceAndKeepsThem) {
  const std::vector<std::vector<int32_t>> expected = {
      {1, 2, 0, 29, 30, 31},
      {1, 2},
      {1, 2, 0, 25, 26, 27, 28, 0, 29, 30, 31},
      {1, 2, 0, 7, 8, 9, 10, 11, 12, 0, 29, 30, 31},
      {1, 2, 0, 7, 9, 11},
      {1, 2},
  };
  for (int32_t tab = 1; tab <= 6; ++tab) {
    const std::vector<int32_t>& first = status_assortment_lister(tab);
    EXPECT_EQ(first, expected[static_cast<size_t>(tab - 1)]) << tab;
    EXPECT_EQ(&status_assortment_lister(tab), &first) << tab;
  }
}

}  // namespace
