// The installed services: interface texts from "btlText" with the fallback where it has none, the
// interface images of "btlImage", the item icons with their names, and resolved items with their
// names and description lines, and the current player with its stock.
#include "gamedata/install_game_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/ability_records.h"
#include "gamedata/item_records.h"
#include "gamedata/player/user.h"
#include "gamedata/race_records.h"
#include "services/game_database.h"
#include "tests/gamedata/table_files.h"

namespace gamedata_test {
namespace {

using orvane::itemiconinf_t;

class InstallGameDatabaseTest : public TableFileHarness {};

TEST_F(InstallGameDatabaseTest, InterfaceTextsComeFromTheTable) {
  // Two records of 64 bytes each: "first" and 59 zeros, then 64 zeros. Index 0 is a text, index 1
  // an empty text, and index 2 lies past the end.
  std::string records = "first" + std::string(59, '\0') + std::string(64, '\0');
  WriteTable("btlText", records);
  InstallGameDatabaseServices();
  bool found = false;
  EXPECT_EQ(GameDatabaseServices().get_btl_text(0, &found), "first");
  EXPECT_TRUE(found);
  // The fallback depends on whether the record exists, not on whether its text is empty. Index 1
  // therefore gives "" and only index 2 gives the fallback.
  EXPECT_EQ(btl_text(0, "fallback"), "first");
  EXPECT_EQ(btl_text(1, "fallback"), "") << "an empty text is found";
  EXPECT_EQ(btl_text(2, "fallback"), "fallback");
  // found is still true from the first lookup, so the false below shows that a failed lookup
  // writes it too.
  EXPECT_EQ(GameDatabaseServices().get_btl_text(-1, &found), "");
  EXPECT_FALSE(found);
}

itemiconinf_t Icon(orvane::item_id id, const char* name) {
  itemiconinf_t icon{};
  icon.id = id;
  // Copies at most the field's size and adds no terminator. Shorter names still end properly
  // because icon starts zeroed, while a name as long as the field has no end mark.
  std::memcpy(icon.icon, name, std::min(std::strlen(name), sizeof icon.icon));
  return icon;
}

TEST_F(InstallGameDatabaseTest, ImagesAndItemIconsComeFromTheirTables) {
  orvane::imageinf_t image{};
  image.image_id = 450;
  std::strcpy(image.file, "thumb");
  WriteTable("btlImage", Fld1Of(std::vector{image}));
  const std::string full(32, 'w');  // fills its field: no terminator
  WriteTable("icon", Bytes(std::vector{Icon({1, 0, 0}, "sword"), Icon({2, 0, 0}, full.c_str())}));
  WriteTable("btlRecipe", "");
  InstallGameDatabaseServices();
  game_database_services& services = GameDatabaseServices();

  ASSERT_EQ(services.btl_images().size(), 1u);
  EXPECT_STREQ(services.btl_images()[0].file, "thumb");

  // The table has {1, 0, 0} but not {1, 1, 0}. The exact search finds nothing, while the best
  // match falls back to the plain row, and the icon names follow the best match.
  const orvane::item_t rare{orvane::item_id{1, 1, 0}.bits()};
  EXPECT_EQ(services.find_itemiconinf_exact(rare), nullptr) << "no row of exactly the id";
  // Compares addresses: both searches must return the same row of the table.
  EXPECT_EQ(services.best_itemiconinf(rare.id),
            services.find_itemiconinf_exact({orvane::item_id{1, 0, 0}.bits()}));
  EXPECT_EQ(services.item_icon_name(rare), "sword");
  EXPECT_EQ(services.item_small_icon_name(rare), "sword_s");
  const orvane::item_t wide{orvane::item_id{2, 0, 0}.bits()};
  EXPECT_EQ(services.item_icon_name(wide), full) << "ends at the field's size";
  // The bits of this id are not zero because its plus level is 1, so a test for a zero value would
  // miss it. Number 0 alone makes it no item.
  const orvane::item_t none{orvane::item_id{0, 0, 1}.bits()};
  EXPECT_EQ(services.find_itemiconinf_exact(none), nullptr);
  EXPECT_EQ(services.item_icon_name(none), "");
  // With no icon row the small name is empty too, not a lone "_s".
  EXPECT_EQ(services.item_small_icon_name({orvane::item_id{3, 0, 0}.bits()}), "");
}

TEST_F(InstallGameDatabaseTest, ItemsAreResolvedWithTheirNamesAndDescriptions) {
  orvane::iteminf_t potion{};
  potion.id = {40, 0, 0};
  std::strcpy(potion.name, "potion");
  WriteTable("item", Bytes(std::vector{potion}));
  orvane::itemexinf_t extra{};
  // The rows are linked by value: the item's id bits lead to the extra row, and its effect_set 5
  // leads to the effect with id 5, which gives the line "SP cure".
  extra.id = potion.id.bits();
  extra.effect_set = 5;
  WriteTable("btlItem", Fld1Of(std::vector{extra}));
  orvane::availinf_t cure{};
  cure.id = 5;
  cure.kind = 13;
  cure.flags = 0x10000;
  WriteTable("btlAvail", Fld1Of(std::vector{cure}));
  InstallGameDatabaseServices();
  game_database_services& services = GameDatabaseServices();

  // Only {40, 0, 0} is in the table. Plus level 2 still resolves to that row, and the name shows
  // the level asked for, not the row's own 0.
  const orvane::item_t item = services.resolve_item(orvane::item_id{40, 0, 2}.bits());
  ASSERT_NE(item.info, nullptr);
  // The literal is split before the digit because a hex escape takes every hex digit that follows:
  // "\x7B2" would be read as one escape too large for a char.
  EXPECT_EQ(services.item_name(item),
            "potion\x81\x7B"
            "2");
  EXPECT_EQ(services.item_description_lines(item), std::vector<std::string>{"SP cure"});
  EXPECT_EQ(services.item_name(services.resolve_item(41)), "");
}

TEST_F(InstallGameDatabaseTest, ThePlayerAndItsStockComeFromThePlayerData) {
  orvane::raceinf_t races[2] = {};
  orvane::playerinf_t players[2] = {};
  races[0].race = players[0].race = 10;
  races[1].race = players[1].race = 20;
  // The round brackets matter: with braces the vector would be deduced to hold the two pointers
  // instead of the rows between them.
  WriteTable("btlRace", Fld1Of(std::vector(std::begin(races), std::end(races))));
  WriteTable("btlPlayer", Fld1Of(std::vector(std::begin(players), std::end(players))));
  InstallGameDatabaseServices();
  game_database_services& services = GameDatabaseServices();

  orvane::usual::user_t* user = services.current_user();
  ASSERT_NE(user, nullptr);
  // The service hands out a plain pointer to the user that current_user() holds, not a copy, so
  // the stock written below is what the service sums.
  EXPECT_EQ(user, orvane::usual::current_user().get());
  EXPECT_EQ(user->units.size(), 2u);
  user->stock_for_write({40, 0, 0}).count = 2;
  user->stock_for_write({40, 1, 3}).count = 5;
  const orvane::item_t item{orvane::item_id{40, 0, 0}.bits()};
  // With both flags false the two variants of item 40 add up, 2 + 5 = 7. With both true only {40,
  // 0, 0} counts, which gives 2.
  EXPECT_EQ(services.sum_stock(user, item, 0, false, false).count, 7);
  EXPECT_EQ(services.sum_stock(user, item, 0, true, true).count, 2);
  // A null user is allowed and has no stock.
  EXPECT_EQ(services.sum_stock(nullptr, item, 0, false, false).count, 0);
  // user is a plain pointer that keeps nothing alive, so nothing reads through it after this call.
  services.clear_users();
  EXPECT_TRUE(orvane::usual::users().empty());
}

}  // namespace
}  // namespace gamedata_test
