// The installed interface-text service answers from "btlText", and the fallback where it has none.
#include "gamedata/install_game_database.h"

#include <gtest/gtest.h>

#include <string>

#include "services/game_database.h"
#include "tests/gamedata/table_files.h"

namespace gamedata_test {
namespace {

class InstallGameDatabaseTest : public TableFileHarness {};

TEST_F(InstallGameDatabaseTest, InterfaceTextsComeFromTheTable) {
  std::string records = "first" + std::string(59, '\0') + std::string(64, '\0');
  WriteTable("btlText", records);
  InstallGameDatabaseServices();
  bool found = false;
  EXPECT_EQ(GameDatabaseServices().get_btl_text(0, &found), "first");
  EXPECT_TRUE(found);
  EXPECT_EQ(btl_text(0, "fallback"), "first");
  EXPECT_EQ(btl_text(1, "fallback"), "") << "an empty text is found";
  EXPECT_EQ(btl_text(2, "fallback"), "fallback");
  EXPECT_EQ(GameDatabaseServices().get_btl_text(-1, &found), "");
  EXPECT_FALSE(found);
}

}  // namespace
}  // namespace gamedata_test
