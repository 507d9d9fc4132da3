// Display names with the plus level after a full-width Shift-JIS sign; names bounded by their field.
#include "gamedata/item_display_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gamedata/item_records.h"
#include "gamedata/resolved_item.h"
#include "tests/gamedata/resolved_item_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;

// The sign comes from the full-width character and the digits from the magnitude; level 0 adds
// neither. The magnitude of -128 is 128, which does not fit in int8_t, so it has to be worked out
// in a wider type.
TEST(ItemDisplayNameTest, PlusLevelsAfterFullWidthSigns) {
  struct Case {
    int8_t plus;
    std::string name;
  } cases[] = {{-3,
                "sword\x81\x7C"
                "3"},
               {0, "sword"},
               {12,
                "sword\x81\x7B"
                "12"},
               {-128,
                "sword\x81\x7C"
                "128"}};
  for (const Case& c : cases) {
    // The level is widened for the message because a stream prints an int8_t as a character.
    EXPECT_EQ(item_display_name("sword", {291, 0, c.plus}), c.name) << int{c.plus};
  }
  // Without a name the result is empty, not a bare sign and level.
  EXPECT_EQ(item_display_name(std::nullopt, {291, 0, 2}), "");
}

TEST(ItemDisplayNameTest, NamesEndAtTheirField) {
  iteminf_t row{};
  // Fills the whole field and leaves no terminator. Code that read the name as a C string would
  // run on into the bytes after it.
  std::memset(row.name, 'N', sizeof row.name);
  const item_t item{.id = item_id{1, 0, 1}.bits(), .info = &row};
  EXPECT_EQ(item_name(item), std::string(32, 'N') +
                                 "\x81\x7B"
                                 "1");
  EXPECT_EQ(item_name(item_t{.id = item_id{1, 0, 1}.bits()}), "") << "no item row";
}

using ResolvedItemNameTest = ResolvedItemTables;

TEST_F(ResolvedItemNameTest, ABestMatchingRowTakesTheAskedPlusLevel) {
  // The name comes from the row that matched best, the level from the id that was asked for.
  EXPECT_EQ(item_name(resolve_item({291, 1, -2})),
            "sword\x81\x7C"
            "2");
}

}  // namespace
}  // namespace gamedata_test
