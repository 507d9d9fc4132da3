// Typed title ids resolved to title rows, weapons and enemy races; their names through the
// templates, hidden names, the slot rule, and templates with other conversions left empty.
#include "gamedata/title_ref.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/item_records.h"
#include "tests/gamedata/resolved_item_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;

using TitleRefTest = ResolvedItemTables;

// A title id carries its kind in the high bits and the number of a title row, item or race in the
// low ones; the constructor resolves it, and the accessors build their texts from what it found.
// An id that resolves to nothing still answers each accessor, with empty texts. The tests compare
// these answers for each kind and count the log's reports of templates that cannot be used.
TEST_F(TitleRefTest, NamesAndDescriptionsByKind) {
  struct Case {
    uint32_t id;
    std::string name, description, display_name;
    bool fits_slot_0_2;
  } cases[] = {
      {5, "hidden", "kept", "", true},
      {6, "plain", "shown", "plain", false},
      {7, "", "", "", true},  // no row: the low bits decide
      {0x1000000 | 291, "sword master", "wields sword", "sword master", true},
      {0x1010000 | 291, "sword master", "wields sword", "sword master", true},
      {0x1000000, "", "", "", false},
      {0x1000000 | 292, "", "", "", true},
      {0x2000000 | 31, "", "", "", true},
      {0x4000005, "", "", "", true},
      {0x5000006, "", "", "", true},
  };
  for (const Case& c : cases) {
    const title_ref_t title(c.id);
    EXPECT_EQ(title.name(), c.name) << std::hex << c.id;
    EXPECT_EQ(title.description(), c.description) << std::hex << c.id;
    EXPECT_EQ(title.display_name(), c.display_name) << std::hex << c.id;
    EXPECT_EQ(title.fits_slot_0_2(), c.fits_slot_0_2) << std::hex << c.id;
  }
  const title_ref_t weapon(0x1000000 | 291);
  EXPECT_EQ(weapon.item.id, (item_id{291, 0, 0}.bits()));
  // The low part is 5, which is a title row, but the high bits name another kind, so the row is
  // not taken.
  EXPECT_EQ(title_ref_t(0x4000005).title, nullptr);
}

TEST_F(TitleRefTest, TemplatesTakeOnlyOneTextConversion) {
  const title_ref_t enemy(0x2000000 | 30);
  ASSERT_NE(enemy.race, nullptr);
  EXPECT_EQ(enemy.name(), "Slime of the lon hunter") << "the race name ends at its field";
  EXPECT_EQ(enemy.description(), "") << "a number conversion";
  EXPECT_EQ(enemy.description(), "");
  const title_ref_t other(0x3000000 | 30);
  EXPECT_EQ(other.name(), "");
  EXPECT_EQ(other.description(), "") << "two conversions";
  size_t reports = 0;
  for (size_t at = log_.find("btlTitle"); at != std::string::npos;
       at = log_.find("btlTitle", at + 1)) {
    ++reports;
  }
  // Four calls above return an empty text, yet the log names the table three times, so an empty
  // result does not by itself mean a new report.
  EXPECT_EQ(reports, 3u) << log_;
}

}  // namespace
}  // namespace gamedata_test
