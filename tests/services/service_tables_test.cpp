// The service tables: every entry has a body, an entry can be replaced and put back, and the
// interim bodies that compute something answer as the engine's own rules say.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "services/battle.h"
#include "services/battle_units.h"
#include "services/game_database.h"
#include "services/game_modes.h"
#include "services/guild_hall.h"
#include "services/online.h"
#include "services/save_menus.h"
#include "services/scenario.h"
#include "services/scene_renderer.h"
#include "services/shell.h"
#include "services/skill_effects.h"
#include "services/widget_toolkit.h"

namespace {

// A table is nothing but function pointers; a missing interim body would be a null call later.
template <typename Table>
void ExpectEveryEntrySet(const Table& table, const char* name) {
  using Entry = void (*)();
  static_assert(sizeof(Table) % sizeof(Entry) == 0);
  for (size_t i = 0; i < sizeof(Table) / sizeof(Entry); ++i) {
    Entry entry;
    std::memcpy(&entry, reinterpret_cast<const char*>(&table) + i * sizeof(Entry), sizeof(Entry));
    EXPECT_NE(entry, nullptr) << name << " entry " << i;
  }
}

TEST(ServiceTables, EveryEntryHasAnInterimBody) {
  ExpectEveryEntrySet(WidgetToolkitServices(), "widget toolkit");
  ExpectEveryEntrySet(ScenarioServices(), "scenario");
  ExpectEveryEntrySet(SaveMenusServices(), "save menus");
  ExpectEveryEntrySet(GameModesServices(), "game modes");
  ExpectEveryEntrySet(SceneRendererServices(), "scene renderer");
  ExpectEveryEntrySet(BattleServices(), "battle");
  ExpectEveryEntrySet(BattleUnitsServices(), "battle units");
  ExpectEveryEntrySet(OnlineServices(), "online");
  ExpectEveryEntrySet(ShellServices(), "shell");
  ExpectEveryEntrySet(GameDatabaseServices(), "game database");
  ExpectEveryEntrySet(SkillEffectsServices(), "skill effects");
  ExpectEveryEntrySet(GuildHallServices(), "guild hall");
}

TEST(ServiceTables, AnInstalledBodyServesEveryCallerUntilPutBack) {
  scenario_services& scenario = ScenarioServices();
  const auto interim = scenario.CanToggleAuto;
  scenario.CanToggleAuto = [] { return true; };
  EXPECT_TRUE(ScenarioServices().CanToggleAuto());
  scenario.CanToggleAuto = interim;
  EXPECT_FALSE(ScenarioServices().CanToggleAuto());
}

TEST(ServiceTables, ScriptStackMayNotResumeWithoutAScenarioProcess) {
  // The question whether the scenario process is on top; no interim body makes one.
  EXPECT_EQ(ScenarioServices().OnScriptStackEvent(nullptr, ScriptStackEvent::kMayResume, 1, 0), 0);
  for (const int32_t code : {0, 1, 2, 4, 5, 6}) {
    const auto event = static_cast<ScriptStackEvent>(code);
    EXPECT_EQ(ScenarioServices().OnScriptStackEvent(nullptr, event, 1, 0), 1) << code;
  }
}

TEST(ServiceTables, TextRevealIntervalFollowsTheSpeedTable) {
  struct Case {
    int32_t speed;
    double seconds;
  };
  const Case cases[] = {{0, 0.115}, {1, 0.095}, {4, 0.05},   {8, 0.015}, {11, 0.0025},
                        {12, 0.0},  {13, 0.0},  {1000, 0.0}, {-1, 0.0}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ScenarioServices().TextRevealInterval(c.speed), c.seconds) << c.speed;
}

TEST(ServiceTables, ClearingTheBattleCachesPurgesTheCachedResources) {
  static int purges;
  purges = 0;
  shell_services& shell = ShellServices();
  const auto interim = shell.PurgeAllCaches;
  shell.PurgeAllCaches = [] { ++purges; };
  EXPECT_TRUE(BattleServices().clear_battle_caches());
  EXPECT_EQ(purges, 1);
  shell.PurgeAllCaches = interim;
}

TEST(ServiceTables, BeforeTheirSubsystemsNothingIsSavedOpenBusyOrInStock) {
  EXPECT_EQ(SaveMenusServices().NewestSaveSlot(), -1);
  EXPECT_EQ(SaveMenusServices().OpenMenuCount(), 0);
  EXPECT_FALSE(SaveMenusServices().close_all_menus(true));
  EXPECT_EQ(SaveMenusServices().PushGameData("label", nullptr, true), 3);
  EXPECT_TRUE(SaveMenusServices().CurrentSavePoint().label.empty());
  EXPECT_EQ(SaveMenusServices().LoadGameData(0, kFirstLoadCommand, false), 1);
  EXPECT_EQ(GameModesServices().GameModeBusyCount(), 0);
  EXPECT_TRUE(GuildHallServices().GuildBackupLayout().empty());
  EXPECT_TRUE(GameDatabaseServices().btl_images().empty());

  const orvane::item_t item = GameDatabaseServices().resolve_item(0x00010203);
  EXPECT_EQ(item.id, 0x00010203u);
  EXPECT_EQ(item.info, nullptr);
  EXPECT_EQ(GameDatabaseServices().item_small_icon_name(item), "");
  const ITEMSTOCK stock = GameDatabaseServices().sum_stock(GameDatabaseServices().current_user(),
                                                           item, 0, false, false);
  EXPECT_EQ(stock.total, 0);
  EXPECT_EQ(stock.count, 0);
  EXPECT_FALSE(stock.had);
}

TEST(ServiceTables, InterfaceTextFallsBackOnlyWhenTheTableHasNone) {
  game_database_services& database = GameDatabaseServices();
  EXPECT_EQ(btl_text(73, "no recipe"), "no recipe");
  const auto interim = database.get_btl_text;
  // A text that is present but empty is the text, not a reason for the fallback.
  database.get_btl_text = [](int32_t number, bool* found) {
    *found = number != 73;
    return std::string(number == 39 ? "%d" : "");
  };
  EXPECT_EQ(btl_text(39, "fallback"), "%d");
  EXPECT_EQ(btl_text(130, "fallback"), "");
  EXPECT_EQ(btl_text(73, "no recipe"), "no recipe");
  EXPECT_EQ(btl_text(73, nullptr), "");
  database.get_btl_text = interim;
}

TEST(ServiceTables, CommonQueryNamesProductTypeAndVersion) {
  EXPECT_EQ(FormatServerQuery(1, 0, 3),
            "product=corvalis_plus&type=release&major=1&minor=0&revision=3");
  const std::string query = OnlineServices().BuildServerQuery();
  EXPECT_EQ(query.rfind("product=corvalis_plus&type=release&major=", 0), 0u) << query;
  EXPECT_EQ(query.find("account"), std::string::npos);
}

TEST(ServiceTables, FormListOwnsCopiesOfItsFields) {
  FormList form;
  {
    std::string name = "comment";
    std::string value = "hello";
    const FormField texts[] = {{name.c_str(), value.c_str()}, {"empty", nullptr}};
    const FormField files[] = {{"ss", "Z:\\shots\\a.png"}};
    OnlineServices().FormData(form, std::span<const FormField>(texts),
                              std::span<const FormField>(files));
  }
  ASSERT_EQ(form.texts.size(), 2u);
  EXPECT_EQ(form.texts[0], std::make_pair(std::string("comment"), std::string("hello")));
  EXPECT_EQ(form.texts[1].second, "");
  ASSERT_EQ(form.files.size(), 1u);
  EXPECT_EQ(form.files[0].second, "Z:\\shots\\a.png");
  OnlineServices().FormDataFree(form);
  EXPECT_TRUE(form.texts.empty() && form.files.empty());
}

TEST(ServiceTables, NothingIsSentBeforeTheOnlineServicesAreInstalled) {
  char buffer[8] = "unset";
  EXPECT_EQ(OnlineServices().ServerGet("../login.html", "", buffer, sizeof(buffer) - 1), 0);
  EXPECT_EQ(OnlineServices().ServerPost("upload.php", FormList{}, buffer, sizeof(buffer) - 1), 0);
  EXPECT_EQ(OnlineServices().CheckUpdate(nullptr), 0);
}

}  // namespace
