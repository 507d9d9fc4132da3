// The guild lists read from their files: rows in file order, a file of a wrong size stopping the
// reload with the lists after it empty, an empty file holding no rows, and reloads that never
// double the rows.
#include "gamedata/guild_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gamedata/table_files.h"

namespace gamedata_test {
namespace {

using namespace orvane;

// Builds count zeroed records and numbers them from 1 through their first byte alone. That needs
// no field name, so one helper serves all the record types. On a little-endian machine a leading
// integer id then reads 1, 2, 3, which lets a test check row order.
template <typename Record>
std::string Rows(size_t count) {
  std::vector<Record> rows(count);
  for (size_t i = 0; i < count; ++i) {
    reinterpret_cast<unsigned char*>(&rows[i])[0] = static_cast<unsigned char>(i + 1);
  }
  return Bytes(rows);
}

class GuildTablesTest : public TableFileHarness {
 protected:
  void SetUp() override {
    TableFileHarness::SetUp();
    WriteTable("gldObject", Rows<gldobjectinf_t>(2));
    WriteTable("gldMap", Rows<gldmapinf_t>(1));
    WriteTable("gldAreaChange", Rows<gldareachangeinf_t>(1));
    WriteTable("gldFixture", Rows<fixtureinf_t>(3));
    WriteTable("gldEffect", Rows<gldeffectinf_t>(1));
    // An empty file is valid input: the reload goes on past it, and its list is expected to have 0
    // rows.
    WriteTable("alchemy", "");
    WriteTable("gldHarvest", Rows<gldharvestinf_t>(1));
    WriteTable("item", Rows<iteminf_t>(2));
  }

  // Keep these in this order. After a failed reload the tests expect filled counts up to the
  // failing list and zeros from there on.
  static std::vector<size_t> Counts() {
    return {guild_objects.rows.size(),  guild_maps.rows.size(),    guild_area_changes.rows.size(),
            guild_fixtures.rows.size(), guild_effects.rows.size(), guild_alchemy.rows.size(),
            guild_harvests.rows.size(), guild_items.rows.size()};
  }
};

TEST_F(GuildTablesTest, EveryListHoldsItsFileInOrderAndReloadsNeverDoubleTheRows) {
  ASSERT_TRUE(reload_guild_tables());
  // If rows were appended to the old ones, this second run would give 4, 2, 2, 6 and so on instead
  // of the counts below.
  ASSERT_TRUE(reload_guild_tables());
  EXPECT_EQ(Counts(), (std::vector<size_t>{2, 1, 1, 3, 1, 0, 1, 2}));
  EXPECT_EQ(guild_objects.rows[0].id, 1u);
  EXPECT_EQ(guild_objects.rows[1].id, 2u);
  EXPECT_EQ(guild_fixtures.rows[2].id.id, 3);
  EXPECT_EQ(log_, "");
}

TEST_F(GuildTablesTest, ReloadReadsTheFilesAgain) {
  ASSERT_TRUE(reload_guild_tables());
  WriteTable("gldEffect", Rows<gldeffectinf_t>(4));
  ASSERT_TRUE(reload_guild_tables());
  EXPECT_EQ(guild_effects.rows.size(), 4u);
}

TEST_F(GuildTablesTest, AWrongSizeStopsTheReloadAndEmptiesTheListsAfterIt) {
  // A full load comes first, so the zeros below prove that old rows were dropped, not merely that
  // none were ever read.
  ASSERT_TRUE(reload_guild_tables());
  WriteTable("gldMap", std::string(281, '\0'));
  EXPECT_FALSE(reload_guild_tables());
  EXPECT_EQ(Counts(), (std::vector<size_t>{2, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_NE(log_.find("gldMap size error."), std::string::npos) << log_;
}

TEST_F(GuildTablesTest, AMissingFileStopsTheReloadWithoutALogLine) {
  ASSERT_TRUE(reload_guild_tables());
  WriteTable("gldHarvest", "");
  std::filesystem::remove(platform::ToDiskPath(BuildPath(PathKey::kData, "gldHarvest")));
  // Drops what was logged so far, so the last check sees only this reload's output.
  log_.clear();
  EXPECT_FALSE(reload_guild_tables());
  EXPECT_EQ(Counts(), (std::vector<size_t>{2, 1, 1, 3, 1, 0, 0, 0}));
  EXPECT_EQ(log_.find("size error"), std::string::npos) << log_;
}

TEST(GuildListTest, ABadSizeLeavesTheRowsAsTheyWere) {
  // The list starts with one row, and 33 bytes are refused before that row is touched. The
  // emptying seen after a failed reload is therefore not done by take_guild_file.
  guild_list_t<alchemyinf_t> list{"alchemy", std::vector<alchemyinf_t>(1)};
  const std::string bytes(33, '\0');
  EXPECT_FALSE(take_guild_file(list, reinterpret_cast<const unsigned char*>(bytes.data()), 33));
  EXPECT_EQ(list.rows.size(), 1u);
}

}  // namespace
}  // namespace gamedata_test
