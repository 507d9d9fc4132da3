// The player-data tables with the player data's script functions installed and a Lua state made
// after them, for the suites that drive those functions from scripts.
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "core/log.h"
#include "gamedata/player/user.h"
#include "gamedata/script_api/install_game_script_api.h"
#include "tests/gamedata/quest_title_player_tables.h"
#include "tests/script/script_test_support.h"

namespace gamedata_test {

class ScriptApiTables : public QuestTitlePlayerTables {
 protected:
  void SetUp() override {
    QuestTitlePlayerTables::SetUp();
    WriteTable("btlRace",
               Fld1Of(std::vector{RaceRow(10, 200, 30, "first"), RaceRow(20, 150, 40, "second"),
                                  RaceRow(kSlime, 10, 1, "Slime"), RaceRow(kBat, 10, 1, "Bat")}));
    LogEnabled = 1;
    InstallGameScriptApi();
    lua_ = std::make_unique<LuaFixtureState>();
  }
  void TearDown() override {
    lua_.reset();
    QuestTitlePlayerTables::TearDown();
  }

  orvane::usual::user_t& Player() { return *orvane::usual::current_user(); }

  double Number(const std::string& expression) { return lua_->Number(expression); }
  std::string Text(const std::string& expression) { return lua_->Text(expression); }
  bool Bool(const std::string& expression) { return lua_->Eval(expression)[0].boolean; }
  // The error a statement raises, empty when it raises none.
  std::string ErrorOf(const std::string& statement) {
    return lua_->Text("select(2, pcall(function() " + statement + " end)) or ''");
  }
  void Run(const std::string& chunk) { ASSERT_TRUE(lua_->Run(chunk)) << chunk; }

  std::unique_ptr<LuaFixtureState> lua_;
};

// An item key as a script writes it.
inline std::string Key(orvane::item_id item) { return std::to_string(item.bits()); }

}  // namespace gamedata_test
