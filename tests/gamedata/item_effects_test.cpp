// Effect lists of resolved items (decoration, extra row, weapon; stable by kind) and the kind tests.
#include "gamedata/item_effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "gamedata/resolved_item.h"
#include "tests/gamedata/resolved_item_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;

using ItemEffectsTest = ResolvedItemTables;

// Turns the list of pointers into ids in the same order, so that a failed comparison prints
// readable numbers instead of addresses.
std::vector<int32_t> Ids(const effect_list_t& effects) {
  std::vector<int32_t> ids;
  for (const availinf_t* effect : effects) ids.push_back(effect->id);
  return ids;
}

TEST_F(ItemEffectsTest, ListsComeFromTheDecorationTheExtraRowOrTheWeapon) {
  const item_t lance = resolve_item({303, 0, 0});
  // The order has to come from a stable sort: effects of the same kind keep the order of their
  // set, which an unstable sort could swap.
  EXPECT_EQ(Ids(avails(lance)), (std::vector<int32_t>{101, 102, 100}))
      << "kind 10 before kind 15, each kind in set order";
  EXPECT_EQ(Ids(equip_avails(lance)), (std::vector<int32_t>{101, 102, 100}));
  const item_t potion = resolve_item({40, 0, 0});
  EXPECT_EQ(Ids(avails(potion)), std::vector<int32_t>{400});
  // The same potion has effect 400 in avails, so this empty list comes from the equipment test and
  // not from missing data.
  EXPECT_TRUE(equip_avails(potion).empty()) << "a usable item is no equipment";
  EXPECT_EQ(Ids(equip_avails(resolve_item({330, 0, 0}))), std::vector<int32_t>{300});
  EXPECT_TRUE(avails(resolve_item({10, 0, 0})).empty());
  // A default item has no rows to look into and must give an empty list rather than be followed
  // through a null pointer.
  EXPECT_TRUE(avails(item_t{}).empty());
}

TEST_F(ItemEffectsTest, KindTests) {
  // lacks_fixture is the one negative column, so it is true even for number 0, where the kind
  // tests are false; a true there does not mean that the item exists. {600, 1, 2} still finds a
  // fixture row with its style and plus level set, and 502 is a facility item without one.
  struct Case {
    item_id id;
    bool kind5_sub501, recipe_book, facility, lacks_fixture;
  } cases[] = {
      {{501, 0, 0}, true, false, false, true},   {{502, 0, 0}, false, false, true, true},
      {{600, 0, 0}, false, false, false, false}, {{600, 1, 2}, false, false, false, false},
      {{900, 0, 0}, false, true, false, true},   {{10, 0, 0}, false, false, false, true},
      {{0, 0, 0}, false, false, false, true},    {{777, 0, 0}, false, false, false, true},
  };
  for (const Case& c : cases) {
    const item_t item = resolve_item(c.id);
    EXPECT_EQ(is_kind5_sub501(item), c.kind5_sub501) << c.id.id;
    EXPECT_EQ(is_recipe_book(item), c.recipe_book) << c.id.id;
    EXPECT_EQ(is_facility_item(item), c.facility) << c.id.id;
    EXPECT_EQ(lacks_fixtureinf(item), c.lacks_fixture) << c.id.id;
  }
}

}  // namespace
}  // namespace gamedata_test
